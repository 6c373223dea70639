// The first passes from the two arrays of split input over four sub-blocks
// at neighbouring points at once, by radix, in the builds its map names.
// The loops are those of mixed_loops.h.
#include "dft/passes/mixed_loops.h"

#define ZEB_SPLIT_QUAD(r, unused)                                        \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, fwd, true) \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, bwd, false)
ZEB_CMIX_FIRST_RADICES(ZEB_SPLIT_QUAD, _)
