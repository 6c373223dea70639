// The complex parallel drivers' dispatch points, two per dispatch row of
// parallel_params.h.
#include "dft/parallel/parallel_params.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

ZEB_PARALLEL_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
