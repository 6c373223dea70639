// The dedicated pass kernels of radices 7, 11 and 13, first and twiddled
// passes, both directions, in the builds their map names.
#include "dft/plan/pass_entries.h"

ZEB_MR_ODD_KERNELS(7, bfly_r7)
ZEB_MR_ODD_KERNELS(11, bfly_r11)
ZEB_MR_ODD_KERNELS(13, bfly_r13)
