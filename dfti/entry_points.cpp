// The public entry points other than set value and get value.
#include <cstdarg>

#include "dfti/builds.h"
#include "dfti/descriptor.h"
#include "service/service.h"

namespace {
bool live(const dfti_descriptor* d) { return d != nullptr && d->magic == ZEB_DFT_MAGIC; }

// A descriptor not declared for several user threads has one workspace: a
// call that finds another one running in it is refused.  Descriptors without
// a workspace keep only read-only state or take scratch of their own per call
// (or hold the flag themselves, zeb_dft_compute_claim), and serve concurrent
// calls.  Out of line: the claim's frame stays off the short transforms' path.
[[gnu::noinline]] int64_t run_claimed(dfti_descriptor* d, zeb_dft_compute_fn fn, void* p1, void* p2, void* p3,
                                      void* p4) {
  if (!zeb_dft_compute_claim(d)) return ZEB_DFT_NO_USER_THREAD_SLOT;
  const int64_t status = fn(d, p1, p2, p3, p4);
  zeb_dft_compute_release(d);
  return status;
}

inline __attribute__((always_inline)) int64_t run(dfti_descriptor* d, zeb_dft_compute_fn fn, void* p1, void* p2,
                                                   void* p3, void* p4) {
  if (d->user_threads > 1 || d->workspace == nullptr) return fn(d, p1, p2, p3, p4);
  return run_claimed(d, fn, p1, p2, p3, p4);
}

// A split output whose real and imaginary arrays share an address would
// hold neither part.  Parts whose reaches overlap (out of place p3 and p4,
// in place p1 and p2) are searched here, out of line, so that the calls of
// arrays apart keep the short frames above.
[[gnu::noinline]] int64_t run_if_parts_apart(dfti_descriptor* d, zeb_dft_compute_fn fn, void* p1, void* p2, void* p3,
                                             void* p4) {
  const bool in_place = p3 == nullptr;
  if (zeb_dft_layout_parts_share(d, in_place ? p1 : p3, in_place ? p2 : p4)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return run(d, fn, p1, p2, p3, p4);
}

// The layouts of three and four arrays (split storage), and a pair whose
// arrays each hold two.
template <bool Forward>
[[gnu::noinline]] int64_t compute_more(dfti_descriptor* d, zeb_dft_compute_fn fn, int32_t count, void* p1, void* p2,
                                       void* p3, void* p4) {
  if (count < 3) p3 = nullptr;
  if (count < 4) p4 = nullptr;
  const zeb_dft_layout_reach& r = d->layout_reach;
  if (p1 == nullptr || p2 == nullptr || (count >= 3 && p3 == nullptr) || (count >= 4 && p4 == nullptr) ||
      (r.arrays != 0 && zeb_dft_layout_arrays_meet(d, Forward ? 0 : 1, p1, p2, p3, p4)))
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (r.split && zeb_dft_layout_parts_reaches_meet(&r, p3, p4)) return run_if_parts_apart(d, fn, p1, p2, p3, p4);
  return run(d, fn, p1, p2, p3, p4);
}

// The arrays the committed layout takes are passed on, the others as null.
// None of them may be null: the compute functions trust their arrays, so
// every family, storage and placement answers 3 here before any kernel runs.
// One array and one pair of arrays, the calls of short transforms, take the
// shortest path.
template <bool Forward>
inline __attribute__((always_inline)) int64_t compute(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4) {
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  const zeb_dft_compute_fn fn = Forward ? d->compute_forward : d->compute_backward;
  if (fn == nullptr) return ZEB_DFT_INVALID_CONFIGURATION;
  const int32_t count = d->data_argument_count;
  if (count <= 1) {
    if (p1 == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
    return run(d, fn, p1, nullptr, nullptr, nullptr);
  }
  // Out of place, an output that shares bytes with the input (other than the
  // same array laid out alike) would be overwritten while it is read.  In
  // place, a pair is split storage's two arrays, which must not meet.
  const zeb_dft_layout_reach& r = d->layout_reach;
  if (count > 2 || r.arrays > 1) return compute_more<Forward>(d, fn, count, p1, p2, p3, p4);
  if (p1 == nullptr || p2 == nullptr || (r.arrays == 1 && zeb_dft_layout_pair_meets(&r, Forward ? 0 : 1, p1, p2, 1)))
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (r.split && zeb_dft_layout_parts_reaches_meet(&r, p1, p2)) return run_if_parts_apart(d, fn, p1, p2, nullptr, nullptr);
  return run(d, fn, p1, p2, nullptr, nullptr);
}
}  // namespace

extern "C" {

ZEB_API int64_t dfti_create_descriptor_1d_double(dfti_descriptor** handle, int32_t domain, ...) {
  if (handle == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  *handle = nullptr;
  va_list args;
  va_start(args, domain);
  const int64_t length = va_arg(args, int64_t);
  va_end(args);
  if (length < 1) return ZEB_DFT_INVALID_CONFIGURATION;
  int32_t status;
  if (domain == DFTI_COMPLEX_DOMAIN) status = zeb_dft_z1d_create_dispatch(handle, length);
  else if (domain == DFTI_REAL) status = zeb_dft_d1d_create_dispatch(handle, length);
  else return ZEB_DFT_INVALID_CONFIGURATION;
  if (status == ZEB_DFT_SUCCESS) zeb_serv_install_threading((*handle)->threading);
  return status;
}

ZEB_API int64_t dfti_commit_descriptor(dfti_descriptor* d) {
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  if (d->methods == nullptr || d->methods->commit == nullptr) return ZEB_DFT_INTERNAL_ERROR;
  return d->methods->commit(d);
}

// The compute entries read their arrays as fixed arguments.  On x86-64 the
// first six integer arguments travel in the same registers whether the call
// is variadic or not, so the variadic public names are aliases of these, and
// a call costs no spill of the register save area and no walk of a va_list.
// Registers the caller left unset are read only as far as the committed
// layout says the caller passed arrays.
int64_t zeb_dft_compute_forward_fixed(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4) {
  return compute<true>(d, p1, p2, p3, p4);
}

int64_t zeb_dft_compute_backward_fixed(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4) {
  return compute<false>(d, p1, p2, p3, p4);
}

#ifndef __x86_64__
#error "the compute entries' aliases take the x86-64 calling convention"
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
ZEB_API int64_t dfti_compute_forward(dfti_descriptor* d, void* data, ...)
    __attribute__((alias("zeb_dft_compute_forward_fixed")));
ZEB_API int64_t dfti_compute_backward(dfti_descriptor* d, void* data, ...)
    __attribute__((alias("zeb_dft_compute_backward_fixed")));
#pragma GCC diagnostic pop

int64_t dfti_free_descriptor_body(dfti_descriptor** handle) {
  if (handle == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  dfti_descriptor* d = *handle;
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  if (d->destroy != nullptr) d->destroy(d);
  *handle = nullptr;
  return ZEB_DFT_SUCCESS;
}

ZEB_API int64_t dfti_free_descriptor(dfti_descriptor** handle) {
  return dfti_free_descriptor_body(handle);
}

}  // extern "C"
