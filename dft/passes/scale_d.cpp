// Map UTIL_SCALE_D, builds sse3.
// Scaling of a double array out of line, in the builds its map names (the
// others scale inline).
#include <stdint.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"

extern "C" int ZEB_SFX(zeb_dft_util_scale_d)(double factor, double* data, int32_t count) {
  if (!data) return -8;
  if (count <= 0) return -6;
  for (long i = 0; i < count; ++i) data[i] *= factor;
  return 0;
}
