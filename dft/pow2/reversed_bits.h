/* The reversal of the k low bits of v (0 <= k <= 64), usable where a
 * constant is needed and at run time alike: the index arithmetic of every
 * bit-reversed read and write of the power-of-two family.  Included inside
 * a build namespace. */
#ifndef ZEB_DFT_POW2_REVERSED_BITS_H
#define ZEB_DFT_POW2_REVERSED_BITS_H

#include <stdint.h>

__attribute__((always_inline)) constexpr int64_t reversed_bits(uint64_t v, int k) {
  v = (v >> 1 & 0x5555555555555555u) | (v & 0x5555555555555555u) << 1;
  v = (v >> 2 & 0x3333333333333333u) | (v & 0x3333333333333333u) << 2;
  v = (v >> 4 & 0x0f0f0f0f0f0f0f0fu) | (v & 0x0f0f0f0f0f0f0f0fu) << 4;
  return k == 0 ? 0 : (int64_t)(__builtin_bswap64(v) >> (64 - k));
}

#endif
