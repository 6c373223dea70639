/* Table builders of the power-of-two plan records: the bit-reversal index
 * table, the quarter-wave sine table and the twiddles of the quad-split
 * one-call transform.  Each writes into caller memory and returns the first
 * 32-byte boundary after what it wrote, so tables can be laid one after the
 * other in a record's block.  Included inside a build namespace. */
#ifndef ZEB_DFT_POW2_POW2_TABLES_H
#define ZEB_DFT_POW2_POW2_TABLES_H

#include <math.h>
#include <stdint.h>

#include "dft/pow2/quad_plan.h"

inline char* pow2_next32(const void* end) {
  return (char*)(((uintptr_t)end + 31) & ~(uintptr_t)31);
}

/* M = 2^(k-2) entries 2 bitrev(i) over k - 2 bits, then a terminating 0.
 * The reversed-carry counter adds one at the top bit and carries downwards. */
inline char* pow2_index_table(int k, int32_t* dst) {
  if (k < 2) return (char*)dst;
  const int32_t m = 1 << (k - 2);
  int32_t c = 0;
  dst[0] = 0;
  for (int32_t i = 1; i < m; ++i) {
    int32_t h = m / 2;
    while (h != 0 && h <= c) {
      c -= h;
      h /= 2;
    }
    c += h;
    dst[i] = 2 * c;
  }
  dst[m] = 0;
  return pow2_next32(dst + m + 1);
}

/* q[j] = sin(2 pi j / 2^k), j = 0 .. 2^k / 4: sines up to the eighth of a
 * turn, cosines of the complement above it, so every value comes from an
 * argument of at most pi / 4. */
inline char* pow2_quarter_table(int k, double* q) {
  const int64_t n = int64_t(1) << k;
  const double step = 6.283185307179586 / (double)n;
  for (int64_t j = 0; j <= n / 4; ++j)
    q[j] = j <= n / 8 ? sin((double)j * step) : cos((double)(n / 4 - j) * step);
  return pow2_next32(q + n / 4 + 1);
}

/* cos and sin of 2 pi x / L from the quarter-wave table q of order t, folded
 * into the first quadrant; a negated value is 0.0 minus the table value. */
inline void pow2_root(const double* q, int t, int64_t x, int64_t len, double* c, double* s) {
  const int64_t st = (int64_t(1) << t) / len, l4 = len / 4;
  if (x <= l4) {
    *c = q[(l4 - x) * st];
    *s = q[x * st];
  } else if (x <= 2 * l4) {
    *c = 0.0 - q[(x - l4) * st];
    *s = q[(2 * l4 - x) * st];
  } else if (x <= 3 * l4) {
    *c = 0.0 - q[(3 * l4 - x) * st];
    *s = 0.0 - q[(x - 2 * l4) * st];
  } else {
    *c = q[(x - 3 * l4) * st];
    *s = 0.0 - q[(len - x) * st];
  }
}

/* The twiddles of one pass of radix r producing sub-transforms of length L:
 * per group of four columns m and exponent j = 1 .. r - 1, the four cosines
 * of 2 pi j m / L, then the four negated sines. */
inline double* pow2_quad_pass_twiddles(int r, int64_t len, const double* q, int t, double* dst) {
  for (int64_t m0 = 0; m0 < len / r; m0 += 4)
    for (int j = 1; j < r; ++j, dst += 8)
      for (int c = 0; c < 4; ++c) {
        double co, si;
        pow2_root(q, t, j * (m0 + c), len, &co, &si);
        dst[c] = co;
        dst[4 + c] = 0.0 - si;
      }
  return dst;
}

/* The one-call twiddle table of order k: the passes after the first, in the
 * order they run. */
inline char* pow2_quad_twiddles(int k, const double* q, int t, double* dst) {
  const zeb_quad_passes p = zeb_quad_pass_plan(k);
  int64_t len = p.first;
  for (int i = 0; i < p.count; ++i) {
    len *= p.radix[i];
    dst = pow2_quad_pass_twiddles(p.radix[i], len, q, t, dst);
  }
  return pow2_next32(dst);
}

#endif
