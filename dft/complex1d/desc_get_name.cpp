// Method slot 7, the descriptor's name, in the builds its map names.
#include <cstring>

#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_name)(dfti_descriptor* d, char* out, int64_t n) {
  if (n > 0) std::memcpy(out, d->name, n < ZEB_DFT_NAME_LENGTH ? n : ZEB_DFT_NAME_LENGTH);
  return ZEB_DFT_SUCCESS;
}
