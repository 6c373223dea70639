// Parallel real compute drivers: a batch split into contiguous shares of
// transforms, one per thread of an OpenMP team, each share run by the serial
// driver of the processor's build with its own slice of the workspace.
#include "dft/real1d/d1d_par.h"

#include <omp.h>

#include <atomic>

#include "dft/real1d/d1d.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/row_overlap.h"
#include "service/dispatch.h"
#include "service/service.h"

using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);
using serial_in_fn = int32_t (*)(dfti_descriptor*, double*, int64_t, void*);

// The per-build serial drivers behind one call each.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz_out,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd_out,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_forward_d_out,
                       (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                       (d, in, out, count, work), ZEB_REAL_PACKED_FWD_OUT_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_backward_d_out,
                       (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                       (d, in, out, count, work), ZEB_REAL_PACKED_BWD_OUT_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_forward_d,
                       (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                       ZEB_REAL_PACKED_FWD_IN_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_backward_d,
                       (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                       ZEB_REAL_PACKED_BWD_IN_BUILDS)

namespace {

// Splits count transforms over a team: thread c takes ceil(count / T) of
// them from c times that, or what is left.  `body` runs one share and answers
// its status; the first non-zero status wins.
template <class Body>
int32_t split_batch(const dfti_descriptor* d, Body body) {
  const int64_t count = d->transform_count;
  int32_t team = zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT);
  if (d->thread_count < team) team = d->thread_count;
  if (team < 1) team = 1;
  if (team > count) team = (int32_t)count;
  std::atomic<int32_t> status{0};
#pragma omp parallel num_threads(team)
  {
    const int64_t t = omp_get_num_threads(), c = omp_get_thread_num();
    const int64_t each = (count + t - 1) / t, first = c * each;
    const int64_t mine = first >= count ? 0 : (count - first < each ? count - first : each);
    if (mine > 0) {
      void* share =
          d->workspace ? static_cast<char*>(d->workspace) + c * d->thread_work_size : nullptr;
      int32_t s = body(first, mine, share);
      int32_t expected = 0;
      if (s != 0) status.compare_exchange_strong(expected, s);
    }
  }
  return status.load();
}

// Doubles from the first transform to transform t on one side.  Formed only
// for a transform that exists, so within the extent that commit checked
// (the distance of a single transform may be anything).
int64_t doubles_to(int64_t t, int64_t distance, bool complex_side) { return t * (complex_side ? 2 : 1) * distance; }

int32_t par_out(dfti_descriptor* d, double* in, double* out, bool in_cplx, bool out_cplx, serial_fn serial) {
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return split_batch(d, [&](int64_t first, int64_t n, void* share) {
    return serial(d, in + doubles_to(first, d->input_distance, in_cplx),
                  out + doubles_to(first, d->output_distance, out_cplx), n, share);
  });
}

int32_t par_in(dfti_descriptor* d, double* data, serial_in_fn serial) {
  if (!data) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return split_batch(d, [&](int64_t first, int64_t n, void* share) {
    return serial(d, data + doubles_to(first, d->input_distance, false), n, share);
  });
}

// In place, shares of transforms are independent only when no row's output
// can reach another row's input; otherwise one call takes the whole batch.
bool rows_independent(const dfti_descriptor* d, double* in, double* out, bool forward) {
  const int64_t n = d->length, h = n / 2 + 1;
  const zeb_dft_row_side in_side = {d->input_distance, d->input_stride, forward ? n : h, forward ? 1 : 2};
  const zeb_dft_row_side out_side = {d->output_distance, d->output_stride, forward ? h : n, forward ? 2 : 1};
  return !zeb_dft_rows_reach_other(in - out, in_side, out_side, d->transform_count);
}

}  // namespace

extern "C" int32_t zeb_dft_compute_forward_dz_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, false, true, zeb_dft_compute_forward_dz_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, true, false, zeb_dft_compute_backward_zd_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_dz_par(dfti_descriptor** dp, double* in, double* out) {
  dfti_descriptor* d = *dp;
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (!rows_independent(d, in, out, true))
    return zeb_dft_compute_forward_dz_dispatch(d, in, out, d->transform_count, d->workspace);
  return par_out(d, in, out, false, true, zeb_dft_compute_forward_dz_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_par(dfti_descriptor** dp, double* in, double* out) {
  dfti_descriptor* d = *dp;
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (!rows_independent(d, in, out, false))
    return zeb_dft_compute_backward_zd_dispatch(d, in, out, d->transform_count, d->workspace);
  return par_out(d, in, out, true, false, zeb_dft_compute_backward_zd_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_d_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, false, false, zeb_dft_compute_forward_d_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_d_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, false, false, zeb_dft_compute_backward_d_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_d_par(dfti_descriptor** d, double* data) {
  return par_in(*d, data, zeb_dft_compute_forward_d_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_d_par(dfti_descriptor** d, double* data) {
  return par_in(*d, data, zeb_dft_compute_backward_d_dispatch);
}
