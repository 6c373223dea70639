// The SSE2 build's 256-double scale routine under the name its fixed-size
// length-128 kernels know it by.  The name carries no build suffix, so it
// lives in the build-independent code and only forwards the call.
#include "dft/pow2/unrolled.h"

extern "C" void zeb_dft_scale256(double* p, int64_t step, double factor, int64_t count) {
  zeb_dft_scale_d256_sse2(p, step, factor, count);
}
