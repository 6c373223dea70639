// The scalar length-4 kernel, backward out of place, in the builds its map names.
#include "dft/fixed/fixed_scalar_entries.h"
#include "dft/fixed/fixed_size.h"

ZEB_SCALAR_OOP(4, bwd, false)
