// Map UTIL_ZERO_FILL, builds sse2 sse3.
// The zero fill of a fresh plan record, in the builds its map names.
#include <stdint.h>
#include <string.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_util_zero_fill_body)(void* p, int32_t bytes) {
  if (p && bytes > 0) memset(p, 0, (size_t)bytes);
}
