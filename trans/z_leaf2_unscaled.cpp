// The second complex unscaled leaf, in the builds its map names.
#include "trans/leaf_entries.h"

ZEB_Z_UNSCALED_LEAF(zeb_trans_z_transpose_leaf2, Move<2>)
