// Map DESC_SET_SCALE, builds sse3 sse42 avx.
// Method slot 10, setting a scale factor, in the builds its map names.
#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_set_scale)(dfti_descriptor* d, double value,
                                                         int32_t which) {
  double* stored = which == DFTI_FORWARD_SCALE_FACTOR    ? &d->forward_scale
                   : which == DFTI_BACKWARD_SCALE_FACTOR ? &d->backward_scale
                                                         : nullptr;
  if (stored == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // The same value keeps a committed plan; another one (or a NaN, which
  // equals nothing) invalidates it.
  if (!(value == *stored)) d->release(d);
  *stored = value;
  return ZEB_DFT_SUCCESS;
}
