// The second complex conjugating unscaled leaf, in the builds its map names.
#include "trans/leaf_entries.h"

ZEB_Z_UNSCALED_LEAF(zeb_trans_z_conj_transpose_leaf2, ConjMove)
