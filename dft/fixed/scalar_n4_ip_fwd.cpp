// The scalar length-4 kernel, forward in place, in the builds its map names.
#include "dft/fixed/fixed_scalar_entries.h"
#include "dft/fixed/fixed_size.h"

ZEB_SCALAR_IP(4, fwd, true)
