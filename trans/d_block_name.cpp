// The AVX band kernel by name: the h x cols band at a (leading dimension
// lda) transposed into b (ldb), values moved as they are.  The store hint
// (16: stream past the caches) is left to the move itself.
#include "service/build/build.h"
#include "trans/trans.h"

extern "C" void ZEB_SFX(zeb_trans_d_transpose_block)(uint64_t h, uint64_t cols, const double* a, uint64_t lda,
                                                     double* b, uint64_t ldb, int32_t) {
  ZEB_SFX(zeb_trans_d_transpose_unscaled)(h, cols, a, lda, 1, b, ldb, 1);
}
