/* The copy loop and the transposition by halving, for every element kind
 * and operation (elements.h).  Per-build.
 *
 * The transposition halves the longer side (ties split the columns) until
 * the pieces are at most 4 x 4, finishing the first half before the second:
 * consecutive pieces lie next to each other in both matrices whatever the
 * leading dimensions, so every level of cache is used without knowing its
 * size, and no buffer is needed.  Only the first half costs a stack level. */
#ifndef ZEB_TRANS_RECURSION_H
#define ZEB_TRANS_RECURSION_H

#include <stdint.h>

#include "trans/elements.h"

ZEB_BUILD_NS_BEGIN
namespace trans {

/* b[i ldb + j sb] = op(a[i lda + j sa]), rows in order, each row in order
 * (so with sb = 0 the last column's value remains). */
template <class Op>
void copy(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, uint64_t sa, double* b, uint64_t ldb,
          uint64_t sb, const Op& op) {
  constexpr int W = Op::width;
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) op(b + (i * ldb + j * sb) * W, a + (i * lda + j * sa) * W);
}

/* b[j ldb + i sb] = op(a[i lda + j sa]). */
template <class Op>
void transpose(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, uint64_t sa, double* b,
               uint64_t ldb, uint64_t sb, const Op& op) {
  constexpr int W = Op::width;
  while (rows > 4 || cols > 4) {
    if (cols >= rows) {
      const uint64_t h = cols / 2;
      transpose(rows, h, a, lda, sa, b, ldb, sb, op);
      a += h * sa * W;
      b += h * ldb * W;
      cols -= h;
    } else {
      const uint64_t h = rows / 2;
      transpose(h, cols, a, lda, sa, b, ldb, sb, op);
      a += h * lda * W;
      b += h * sb * W;
      rows -= h;
    }
  }
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) op(b + (j * ldb + i * sb) * W, a + (i * lda + j * sa) * W);
}

}  // namespace trans
ZEB_BUILD_NS_END

#endif
