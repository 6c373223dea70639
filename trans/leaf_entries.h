/* The complex transposition's leaves by name (trans/algorithms.txt says which
 * build defines which): scaled ones always multiply, unscaled ones move.
 * For the sources of the leaves, per build. */
#ifndef ZEB_TRANS_LEAF_ENTRIES_H
#define ZEB_TRANS_LEAF_ENTRIES_H

#include "service/build/build.h"
#include "service/build/vec128.h"
#include "trans/recursion.h"
#include "trans/trans.h"

/* Defines one C-callable entry that goes straight to the halving recursion, with no check of
   sizes, leading dimensions or pointers. The scale is loaded while the operation is built, before
   the first store, so b may overlap alpha; it is also read when rows or cols is zero. conj is a
   template argument and must be a compile-time constant. */
#define ZEB_Z_SCALED_LEAF(name, conj)                                                                         \
  extern "C" void ZEB_SFX(name)(uint64_t rows, uint64_t cols, const double* alpha, const double* a, uint64_t lda, \
                                uint64_t stridea, double* b, uint64_t ldb, uint64_t strideb) {                  \
    using namespace ZEB_BUILD_NS;                                                                               \
    using namespace ZEB_BUILD_NS::trans;                                                                        \
    transpose(rows, cols, a, lda, stridea, b, ldb, strideb, ComplexScale<conj>{vec::ldu(alpha)});                \
  }
/* op names an element operation type, looked up in the build's trans namespace and
   default-constructed, so it can hold no scale. Strides may be other than 1, as the recursion
   steps by them: 5 x 8 splits into two 5 x 4 halves, each done as 2 x 4, then 3 x 4. */
#define ZEB_Z_UNSCALED_LEAF(name, op)                                                                          \
  extern "C" void ZEB_SFX(name)(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, uint64_t stridea, \
                                double* b, uint64_t ldb, uint64_t strideb) {                                   \
    using namespace ZEB_BUILD_NS::trans;                                                                       \
    transpose(rows, cols, a, lda, stridea, b, ldb, strideb, op{});                                             \
  }

#endif
