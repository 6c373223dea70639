/* The backward split step of the half-spectrum layout inside one build.
 * Per-build code. */
#ifndef ZEB_DFT_REAL1D_SPLIT_BWD_H
#define ZEB_DFT_REAL1D_SPLIT_BWD_H

#include <stdint.h>

#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
/* The backward split step and the power-of-two sub-object's backward
 * transform (orders above its codelets) of a spectrum whose X_0 and
 * X_N/2 are given apart: in is read from element 2 on.  The half-spectrum
 * layout holds its bins 1 .. N/2 - 1 where the Nyquist-second order does,
 * so its backward wrapper needs no copy into that order. */
void rdft_pre_bwd_split(double x0, double xh, const double* in, double* out, int32_t h, const double* compact);
int rdft_pow2_bwd_split(double x0, double xh, const double* in, double* out, const void* sub, void* work);
ZEB_BUILD_NS_END

#endif
