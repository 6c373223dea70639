// The backward generic-radix first pass, in the builds its map names.
#include "dft/plan/generic_pass_loops.h"

ZEB_MR_GENERIC_FIRST(bwd, false)
