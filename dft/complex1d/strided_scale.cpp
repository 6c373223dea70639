// Map SCALE, builds sse2 sse42 avx.
// Strided scale of doubles, used by the split-storage node kernels.
#include "dft/complex1d/strided_copy.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_dscale_strided)(const int64_t* n, const double* a, double* x, const int64_t* inc) {
  const int64_t count = *n, step = *inc;
  const double f = *a;
  if (step == 1) {
    for (int64_t k = 0; k < count; ++k) x[k] *= f;
    return;
  }
  for (int64_t k = 0; k < count; ++k) x[k * step] *= f;
}
