// The complex family's dispatch points, one per row of dispatch_rows.h.
#include "dft/complex1d/dispatch_rows.h"

ZEB_COMPLEX1D_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
