// Map DESC_SET_NAME, builds sse3 sse42 avx avx2.
// Method slot 8, setting the descriptor's name, in the builds its map names.
#include <cstring>

#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_set_name)(dfti_descriptor* d, const char* source,
                                                        int64_t n, int32_t fill) {
  const int64_t kept = n < 0 ? 0 : (n < ZEB_DFT_NAME_LENGTH ? n : ZEB_DFT_NAME_LENGTH);
  if (kept > 0) std::memcpy(d->name, source, kept);
  std::memset(d->name + kept, fill, ZEB_DFT_NAME_LENGTH - kept);
  return ZEB_DFT_SUCCESS;
}
