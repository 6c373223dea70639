// Map TRANS_Z_LEAF3_SCALED, builds sse42.
// The third complex scaled leaf and the four-column kernel under the plain
// leaf's name, in the build its map names.
#include "trans/leaf_entries.h"

ZEB_Z_SCALED_LEAF(zeb_trans_z_transpose_leaf3, false)

// The four-column kernel of this build: b(j, i) = a(i, j), j < 4.
extern "C" void ZEB_SFX(zeb_trans_z_transpose_leaf)(const double* a, double* b, uint64_t lda, uint64_t ldb,
                                                    uint64_t rows) {
  using namespace ZEB_BUILD_NS::trans;
  transpose(rows, 4, a, lda, 1, b, ldb, 1, Move<2>{});
}
