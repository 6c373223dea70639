// Map SUP_COPY, builds sse3 ssse3 sse42 avx.
// The conjugation of complex doubles in place, in the builds of the copy: a
// plain loop over the sign bits, which the compiler vectorizes with the
// build's instructions.
#include "dft/support/complex_loops.h"
#include "dft/support/sign_flip.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_sup_conj_z_inplace)(double* z, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) ZEB_BUILD_NS::flip(z + 2 * i + 1);
}
