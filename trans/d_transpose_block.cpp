// The real transposition under the band code's name too, in the build its
// map names.
#include "service/build/build.h"
#include "trans/trans.h"

extern "C" void ZEB_SFX(zeb_trans_d_transpose_block)(uint64_t rows, uint64_t cols, double alpha, const double* a,
                                                     uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                                     uint64_t strideb) {
  ZEB_SFX(zeb_trans_d_transpose)(rows, cols, alpha, a, lda, stridea, b, ldb, strideb);
}
