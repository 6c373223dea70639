/* The passes of the pair-blocked power-of-two transforms (the SSE builds'
 * one-call transforms, their partners and the column pairs).  Between passes
 * the data sit in the pair-blocked layout: elements 2q and 2q + 1 share a
 * 32-byte slot as (re 2q, re 2q+1, im 2q, im 2q+1), so a twiddle pass treats
 * two butterfly columns at once, one per lane, without shuffles.
 *
 * Butterflies are radix-2 decimation-in-time layers over inputs in stored
 * (bit-reversed phase) order; outputs leave in natural order.  The eighth
 * turns use one unit in the last place below sqrt(1/2), and the first pass
 * (which reads the input) forms the sum before the product where the later
 * passes form the products first: both are part of the transforms' bits
 * (the generated recipes of pow2_butterflies.h, on two_parts.h).  Included inside a build namespace, after <emmintrin.h>,
 * service/build/vec128.h and dft/support/support_params.h. */
#ifndef ZEB_DFT_POW2_PAIR_PASSES_H
#define ZEB_DFT_POW2_PAIR_PASSES_H

#include <emmintrin.h>
#include <stdint.h>

#include "dft/pow2/reversed_bits.h"
#include "dft/pow2/two_parts.h"
#include "dft/support/support_params.h"

namespace pair {

typedef __m128d v2;

/* Elements 2q and 2q + 1 of a slot, as the lanes of two_parts.h. */
typedef Two Z;

/* z times the stored root (x, y) = (cos, -sin) of slot t of a twiddle group,
 * or times its conjugate backward. */
template <bool fwd>
inline Z twiddle(Z z, const double* t) {
  return cmul<fwd>(z, vec::ld(t), vec::ld(t + 2));
}

/* The radix-R butterfly on inputs z in stored order, outputs y natural. */
template <int R, bool fwd, bool sum_first>
inline void butterfly(const Z* z, Z* y) {
  if (R == 4)
    dft4<fwd>(z[0], z[2], z[1], z[3], y);
  else if (sum_first)
    dit8_sum<fwd>(z, y);
  else
    dit8_prod<fwd>(z, y);
}

constexpr int log2_radix(int r) { return r == 4 ? 2 : 3; }
constexpr int rev(int s, int r) { return (int)reversed_bits(s, log2_radix(r)); }

/* Slot of element p (even) of a pair-blocked area at any double address. */
inline Z load(const double* w, int64_t p) { return {vec::ldu(w + 2 * p), vec::ldu(w + 2 * p + 2)}; }
inline void store(double* w, int64_t p, Z z) {
  vec::stu(w + 2 * p, z.re);
  vec::stu(w + 2 * p + 2, z.im);
}
/* Two interleaved values at x and x + 2, as the lanes of one Z. */
inline Z load_two(const double* x, const double* y) {
  const v2 a = vec::ldu(x), b = vec::ldu(y);
  return {vec::lows(a, b), vec::highs(a, b)};
}
/* Elements p and p + 1 as interleaved pairs at any double address. */
inline void store_interleaved(double* out, int64_t p, Z z) {
  vec::stu(out + 2 * p, vec::lows(z.re, z.im));
  vec::stu(out + 2 * p + 2, vec::highs(z.re, z.im));
}

/* The stage plan of order k: the first pass's radix, then the radices of
 * the twiddle passes (the last one writes the result). */
struct Stages {
  int first;
  int count;
  int radix[14];
};
inline Stages stages_of(zeb_sup_stage_rule rule, int k) {
  Stages s{};
  int off = zeb_sup_first_stage_order(rule, k);
  s.first = 1 << off;
  while (off < k) {
    s.radix[s.count] = zeb_sup_stage_radix(rule, k, off);
    off += log2_radix(s.radix[s.count++]);
  }
  return s;
}

/* One first-pass butterfly for each lane: legs(t) gives input t of both
 * butterflies (stored order); the outputs go to the area w at positions
 * at0 .. at0 + R - 1 (lane 0) and at1 .. at1 + R - 1 (lane 1). */
template <int R, bool fwd, bool sum_first, class Legs>
inline void first_butterflies(Legs legs, double* w, int64_t at0, int64_t at1) {
  Z z[R], y[R];
  for (int t = 0; t < R; ++t) z[t] = legs(t);
  butterfly<R, fwd, sum_first>(z, y);
  for (int q = 0; q < R; q += 2) {
    store(w, at0 + q, {vec::lows(y[q].re, y[q + 1].re), vec::lows(y[q].im, y[q + 1].im)});
    store(w, at1 + q, {vec::highs(y[q].re, y[q + 1].re), vec::highs(y[q].im, y[q + 1].im)});
  }
}

/* Where a twiddle pass writes: back into the area, or (the last pass) to the
 * output as interleaved pairs, pair-blocked, or split into the real parts at
 * out and the imaginary parts at out_im. */
enum class to { area, interleaved, blocked, split };

/* A radix-R twiddle pass of span len over positions [0, n) of the area w:
 * each block of R len positions combines R sub-transforms of len points;
 * the pass's table segment restarts for every block.  Returns the table
 * after the segment. */
template <int R, bool fwd, to dst>
const double* stage(double* w, double* out, int64_t n, int64_t len, const double* tw, double* out_im = nullptr) {
  for (int64_t base = 0; base < n; base += R * len) {
    const double* t = tw;
    for (int64_t j = base; j < base + len; j += 2, t += 4 * (R - 1)) {
      Z z[R], y[R];
      z[0] = load(w, j);
      for (int s = 1; s < R; ++s) z[s] = twiddle<fwd>(load(w, j + s * len), t + 4 * (rev(s, R) - 1));
      butterfly<R, fwd, false>(z, y);
      for (int q = 0; q < R; ++q) {
        if (dst == to::interleaved) {
          store_interleaved(out, j + q * len, y[q]);
        } else if (dst == to::split) {
          vec::stu(out + j + q * len, y[q].re);
          vec::stu(out_im + j + q * len, y[q].im);
        } else {
          store(dst == to::area ? w : out, j + q * len, y[q]);
        }
      }
    }
  }
  return tw + 2 * len * (R - 1);
}

/* The twiddle passes of a stage plan after its first pass, over n positions
 * of w, the last one to out (and out_im). */
template <bool fwd, to last>
void stages_after_first(const Stages& s, double* w, double* out, int64_t n, const double* tw,
                        double* out_im = nullptr) {
  int64_t len = s.first;
  for (int i = 0; i < s.count; ++i) {
    const bool final_pass = i == s.count - 1;
    if (s.radix[i] == 4)
      tw = final_pass ? stage<4, fwd, last>(w, out, n, len, tw, out_im) : stage<4, fwd, to::area>(w, w, n, len, tw);
    else
      tw = final_pass ? stage<8, fwd, last>(w, out, n, len, tw, out_im) : stage<8, fwd, to::area>(w, w, n, len, tw);
    len *= s.radix[i];
  }
}

inline int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }
inline bool aligned16(const void* p) { return ((uintptr_t)p & 15) == 0; }

}  // namespace pair

#endif
