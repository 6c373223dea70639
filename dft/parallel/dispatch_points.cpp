// The complex parallel drivers' dispatch points, two per row of
// dispatch_rows.h.
#include "dft/parallel/dispatch_rows.h"

ZEB_PARALLEL_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
