// Parallel real compute drivers: a batch split into contiguous shares of
// transforms, one per thread of an OpenMP team, each share run by the serial
// driver of the processor's build with its own slice of the workspace.  Also
// the user-thread slots that the compute entries take when several caller
// threads share one descriptor.
#include "dft/real1d/d1d_par.h"

#include <omp.h>

#include <atomic>

#include "dft/real1d/d1d.h"
#include "service/dispatch.h"
#include "service/service.h"

#include <pthread.h>

using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);
using serial_in_fn = int32_t (*)(dfti_descriptor*, double*, int64_t, void*);

// The per-build serial drivers behind one call each.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz_out_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_forward_dz_out_sse2,
                   zeb_dft_compute_forward_dz_out_sse3, zeb_dft_compute_forward_dz_out_ssse3,
                   zeb_dft_compute_forward_dz_out_sse42, zeb_dft_compute_forward_dz_out_avx,
                   zeb_dft_compute_forward_dz_out_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_forward_dz_sse2, zeb_dft_compute_forward_dz_sse3,
                   zeb_dft_compute_forward_dz_ssse3, zeb_dft_compute_forward_dz_sse42,
                   zeb_dft_compute_forward_dz_avx, zeb_dft_compute_forward_dz_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd_out_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_backward_zd_out_sse2,
                   zeb_dft_compute_backward_zd_out_sse3, zeb_dft_compute_backward_zd_out_ssse3,
                   zeb_dft_compute_backward_zd_out_sse42, zeb_dft_compute_backward_zd_out_avx,
                   zeb_dft_compute_backward_zd_out_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_backward_zd_sse2, zeb_dft_compute_backward_zd_sse3,
                   zeb_dft_compute_backward_zd_ssse3, zeb_dft_compute_backward_zd_sse42,
                   zeb_dft_compute_backward_zd_avx, zeb_dft_compute_backward_zd_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_d_out_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_forward_d_out_sse3,
                   zeb_dft_compute_forward_d_out_sse3, zeb_dft_compute_forward_d_out_ssse3,
                   zeb_dft_compute_forward_d_out_sse42, zeb_dft_compute_forward_d_out_avx,
                   zeb_dft_compute_forward_d_out_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_d_out_dispatch,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                   (d, in, out, count, work), zeb_dft_compute_backward_d_out_sse2,
                   zeb_dft_compute_backward_d_out_sse2, zeb_dft_compute_backward_d_out_ssse3,
                   zeb_dft_compute_backward_d_out_sse42, zeb_dft_compute_backward_d_out_avx,
                   zeb_dft_compute_backward_d_out_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_d_dispatch,
                   (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                   zeb_dft_compute_forward_d_sse2, zeb_dft_compute_forward_d_sse2, zeb_dft_compute_forward_d_ssse3,
                   zeb_dft_compute_forward_d_sse42, zeb_dft_compute_forward_d_avx,
                   zeb_dft_compute_forward_d_avx2)
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_d_dispatch,
                   (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                   zeb_dft_compute_backward_d_sse3, zeb_dft_compute_backward_d_sse3,
                   zeb_dft_compute_backward_d_ssse3, zeb_dft_compute_backward_d_sse42,
                   zeb_dft_compute_backward_d_avx, zeb_dft_compute_backward_d_avx2)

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

// Spacing of consecutive transforms in doubles on each side.
int64_t doubles(int64_t distance, bool complex_side) { return complex_side ? 2 * distance : distance; }

int32_t par_out(dfti_descriptor* d, double* in, double* out, bool in_cplx, bool out_cplx, serial_fn serial) {
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  const int64_t id = doubles(d->input_distance, in_cplx), od = doubles(d->output_distance, out_cplx);
  return split_batch(d, [&](int64_t first, int64_t n, void* share) {
    return serial(d, in + first * id, out + first * od, n, share);
  });
}

int32_t par_in(dfti_descriptor* d, double* data, serial_in_fn serial) {
  if (!data) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  const int64_t id = d->input_distance;
  return split_batch(d, [&](int64_t first, int64_t n, void* share) {
    return serial(d, data + first * id, n, share);
  });
}

}  // namespace

extern "C" int32_t zeb_dft_compute_forward_dz_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, false, true, zeb_dft_compute_forward_dz_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_out_par(dfti_descriptor** d, double* in, double* out) {
  return par_out(*d, in, out, true, false, zeb_dft_compute_backward_zd_out_dispatch);
}

// In place, shares of transforms are independent only when every output
// lies over its own input (the standard padded layout); otherwise one call
// takes the whole batch.
extern "C" int32_t zeb_dft_compute_forward_dz_par(dfti_descriptor** dp, double* in, double* out) {
  dfti_descriptor* d = *dp;
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (in != out || d->input_distance != 2 * d->output_distance)
    return zeb_dft_compute_forward_dz_dispatch(d, in, out, d->transform_count, d->workspace);
  return par_out(d, in, out, false, true, zeb_dft_compute_forward_dz_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_par(dfti_descriptor** dp, double* in, double* out) {
  dfti_descriptor* d = *dp;
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (in != out || d->output_distance != 2 * d->input_distance)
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

// The slot table holds 2U + 1 words: the number of registered threads
// (kFull once more threads have called than slots exist), U thread
// identifiers, U busy flags.
namespace {
constexpr int64_t kFull = 0x7fffffff;

int64_t self_id() { return (int64_t)pthread_self(); }

bool try_take(int64_t* busy) {
  int64_t expected = 0;
  return __atomic_compare_exchange_n(busy, &expected, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
}
}  // namespace

extern "C" int32_t zeb_dft_d1d_slot_acquire(dfti_descriptor* d) {
  if (!d->workspace) return 0;
  int64_t* t = d->user_thread_slots;
  if (!t) return -1;
  const int64_t users = d->user_threads;
  int64_t* ids = t + 1;
  int64_t* busy = t + 1 + users;
  const int64_t me = self_id();
  int64_t registered = __atomic_load_n(&t[0], __ATOMIC_ACQUIRE);
  if (registered != kFull) {
    for (int64_t i = 0; i < registered; ++i)
      if (__atomic_load_n(&ids[i], __ATOMIC_RELAXED) == me && try_take(&busy[i])) return (int32_t)i;
    zeb_serv_lock();
    registered = t[0];
    if (registered != kFull && registered < users) {
      ids[registered] = me;
      __atomic_store_n(&busy[registered], 1, __ATOMIC_RELAXED);
      __atomic_store_n(&t[0], registered + 1, __ATOMIC_RELEASE);
      zeb_serv_unlock();
      return (int32_t)registered;
    }
    __atomic_store_n(&t[0], kFull, __ATOMIC_RELEASE);
    zeb_serv_unlock();
  }
  for (;;)
    for (int64_t i = 0; i < users; ++i)
      if (try_take(&busy[i])) return (int32_t)i;
}

extern "C" void zeb_dft_d1d_slot_release(dfti_descriptor* d, int32_t slot) {
  if (!d->workspace || !d->user_thread_slots) return;
  __atomic_store_n(&d->user_thread_slots[1 + d->user_threads + slot], 0, __ATOMIC_RELEASE);
}
