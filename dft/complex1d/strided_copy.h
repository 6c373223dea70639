/* Strided copy and scale of 8-byte elements.  Counts and increments are
 * signed 64-bit values passed by address, increments in elements. */
#ifndef ZEB_DFT_COMPLEX1D_STRIDED_COPY_H
#define ZEB_DFT_COMPLEX1D_STRIDED_COPY_H

#include <stdint.h>

#include "dft/complex1d/complex1d_params.h"
#include "service/dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The strided double copy of every build and its dispatch point. */
ZEB_COMPLEX1D_DISPATCH(ZEB_DISPATCH_ROW_MEMBERS)
ZEB_COMPLEX1D_DISPATCH(ZEB_DISPATCH_ROW_CALLS)
/* The SSE2 copy under the packed drivers' name for it. */
void zeb_dft_zcopy_strided_sse2(const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy);

/* x[k * inc] *= *a for k < n. */
#define ZEB_DECLARE_DSCALE(b) \
  void zeb_dft_dscale_strided_##b(const int64_t* n, const double* a, double* x, const int64_t* inc);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_DSCALE)

#ifdef __cplusplus
}
#endif

#endif
