// One packed 2-D transform (formats 54, 55, 56) on thread teams.  Forward:
// a region over the rows (out of place each row first copied into its
// output row), the two real columns on the calling thread, a region over
// the pair columns.  Backward the reverse: pairs, real columns, rows.  The
// steps are the serial entry's, so the result is the serial one bit for
// bit whatever the team.  Every member's buffers are taken before the
// first region, so a call short of memory writes nothing.
#include "dft/realmd/d_par_md.h"

#include "dft/complex1d/strided_copy.h"
#include "dft/realmd/md_bytes.h"
#include "dft/realmd/par_items.h"
#include "dft/realmd/realmd.h"

namespace {

// The first pair column of a packed row of length n.
int64_t first_pair(int32_t format, int64_t n) {
  if (format == DFTI_PACKING_REAL_PAIRS) return 1;
  if (format == DFTI_PACKING_HALF_SPECTRUM) return 2;
  return n % 2 == 0 ? 2 : 1;
}

// A region body that calls a thread body with a status cell of its own.
template <class Call> int32_t cell(const Call& call) {
  int32_t status = 0;
  call(&status);
  return status;
}

int32_t forward(dfti_descriptor* d, double* in, double* out, bool in_place, const zeb_serv_slices* lent) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length, team = zeb_par_team(d);
  const int64_t in0 = d->input_stride, in1 = next->input_stride;
  const int64_t out0 = in_place ? in0 : d->output_stride, out1 = in_place ? in1 : next->output_stride;
  if (in_place) out = in;
  int32_t st = zeb_real_par_items(d, team, m, lent, [&](int64_t s, int64_t k, void* w) {
    double* rows = out + s * out1;
    for (int64_t r = 0; r < k && !in_place; ++r)
      zeb_dft_dcopy_strided_dispatch(&n, in + (s + r) * in1, &in0, rows + r * out1, &out0);
    return cell([&](int32_t* c) {
      zeb_dft_par_2d_d_phase1_dispatch(rows, &out0, &out1, &k, d->plan.real_node_forward, d, c, w);
    });
  });
  if (st != 0 || m == 1) return st;
  st = zeb_serv_with_slice(lent, 0, [&] {
    return zeb_dft_par_2d_d_real_columns_dispatch(out, out, &out0, &out1, &out0, &out1, d, 0, d->workspace);
  });
  if (st != 0) return st;
  const int64_t c1 = first_pair(d->packing_format, n);
  return zeb_real_par_items(d, team, (n - 1) / 2, lent, [&](int64_t s, int64_t k, void* w) {
    return cell([&](int32_t* c) {
      zeb_dft_par_2d_d_phase2_dispatch(out + (c1 + 2 * s) * out0, &out0, &out1, &k, next->plan.node_forward, d, c, w);
    });
  });
}

int32_t backward(dfti_descriptor* d, double* in, double* out, bool in_place, const zeb_serv_slices* lent) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, team = zeb_par_team(d);
  const int64_t in0 = d->input_stride, in1 = next->input_stride;
  const int64_t out0 = in_place ? in0 : d->output_stride, out1 = in_place ? in1 : next->output_stride;
  if (in_place) out = in;
  const int64_t c1 = first_pair(d->packing_format, n);
  // Out of place a half spectrum leaves N doubles per output row, in the
  // Nyquist-second order.
  const bool reorder = !in_place && d->packing_format == DFTI_PACKING_HALF_SPECTRUM;
  const int64_t c1_out = reorder ? first_pair(DFTI_PACKING_NYQUIST_SECOND, n) : c1;
  int32_t st = zeb_real_par_items(d, team, (n - 1) / 2, lent, [&](int64_t s, int64_t k, void* w) {
    return cell([&](int32_t* c) {
      if (in_place)
        zeb_dft_par_2d_d_bwd_inplace_phase1_dispatch(in + (c1 + 2 * s) * in0, &in0, &in1, &k,
                                                     next->plan.node_backward, d, c, w);
      else
        zeb_dft_par_2d_d_bwd_phase1_dispatch(in + (c1 + 2 * s) * in0, out + (c1_out + 2 * s) * out0, &k,
                                             next->plan.node_backward, d, c, w);
    });
  });
  if (st == 0)
    st = zeb_serv_with_slice(lent, 0, [&] {
      return zeb_dft_par_2d_d_real_columns_dispatch(in, out, &in0, &in1, &out0, &out1, d, 1, d->workspace);
    });
  if (st != 0 || n == 1) return st;
  return zeb_real_par_items(d, team, next->length, lent, [&](int64_t s, int64_t k, void* w) {
    return cell([&](int32_t* c) {
      zeb_dft_par_2d_d_bwd_phase2_dispatch(out + s * out1, &out0, &out1, &k, d->plan.real_node_backward, d, c, w);
    });
  });
}

}  // namespace

int32_t zeb_real_par_packed_2d(dfti_descriptor* d, double* in, double* out, bool forward_direction, bool in_place) {
  return zeb_serv_with_slices(zeb_rmd_member_bytes(d, forward_direction), zeb_par_team(d),
                              [&](const zeb_serv_slices* lent) {
                                return forward_direction ? forward(d, in, out, in_place, lent)
                                                         : backward(d, in, out, in_place, lent);
                              });
}
