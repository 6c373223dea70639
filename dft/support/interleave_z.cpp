// Map SUP_INTERLEAVE, builds sse42 avx.
// Interleaving and deinterleaving of complex doubles, element moves no
// transform calls: plain loops the compiler vectorizes with the build's
// instructions.
#include "dft/support/complex_loops.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_sup_interleave_z)(const double* re, const double* im, double* out, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) out[2 * i] = re[i], out[2 * i + 1] = im[i];
}
extern "C" void ZEB_SFX(zeb_dft_sup_deinterleave_z)(const double* z, double* re, double* im, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) re[i] = z[2 * i], im[i] = z[2 * i + 1];
}
