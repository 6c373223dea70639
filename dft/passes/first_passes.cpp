// The first passes the mixed-radix drivers call, by radix: through the
// digit-reversal list from interleaved input, and from the two arrays of
// split input.  The loops are those of mixed_loops.h; each role in a source
// of its own compiles beside the others.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"

ZEB_CMIX_FIRST_RADICES(ZEB_MIXED_FIRST, _)
