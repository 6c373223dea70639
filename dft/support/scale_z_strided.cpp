// Map SCALE, builds sse2 sse42 avx.
// In-place scale of strided complex values by a real factor.
#include "dft/support/block_copy.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_scale_z_strided)(const int64_t* n, const double* factor, void* x,
                                                 const int64_t* inc) {
  double* p = static_cast<double*>(x);
  const double a = *factor;
  const int64_t count = *n, step = 2 * *inc;
  if (step == 2) {
    for (int64_t k = 0; k < 2 * count; ++k) p[k] *= a;
    return;
  }
  for (int64_t k = 0; k < count; ++k) {
    p[k * step] *= a;
    p[k * step + 1] *= a;
  }
}
