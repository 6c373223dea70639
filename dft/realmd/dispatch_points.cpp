// The real multi-dimensional family's dispatch points, one or more per
// dispatch row of realmd_params.h.
#include "dft/realmd/realmd_params.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

ZEB_REALMD_DISPATCH(ZEB_DISPATCH_ROW_POINTS)
