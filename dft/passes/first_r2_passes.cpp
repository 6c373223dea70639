// The first pass of radix 2, from interleaved and from split input, one
// member per direction, in the builds its map names.  The loops are those
// of mixed_loops.h.
#include "dft/passes/mixed_loops.h"

ZEB_MIXED_FIRST(2, _)
