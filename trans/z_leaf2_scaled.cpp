// The second complex scaled leaf, in the builds its map names.
#include "trans/leaf_entries.h"

ZEB_Z_SCALED_LEAF(zeb_trans_z_transpose_leaf2, false)
