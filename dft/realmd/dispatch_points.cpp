// The real multi-dimensional family's dispatch points, one or more per row
// of dispatch_rows.h.
#include "dft/realmd/dispatch_rows.h"

ZEB_REALMD_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
