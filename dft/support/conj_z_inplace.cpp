// The conjugation of complex doubles in place, in the builds of the copy: a
// plain loop over the sign bits, which the compiler vectorizes with the
// build's instructions.
#include <string.h>

#include "dft/support/complex_loops.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

namespace {

// The sign bit of a double flipped, nothing else changed.
inline void flip(double* x) {
  uint64_t b;
  memcpy(&b, x, 8);
  b ^= uint64_t{1} << 63;
  memcpy(x, &b, 8);
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_sup_conj_z_inplace)(double* z, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) flip(z + 2 * i + 1);
}
