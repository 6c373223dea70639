// The compute-time dispatch point of the strided double copy that the
// complex family's serial batch drivers call (dfti/compute_dispatch.h).
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/strided_copy.h"
#include "dft/complex1d/z1d.h"
#include "service/dispatch.h"

ZEB_DISPATCH_POINT_MAP(void, zeb_dft_dcopy_strided,
                       (const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy),
                       (n, x, incx, y, incy), ZEB_ZSTRIDED_BUILDS)
