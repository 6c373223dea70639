// The strided copy of 8-byte words under the name the packed drivers of the
// SSE2, SSE3 and SSSE3 builds call it by.
#include "dft/complex1d/strided_copy.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_zcopy_strided)(const int64_t* n, const double* x, const int64_t* incx, double* y,
                                               const int64_t* incy) {
  ZEB_SFX(zeb_dft_dcopy_strided)(n, x, incx, y, incy);
}
