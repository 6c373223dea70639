// The radix-2 twiddled passes, both directions (the plan's first-pass radix
// is always odd), in the builds their map names.
#include "dft/plan/pass_entries.h"

ZEB_MR_TWIDDLE_KERNEL(2, fwd, true, bfly_r2<true>)
ZEB_MR_TWIDDLE_KERNEL(2, bwd, false, bfly_r2<false>)
