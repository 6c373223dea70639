// The public entry points other than set value and get value.
#include <cstdarg>

#include "dfti/builds.h"
#include "dfti/descriptor.h"
#include "service/service.h"

namespace {
bool live(const dfti_descriptor* d) { return d != nullptr && d->magic == ZEB_DFT_MAGIC; }

// The compute entry the call's direction takes, or the status of a call that
// cannot be made: the descriptor is not live or not committed.
int64_t entry_for(const dfti_descriptor* d, bool forward, zeb_dft_compute_fn* fn) {
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  *fn = forward ? d->compute_forward : d->compute_backward;
  return *fn == nullptr ? ZEB_DFT_INVALID_CONFIGURATION : ZEB_DFT_SUCCESS;
}

// The data pointers after the first: as many as the committed layout takes.
// None of them may be null: the compute functions trust their arrays, so
// every family, storage and placement answers 3 here before any kernel runs.
// Out of place, an output that shares bytes with the input (other than the
// same array laid out alike) would be overwritten while it is read.
// Inlined too: a call of its own weighs on the shortest transforms.
inline __attribute__((always_inline)) int64_t compute_more(dfti_descriptor* d, zeb_dft_compute_fn fn, bool forward,
                                                            void* p1, va_list more) {
  const int32_t count = d->data_argument_count;
  void* p2 = va_arg(more, void*);
  void* p3 = count >= 3 ? va_arg(more, void*) : nullptr;
  void* p4 = count >= 4 ? va_arg(more, void*) : nullptr;
  if (p2 == nullptr || (count >= 3 && p3 == nullptr) || (count >= 4 && p4 == nullptr))
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (d->layout_reach.arrays != 0 && zeb_dft_layout_arrays_meet(d, forward ? 0 : 1, p1, p2, p3, p4))
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return fn(d, p1, p2, p3, p4);
}

// The one-array layouts, the per-call path of small transforms, read no
// further arguments.  Inlined into the entry points, so that a small
// transform's kernel is the one call below them.
inline __attribute__((always_inline)) int64_t call(dfti_descriptor* d, zeb_dft_compute_fn fn, bool forward,
                                                    void* p1, va_list more) {
  if (d->data_argument_count <= 1) return fn(d, p1, nullptr, nullptr, nullptr);
  return compute_more(d, fn, forward, p1, more);
}

// A descriptor not declared for several user threads has one workspace: a
// call that finds another one running in it is refused.  Descriptors
// without a workspace keep only read-only state or take scratch of their
// own per call (or hold the flag themselves, zeb_dft_compute_claim), and
// serve concurrent calls.
template <bool Forward>
int64_t compute(dfti_descriptor* d, void* p1, va_list more) {
  zeb_dft_compute_fn fn;
  if (const int64_t status = entry_for(d, Forward, &fn)) return status;
  if (p1 == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (d->user_threads > 1 || d->workspace == nullptr) return call(d, fn, Forward, p1, more);
  if (!zeb_dft_compute_claim(d)) return ZEB_DFT_NO_USER_THREAD_SLOT;
  const int64_t status = call(d, fn, Forward, p1, more);
  zeb_dft_compute_release(d);
  return status;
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

ZEB_API int64_t dfti_compute_forward(dfti_descriptor* d, void* data, ...) {
  va_list more;
  va_start(more, data);
  const int64_t status = compute<true>(d, data, more);
  va_end(more);
  return status;
}

ZEB_API int64_t dfti_compute_backward(dfti_descriptor* d, void* data, ...) {
  va_list more;
  va_start(more, data);
  const int64_t status = compute<false>(d, data, more);
  va_end(more);
  return status;
}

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
