// Builders of the bit-reversal tables.  None reverses an index from scratch:
// each carries j = bitrev_b(i) from one i to the next by adding one at the
// top bit and letting the carry run downwards.
#include <stdint.h>

#include "dft/support/bitrev.h"
#include "dft/support/table_align.h"

namespace {

// j = bitrev_b(i) -> bitrev_b(i + 1), with half = 2^(b-1).
inline int64_t advance(int64_t j, int64_t half) {
  int64_t m = half;
  while (m <= j && m > 0) {
    j -= m;
    m /= 2;
  }
  return j + m;
}

}  // namespace

extern "C" int32_t* zeb_dft_sup_bitrev_index_table(int32_t k, int32_t* t) {
  if (k < 2) return t;
  const int64_t m = int64_t{1} << (k - 2);
  int64_t j = 0;
  for (int64_t i = 1; i < m; ++i) {
    j = advance(j, m / 2);
    t[i] = static_cast<int32_t>(2 * j);
  }
  t[0] = 0;
  t[m] = 0;
  return zeb_sup_round32(t + m + 1);
}

extern "C" int32_t* zeb_dft_sup_bitrev_pairs(int32_t p, int32_t* t) {
  if (p < 2) return t;
  const int64_t m = int64_t{1} << (p - 2);
  int64_t front = 0, back = m - 1, c = 0;
  for (int64_t i = 1; i < m; ++i) {
    c = advance(c, m / 2);
    if (i < c) {
      t[front] = static_cast<int32_t>(4 * i);
      t[front + 1] = static_cast<int32_t>(4 * c);
      front += 2;
    } else if (i == c) {
      t[back--] = static_cast<int32_t>(4 * i);
    }
  }
  t[front] = 0;  // front == back + 1: the two parts meet here
  t[m] = 0;
  return zeb_sup_round32(t + m + 1);
}

extern "C" int32_t* zeb_dft_sup_bitrev_index_table_large(int32_t k, int32_t h, int32_t* t) {
  const int64_t m = int64_t{1} << (k - 2 * h);
  int64_t j = 0;
  t[0] = 0;
  for (int64_t b = 1; b < m; ++b) {
    j = advance(j, m / 2);
    t[b] = static_cast<int32_t>(j << h);
  }
  return zeb_dft_sup_bitrev_pairs(2 * h, t + m);
}
