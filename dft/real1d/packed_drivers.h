/* The serial drivers of the packed formats (d1d_drivers.cpp), which the
 * packed roles' entries call in the builds their maps name: real rows of N
 * doubles and packed rows of L, out of place or in place.  Per-build
 * sources. */
#ifndef ZEB_DFT_REAL1D_PACKED_DRIVERS_H
#define ZEB_DFT_REAL1D_PACKED_DRIVERS_H

#include <cstdint>

#include "dfti/descriptor.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
int32_t packed_out(dfti_descriptor* d, double* in, double* out, int64_t count, void* work, bool forward);
int32_t packed_in(dfti_descriptor* d, double* data, int64_t count, void* work, bool forward);
ZEB_BUILD_NS_END

#endif
