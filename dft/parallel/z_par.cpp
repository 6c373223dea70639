// Complex parallel compute drivers: a batch is split over a team, each
// thread running the serial batch driver of the processor's build on its
// block of transforms, or each transform of two or more dimensions is spread
// over a team region by region (rows, then columns; or planes, then each
// further dimension).  One template serves the four (direction, placement)
// drivers; the per-build work is reached through dispatch points.
#include "dft/parallel/z_par.h"

#include "dft/parallel/par_region.h"
#include "dft/parallel/par_split.h"
#include "dfti/dispatch_rows.h"
#include "service/service.h"
#include "service/team_slices.h"

namespace {

int64_t min2(int64_t a, int64_t b) { return a < b ? a : b; }
int64_t min3(int64_t a, int64_t b, int64_t c) { return min2(min2(a, b), c); }

char* at(char* base, int64_t elements) { return base + elements * 16; }

template <bool Forward, bool InPlace> struct Driver {
  static zeb_dft_kernel kernel(const dfti_descriptor* q) {
    return Forward ? q->plan.node_forward : q->plan.node_backward;
  }

  static int32_t serial(dfti_descriptor* d, char* in, char* out, int64_t count, void* work) {
    if (InPlace)
      return Forward ? zeb_dft_compute_forward_z_dispatch(d, in, count, work)
                     : zeb_dft_compute_backward_z_dispatch(d, in, count, work);
    return Forward ? zeb_dft_compute_forward_z_out_dispatch(d, in, out, count, work)
                   : zeb_dft_compute_backward_z_out_dispatch(d, in, out, count, work);
  }

  // One 2-D transform: the rows (one per index of dimension 1), then the
  // columns, in place where the rows were written.
  static int32_t par_2d(dfti_descriptor* d, char* in, char* out, const zeb_serv_slices* lent) {
    const int64_t t = zeb_par_team(d);
    dfti_descriptor* q1 = d->next;
    const int64_t n0 = d->length, n1 = q1->length;
    int32_t st = zeb_par_region(min2(t, n1), [&](int64_t h, int64_t n) -> int32_t {
      const zeb_par_share b = zeb_par_block_share(n1, n, h);
      if (b.count == 0) return 0;
      int32_t s = 0;
      if (InPlace)
        zeb_dft_par_2d_rows_thread_dispatch(at(in, b.start * q1->input_stride), &d->input_stride,
                                            &q1->input_stride, &b.count, kernel(d), d, &s, zeb_par_work_of(d, h));
      else
        zeb_dft_par_2d_rows_out_thread_dispatch(at(in, b.start * q1->input_stride),
                                                at(out, b.start * q1->output_stride), &d->input_stride,
                                                &q1->input_stride, &d->output_stride, &q1->output_stride, &b.count,
                                                kernel(d), d, &s, zeb_par_work_of(d, h));
      return s;
    }, lent);
    if (st != 0 || n1 == 1) return st;
    char* base = InPlace ? in : out;
    const int64_t* t0 = InPlace ? &d->input_stride : &d->output_stride;
    const int64_t* t1 = InPlace ? &q1->input_stride : &q1->output_stride;
    return zeb_par_region(min2(t, n0), [&](int64_t h, int64_t n) -> int32_t {
      const zeb_par_share b = zeb_par_block_share(n0, n, h);
      if (b.count == 0) return 0;
      int32_t s = 0;
      zeb_dft_par_2d_columns_thread_dispatch(at(base, b.start * *t0), t0, t1, &b.count, kernel(q1), d, &s,
                                             zeb_par_work_of(d, h));
      return s;
    }, lent);
  }

  // One transform of rank 3 or more: the planes of dimensions 0 and 1 split
  // over the last dimension, each middle dimension split over the last, and
  // the last dimension split over the one before it.
  static int32_t par_dd(dfti_descriptor* d, char* in, char* out, const zeb_serv_slices* lent) {
    const int64_t t = zeb_par_team(d);
    const int rank = d->normalised_rank;
    dfti_descriptor* nodes[8];
    dfti_descriptor* q = d;
    for (int k = 0; k < rank; ++k, q = q->next) nodes[k] = q;
    dfti_descriptor* last = nodes[rank - 1];
    dfti_descriptor* before = nodes[rank - 2];
    const int64_t nl = last->length, team = min2(t, nl);
    int32_t st = zeb_par_region(team, [&](int64_t h, int64_t n) -> int32_t {
      const zeb_par_share b = zeb_par_block_share(nl, n, h);
      if (b.count == 0) return 0;
      if (InPlace)
        return zeb_dft_par_dd_first_thread_dispatch(at(in, b.start * last->input_stride), &b.count, kernel(d),
                                                    kernel(d->next), d, zeb_par_work_of(d, h));
      return zeb_dft_par_dd_first_out_thread_dispatch(at(in, b.start * last->input_stride),
                                                      at(out, b.start * last->output_stride), &b.count, kernel(d),
                                                      kernel(d->next), d, zeb_par_work_of(d, h));
    }, lent);
    if (st != 0) return st;
    char* base = InPlace ? in : out;
    auto stride = [](const dfti_descriptor* node) { return InPlace ? node->input_stride : node->output_stride; };
    // Dimension dim with the team split over `split`'s indices.
    auto pass = [&](int64_t dim, const dfti_descriptor* split, int64_t size) {
      dfti_descriptor* node = nodes[dim];
      return zeb_par_region(size, [&](int64_t h, int64_t n) -> int32_t {
        const zeb_par_share b = zeb_par_block_share(split->length, n, h);
        if (b.count == 0) return 0;
        char* first = at(base, b.start * stride(split));
        return InPlace ? zeb_dft_par_dd_inner_thread_dispatch(first, &b.count, &dim, d, kernel(node), node,
                                                              zeb_par_work_of(d, h))
                       : zeb_dft_par_dd_inner_out_thread_dispatch(first, &b.count, &dim, d, kernel(node), node,
                                                                  zeb_par_work_of(d, h));
      }, lent);
    };
    for (int64_t dim = 2; dim <= rank - 2; ++dim) {
      st = pass(dim, last, team);
      if (st != 0) return st;
    }
    return pass(rank - 1, before, min2(t, before->length));
  }

  static int32_t one(dfti_descriptor* d, char* in, char* out, const zeb_serv_slices* lent) {
    return d->normalised_rank == 2 ? par_2d(d, in, out, lent) : par_dd(d, in, out, lent);
  }

  static bool inside(const dfti_descriptor* d, int64_t f) {
    const int rank = d->normalised_rank;
    if (rank != 2 && rank != 3) return false;
    const dfti_descriptor* before = rank == 2 ? d : d->next;
    const dfti_descriptor* last = before->next;
    int64_t p = 1;
    for (const dfti_descriptor* q = d; q; q = q->next) p *= q->length;
    const int64_t words = p * (d->precision == DFTI_DOUBLE ? 2 : 1) * (InPlace ? 1 : 2);
    return zeb_par_inside(words, f, min3(zeb_par_team(d), last->length, before->length),
                          zeb_serv_cores_per_package());
  }

  static int32_t each_inside(dfti_descriptor* d, char* in, char* out, int64_t count, const zeb_serv_slices* lent) {
    const int64_t din = d->input_distance, dout = InPlace ? din : d->output_distance;
    for (int64_t k = 0; k < count; ++k) {
      const int32_t st = one(d, at(in, k * din), at(out, k * dout), lent);
      if (st != 0) return st;
    }
    return 0;
  }

  static int32_t run(dfti_descriptor* d, char* in, char* out, const zeb_serv_slices* lent) {
    const int64_t f = d->transform_count;
    if (inside(d, f)) return each_inside(d, in, out, f, lent);
    if (f == 1) return one(d, in, out, lent);
    const int64_t din = d->input_distance, dout = InPlace ? din : d->output_distance;
    zeb_par_share left;
    const int32_t st = zeb_par_batch_region(
        d,
        [&](int64_t first, int64_t count, void* work) {
          return serial(d, at(in, first * din), at(out, first * dout), count, work);
        },
        &left, lent);
    if (st != 0 || left.count == 0) return st;
    in = at(in, left.start * din);
    out = at(out, left.start * dout);
    if (d->normalised_rank != 1) return each_inside(d, in, out, left.count, lent);
    // The caller's leftover runs on the first member's slice.
    return zeb_serv_with_slice(lent, 0, [&] { return serial(d, in, out, left.count, d->workspace); });
  }

  // The members' thread buffers are taken before the first region: a call
  // short of memory answers 1 before anything is written.  A single rank-1
  // transform runs on the caller alone, which takes its buffers before it
  // writes.
  static int32_t compute(dfti_descriptor** handle, void* x, void* y) {
    dfti_descriptor* d = *handle;
    char* in = static_cast<char*>(x);
    char* out = InPlace ? in : static_cast<char*>(y);
    if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
    if (d->transform_count == 1 && d->normalised_rank == 1) return serial(d, in, out, 1, d->workspace);
    return zeb_serv_with_slices(zeb_par_member_bytes(d, InPlace), zeb_par_team(d),
                                [&](const zeb_serv_slices* lent) { return run(d, in, out, lent); });
  }
};

}  // namespace

extern "C" int32_t zeb_dft_compute_forward_z_out_par(dfti_descriptor** d, void* in, void* out) {
  return Driver<true, false>::compute(d, in, out);
}
extern "C" int32_t zeb_dft_compute_backward_z_out_par(dfti_descriptor** d, void* in, void* out) {
  return Driver<false, false>::compute(d, in, out);
}
extern "C" int32_t zeb_dft_compute_forward_z_par(dfti_descriptor** d, void* data) {
  return Driver<true, true>::compute(d, data, data);
}
extern "C" int32_t zeb_dft_compute_backward_z_par(dfti_descriptor** d, void* data) {
  return Driver<false, true>::compute(d, data, data);
}
