// The dedicated pass kernels of radices 3 and 5 of the general plan's
// mixed-radix drivers, first and twiddled passes, both directions, in every
// build of the drivers; radix 5 takes the recipe that adds x_0 last, as the
// other odd radices do.  The other radices' kernels are sources of their own,
// compiled where their maps name (algorithms.txt).
#include "dft/plan/pass_entries.h"

ZEB_MR_ODD_KERNELS(3, bfly_r3)
ZEB_MR_ODD_KERNELS(5, bfly_r5_last)
