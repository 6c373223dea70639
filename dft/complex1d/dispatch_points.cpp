// The complex family's dispatch points, one per dispatch row of
// complex1d_params.h.
#include "dft/complex1d/complex1d_params.h"
#include "service/dispatch.h"

ZEB_COMPLEX1D_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
