/* The paths the block gather and the block scatter share: the row groups of
 * distance-1 calls and the general loop, written once for both directions,
 * and the 2 x 2 transposition of complex values in 256-bit registers.
 * Included by per-build sources only; everything lands in the build's
 * namespace. */
#ifndef ZEB_DFT_SUPPORT_BLOCK_PATHS_H
#define ZEB_DFT_SUPPORT_BLOCK_PATHS_H

#include <immintrin.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace blocks {

/* One complex element as one unaligned 16-byte move... */
struct Vector16 {
  static void copy(double* to, const double* from) { vec::stu(to, vec::ldu(from)); }
};
/* ...or as two 64-bit words, real part first, through general registers. */
struct Words {
  static void copy(double* to, const double* from) {
    uint64_t re, im;
    memcpy(&re, from, 8);
    memcpy(&im, from + 1, 8);
    memcpy(to, &re, 8);
    memcpy(to + 1, &im, 8);
  }
};
typedef Words General;
typedef typename std::conditional<kBlockMovers.vector_element_moves, Vector16, Words>::type RowMove;

/* Element e of the block and element s of the strided array, copied in the
 * direction of the mover (gather: into the block). */
template <bool gather, class Move>
inline void pair(const double* e, const double* s) {
  if (gather)
    Move::copy(const_cast<double*>(e), s);
  else
    Move::copy(const_cast<double*>(s), e);
}

/* distance 1: row i holds the elements i of the n vectors side by side.  Rows
 * in groups of four, then the rest one at a time. */
template <bool gather>
void row_groups(int64_t m, int64_t n, const double* block, int64_t ld, const double* strided, int64_t stride) {
  const int64_t m4 = m - m % 4;
  auto row = [&](int64_t i) {
    const double* s = strided + 2 * i * stride;
    for (int64_t j = 0; j < n; ++j) pair<gather, RowMove>(block + 2 * (j * ld + i), s + 2 * j);
  };
  for (int64_t i = 0; i < m4; i += 4) {
    row(i);
    row(i + 1);
    row(i + 2);
    row(i + 3);
  }
  for (int64_t i = m4; i < m; ++i) row(i);
}

/* Vector by vector, element by element. */
template <bool gather>
void general(int64_t m, int64_t n, const double* block, int64_t ld, const double* strided, int64_t stride,
             int64_t distance) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t i = 0; i < m; ++i) pair<gather, General>(block + 2 * (j * ld + i), strided + 2 * (j * distance + i * stride));
}

inline bool aligned(const void* a, const void* b, uintptr_t bytes) {
  return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & (bytes - 1)) == 0;
}

inline bool row_group_count(int64_t n) { return n == 2 || n == 4 || n == 8 || n == 16; }

/* (a0, a1), (b0, b1) -> (a0, b0), (a1, b1): complex values in 128-bit lanes. */
inline void transpose2(vec4::pd a, vec4::pd b, vec4::pd& lo, vec4::pd& hi) {
  lo = vec4::join<0, 0>(a, b);
  hi = vec4::join<1, 1>(a, b);
}

}  // namespace blocks
ZEB_BUILD_NS_END

#endif
