// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// Zero fills of plain double and complex arrays, per build.
#include <stdint.h>
#include <string.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"

extern "C" int ZEB_SFX(zeb_dft_util_zero_d)(double* data, int32_t count) {
  if (!data) return -8;
  if (count <= 0) return -6;
  memset(data, 0, (size_t)count * sizeof(double));
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_util_zero_z)(double* data, int32_t n) {
  if (!data) return -8;
  if (n <= 0) return -6;
  memset(data, 0, (size_t)n * 2 * sizeof(double));
  return 0;
}
