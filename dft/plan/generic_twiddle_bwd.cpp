// The backward generic-radix twiddled pass, in the builds its map names.
#include "dft/plan/generic_pass_loops.h"

ZEB_MR_GENERIC_TWIDDLE(bwd, false)
