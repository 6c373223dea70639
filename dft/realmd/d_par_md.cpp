// One real transform of two or more dimensions on thread teams.  Each step
// that is whole before the next begins (rows, columns, the lines of one
// dimension, the planes) is one region, its items split by the block split
// over a team of at most as many threads as it has items; a region's status
// ends the transform.  Two dimensions: forward rows then complex columns;
// backward complex columns, the real columns 0 and N/2 on the calling
// thread, then rows.  Three and more: the range workers of the sweeps, the
// backward ones through a dense work array unless the array in place
// already has exactly that layout.
#include "dft/realmd/d_par_md.h"

#include "dft/parallel/par_region.h"
#include "dft/parallel/z_par.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/par_items.h"
#include "dft/realmd/realmd.h"

namespace {
#include "dft/realmd/md_shape.h"

using Chain = md::Shape;


// The standard in-place layout: one address, unit first strides, the real
// side's further strides twice the complex side's, and (for a batch) the
// real distance at least twice the complex one.
bool standard_in_place(const dfti_descriptor* d, const Chain& c, const double* in, const double* out, bool forward) {
  if (in != out || c.is[0] != 1 || c.os[0] != 1) return false;
  for (int k = 1; k < c.r; ++k)
    if (forward ? c.is[k] != 2 * c.os[k] : c.os[k] != 2 * c.is[k]) return false;
  if (d->transform_count <= 1) return true;
  return forward ? d->input_distance >= 2 * d->output_distance : 2 * d->input_distance >= d->output_distance;
}

int32_t forward_2d(dfti_descriptor* d, const Chain& c, double* in, double* out, const zeb_serv_slices* lent) {
  const int64_t team = zeb_par_team(d);
  dfti_descriptor* second = c.node[1];
  int32_t st = zeb_real_par_items(d, team, c.len[1], lent, [&](int64_t s, int64_t n, void* w) {
    int32_t r = 0;
    zeb_dft_par_2d_dz_rows_dispatch(in + s * c.is[1], out + 2 * s * c.os[1], &c.is[0], &c.is[1], &c.os[0],
                                    &c.os[1], &n, d->plan.real_node_forward, d, &r, w);
    return r;
  });
  if (st != 0 || c.len[1] == 1) return st;
  return zeb_real_par_items(d, team, d->length / 2 + 1, lent, [&](int64_t s, int64_t n, void* w) {
    int32_t r = 0;
    zeb_dft_par_2d_columns_thread_dispatch(out + 2 * s * c.os[0], &c.os[0], &c.os[1], &n, second->plan.node_forward, d,
                                           &r, w);
    return r;
  });
}

// Complex column k (1-based) lands as the real columns b + 2(k - 1) and
// b + 2(k - 1) + 1 of the output: after R0 and R(N/2) of even N out of
// place, at the pair of complex element k in place.
int32_t backward_2d(dfti_descriptor* d, const Chain& c, double* in, double* out, bool in_place,
                    const zeb_serv_slices* lent) {
  const int64_t team = zeb_par_team(d), n = d->length;
  const int64_t b = in_place || n % 2 == 0 ? 2 : 1;
  dfti_descriptor* second = c.node[1];
  int32_t st = zeb_real_par_items(d, team, (n - 1) / 2, lent, [&](int64_t s, int64_t k, void* w) {
    int32_t r = 0;
    zeb_dft_par_2d_zd_phase1_dispatch(in + 2 * (1 + s) * c.is[0], out + (b + 2 * s) * c.os[0], &k,
                                      second->plan.node_backward, d, &r, w);
    return r;
  });
  if (st == 0)
    st = zeb_serv_with_slice(lent, 0, [&] { return zeb_dft_par_2d_zd_real_columns_dispatch(in, out, d, d->workspace); });
  if (st != 0 || n == 1) return st;
  return zeb_real_par_items(d, team, c.len[1], lent, [&](int64_t s, int64_t k, void* w) {
    int32_t r = 0;
    zeb_dft_par_2d_zd_phase2_dispatch(out + s * c.os[1], &c.os[0], &c.os[1], &k, d->plan.real_node_backward, d, &r, w);
    return r;
  });
}

// Planes of dimensions 0 and 1 over the last dimension, then each middle
// dimension's lines over the last dimension, then the last dimension's
// lines over the one before it.
int32_t forward_3d(dfti_descriptor* d, const Chain& c, double* in, double* out, const zeb_serv_slices* lent) {
  const int64_t team = zeb_par_team(d);
  const int last = c.r - 1;
  int32_t st = zeb_real_par_items(d, team, c.len[last], lent, [&](int64_t s, int64_t n, void* w) {
    return zeb_dft_rmd_fwd_dz_planes_part_dispatch(in + s * c.is[last], out + 2 * s * c.os[last], &n,
                                                   d->plan.real_node_forward, c.node[1]->plan.node_forward, d, w);
  });
  for (int64_t j = 2; j <= last && st == 0; ++j) {
    const int split = j < last ? last : last - 1;
    st = zeb_real_par_items(d, team, c.len[split], lent, [&](int64_t s, int64_t n, void* w) {
      return zeb_dft_rmd_fwd_dz_dim_part_dispatch(out + 2 * s * c.os[split], &n, &j, d, c.node[j]->plan.node_forward,
                                                  c.node[j], w);
    });
  }
  return st;
}

// The last dimension from the input into the work array (dense, dimension
// 0 fastest, over dimension r - 2), the middle dimensions there and the
// planes from it into the output (over the last dimension).  In place the
// array is its own work array only when every stride is the dense one: a
// layout that merely has the same extent (middle dimensions permuted, say)
// would have the dense sweeps read and write the wrong elements.  The
// caller may hand over the work array (given), else it is taken here.
int32_t backward_3d(dfti_descriptor* d, const Chain& c, double* in, double* out, bool in_place,
                    const zeb_serv_slices* lent, double* given) {
  const int last = c.r - 1;
  int64_t dense[md::kMaxRank];
  const int64_t total = md::dense_strides(c, d->length / 2 + 1, dense);
  bool padded = in_place;
  for (int k = 0; k < c.r; ++k) padded = padded && c.is[k] == dense[k];
  double* work = padded ? in : given ? given : zeb_rmd_take(total, 0);
  if (!work) return 1;
  const int64_t p = zeb_par_team(d), below = c.len[last - 1];
  const int64_t team = p < below ? p : below;
  dfti_descriptor* top = c.node[last];
  const int64_t j_last = last;
  int32_t st = zeb_real_par_items(d, team, below, lent, [&](int64_t s, int64_t n, void* w) {
    return zeb_dft_rmd_bwd_zd_dim_part_dispatch(in + 2 * s * c.is[last - 1], work + 2 * s * dense[last - 1], &n,
                                                &j_last, top->plan.node_backward, d, top, w);
  });
  for (int64_t j = 2; j < last && st == 0; ++j) {
    // The middle regions keep the first region's team even when the last
    // dimension is shorter (threads past it get nothing).
    st = zeb_par_region(
        team,
        [&](int64_t h, int64_t n) -> int32_t {
          const zeb_par_share s = zeb_par_block_share(c.len[last], n, h);
          if (s.count == 0) return 0;
          double* at = work + 2 * s.start * dense[last];
          return zeb_dft_rmd_bwd_zd_dim_part_dispatch(at, at, &s.count, &j, c.node[j]->plan.node_backward, d, c.node[j],
                                                      zeb_par_work_of(d, h));
        },
        lent);
  }
  if (st == 0)
    st = zeb_real_par_items(d, p, c.len[last], lent, [&](int64_t s, int64_t n, void* w) {
      return zeb_dft_rmd_bwd_zd_planes_part_dispatch(work + 2 * s * dense[last], out + s * c.os[last], &n, d, top, w);
    });
  if (!padded && work != given) zeb_rmd_give(work);
  return st;
}

int32_t inside(dfti_descriptor* d, const Chain& c, double* in, double* out, bool forward, bool in_place,
               const zeb_serv_slices* lent, double* work) {
  if (c.r == 2) return forward ? forward_2d(d, c, in, out, lent) : backward_2d(d, c, in, out, in_place, lent);
  return forward ? forward_3d(d, c, in, out, lent) : backward_3d(d, c, in, out, in_place, lent, work);
}

}  // namespace

int32_t zeb_real_par_inside(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place,
                            zeb_real_serial_fn serial, const zeb_serv_slices* lent, double* work) {
  const Chain c = md::shape_of(d);
  // Columns of length one have no complex node kernel of their own.
  if ((in_place && !standard_in_place(d, c, in, out, forward)) || (c.r == 2 && c.len[1] == 1 && !forward))
    return zeb_real_on_caller(d, forward, in, out, lent, [&] { return serial(d, in, out, 1, d->workspace); });
  if (lent) return inside(d, c, in, out, forward, in_place, lent, work);
  return zeb_serv_with_slices(zeb_rmd_member_bytes(d, forward), zeb_par_team(d), [&](const zeb_serv_slices* s) {
    return inside(d, c, in, out, forward, in_place, s, work);
  });
}
