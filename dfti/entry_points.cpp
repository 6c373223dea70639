// The public entry points other than set value and get value.
#include <cstdarg>

#include "dfti/builds.h"
#include "dfti/descriptor.h"
#include "service/service.h"

namespace {
bool live(const dfti_descriptor* d) { return d != nullptr && d->magic == ZEB_DFT_MAGIC; }

// The data pointers after the first: as many as the committed layout takes.
// None of them may be null: the compute functions below trust their arrays,
// so every family, storage and placement answers 3 here before any kernel
// runs.
int64_t compute(dfti_descriptor* d, bool forward, void* p1, va_list more) {
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  void* p[4] = {p1, nullptr, nullptr, nullptr};
  const int32_t extra = d->data_argument_count <= 1 ? 0 : (d->data_argument_count >= 4 ? 3 : d->data_argument_count - 1);
  for (int32_t i = 1; i <= extra; ++i) p[i] = va_arg(more, void*);
  const zeb_dft_compute_fn fn = forward ? d->compute_forward : d->compute_backward;
  if (fn == nullptr) return ZEB_DFT_INVALID_CONFIGURATION;
  for (int32_t i = 0; i <= extra; ++i)
    if (p[i] == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return fn(d, p[0], p[1], p[2], p[3]);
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
  const int64_t status = compute(d, true, data, more);
  va_end(more);
  return status;
}

ZEB_API int64_t dfti_compute_backward(dfti_descriptor* d, void* data, ...) {
  va_list more;
  va_start(more, data);
  const int64_t status = compute(d, false, data, more);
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
