/* The bodies of the in-place complex matrix copy and transposition, for any
 * element operation of elements.h.  Per-build.  Offsets are in complex
 * elements from ab, in the row-major view; the dispatcher has checked that
 * the leading dimensions hold the matrix and that no offset overflows. */
#ifndef ZEB_TRANS_IN_PLACE_H
#define ZEB_TRANS_IN_PLACE_H

#include <stdint.h>

#include "trans/elements.h"

ZEB_BUILD_NS_BEGIN
namespace trans {

inline double* at(double* ab, uint64_t offset) { return ab + 2 * offset; }

/* Element i ldb + j receives op(old element i lda + j).  Destinations lie
 * at or before their sources when lda >= ldb, at or after them otherwise:
 * walking forward, respectively backward, reads every source before it is
 * overwritten. */
template <class Op>
void copy_in_place(uint64_t rows, uint64_t cols, double* ab, uint64_t lda, uint64_t ldb, const Op& op) {
  if (Op::is_move && lda == ldb) return;  // every value stays where it is
  if (lda >= ldb) {
    for (uint64_t i = 0; i < rows; ++i)
      for (uint64_t j = 0; j < cols; ++j) op(at(ab, i * ldb + j), at(ab, i * lda + j));
  } else {
    for (uint64_t i = rows; i-- > 0;)
      for (uint64_t j = cols; j-- > 0;) op(at(ab, i * ldb + j), at(ab, i * lda + j));
  }
}

/* Elements (i, j) and (j, i) of the n x n matrix exchange places through
 * op, one pair at a time; the diagonal goes through op once.  The pairs are
 * visited block by block, so both blocks of a pair stay in cache while their
 * rows are walked; each pair is still handled once, by the same op. */
template <class Op>
void swap_square(uint64_t n, double* ab, uint64_t lda, const Op& op) {
  constexpr uint64_t kBlock = 16;  // 16 rows of 16 elements: 4 KiB a block
  for (uint64_t bi = 0; bi < n; bi += kBlock)
    for (uint64_t bj = 0; bj <= bi; bj += kBlock) {
      const uint64_t ie = bi + kBlock < n ? bi + kBlock : n;
      for (uint64_t i = bi; i < ie; ++i) {
        const uint64_t je = bj + kBlock <= i ? bj + kBlock : i + 1;
        for (uint64_t j = bj; j < je; ++j) {
          double x[2], y[2];
          Move<2>{}(x, at(ab, i * lda + j));
          Move<2>{}(y, at(ab, j * lda + i));
          op(at(ab, i * lda + j), y);
          op(at(ab, j * lda + i), x);
        }
      }
    }
}

/* The rows x cols source (leading dimension lda) becomes its cols x rows
 * transpose (leading dimension ldb) by following the cycles of the
 * permutation next(p) = p / lda + ldb (p mod lda) of the positions below
 * lda ldb, without marks or scratch memory.  Each cycle is moved once, from
 * its smallest source position: the leader test walks from s until it meets
 * a smaller source position, which owns the cycle.  A destination position
 * that is no source position receives its value and carries nothing on;
 * a source position outside the destination is read and never written. */
template <class Op>
void transpose_cycles(uint64_t rows, uint64_t cols, double* ab, uint64_t lda, uint64_t ldb, const Op& op) {
  auto next = [&](uint64_t p) { return p / lda + ldb * (p % lda); };
  auto is_source = [&](uint64_t p) { return p % lda < cols && p / lda < rows; };
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) {
      const uint64_t s = i * lda + j;
      uint64_t p = next(s);
      while (p > s || p % lda >= cols) p = next(p);
      if (p != s) continue;
      double v[2], w[2];
      Move<2>{}(v, at(ab, s));
      bool carrying = true;
      do {
        p = next(p);
        const bool saved = is_source(p);
        if (saved) Move<2>{}(w, at(ab, p));
        if (carrying) op(at(ab, p), v);
        carrying = saved;
        if (saved) Move<2>{}(v, w);
      } while (p != s);
    }
}

}  // namespace trans
ZEB_BUILD_NS_END

#endif
