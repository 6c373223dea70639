// Method slot 6, the lengths, in the builds its map names.
#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_lengths)(dfti_descriptor* d, int64_t* out) {
  for (int32_t i = 0; i < d->dims.count; ++i) out[i] = d->dims.entries[i].length;
  return ZEB_DFT_SUCCESS;
}
