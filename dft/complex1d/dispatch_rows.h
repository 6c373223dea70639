/* The complex family's members reached through dispatch points, one row
 * each (service/dispatch.h): return type, base name, signature, the points
 * that reach it and its map.  The strided double copy, y[i * incy] =
 * x[i * incx] for i < n, bit for bit, which the serial batch drivers call,
 * serves each class from the builds of the strided double moves.  The
 * points are defined in dispatch_points.cpp and declared, with every
 * build's member, in strided_copy.h. */
#ifndef ZEB_DFT_COMPLEX1D_DISPATCH_ROWS_H
#define ZEB_DFT_COMPLEX1D_DISPATCH_ROWS_H

#include "dft/parallel/parallel_params.h"
#include "service/dispatch.h"

#define ZEB_COMPLEX1D_DISPATCH(X)                                                                          \
  X(void, zeb_dft_dcopy_strided,                                                                           \
    (const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy),              \
    (n, x, incx, y, incy), (zeb_dft_dcopy_strided_dispatch), ZEB_ZSTRIDED_BUILDS)

#endif
