// The backward radix-4 twiddled pass, in the builds its map names.
#include "dft/plan/pass_entries.h"

ZEB_MR_TWIDDLE_KERNEL(4, bwd, false, bfly_r4<false>)
