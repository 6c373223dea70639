// Map FIXED_SIZE_N2, builds sse2.
// The length-2 kernels of the fixed-size tables, in the build its map names.
#include <cstdint>

#include "dft/fixed/fixed_size.h"
#include "dfti/descriptor.h"
#include "service/build/build.h"

// Length 2, the same both ways: both inputs are read before either output.
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n2_oop)(dfti_descriptor*, void* in, void* out, void*, void*) {
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  const double a = x[0], b = x[1], c = x[2], e = x[3];
  y[0] = a + c;
  y[1] = b + e;
  y[2] = a - c;
  y[3] = b - e;
  return 0;
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n2_ip)(dfti_descriptor* d, void* data, void*, void*, void*) {
  return ZEB_SFX(zeb_dft_z1d_fixed_scalar_n2_oop)(d, data, data, nullptr, nullptr);
}
