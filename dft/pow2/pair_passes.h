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
 * passes form the products first: both are part of the transforms' bits.
 * Included inside a build namespace, after <emmintrin.h>,
 * service/build/vec128.h and dft/support/support_params.h. */
#ifndef ZEB_DFT_POW2_PAIR_PASSES_H
#define ZEB_DFT_POW2_PAIR_PASSES_H

#include <emmintrin.h>
#include <stdint.h>

#include "dft/pow2/reversed_bits.h"
#include "dft/support/support_params.h"
#include "dft/support/trig_constants.h"

namespace pair {

typedef __m128d v2;

/* Two complex values: their real parts and their imaginary parts. */
struct Z {
  v2 re, im;
};

using vec::add;
using vec::mul;
using vec::sub;
inline Z operator+(Z a, Z b) { return {add(a.re, b.re), add(a.im, b.im)}; }
inline Z operator-(Z a, Z b) { return {sub(a.re, b.re), sub(a.im, b.im)}; }

/* The stored sqrt(1/2) of the eighth turns. */
const double kHalf = kSinPi4;

/* a + r b and a - r b for the quarter turn r = -i forward, +i backward:
 * folded into the additions (x + (-y) and x - y have the same bits). */
template <bool fwd>
inline Z add_w4(Z a, Z b) {
  return fwd ? Z{add(a.re, b.im), sub(a.im, b.re)} : Z{sub(a.re, b.im), add(a.im, b.re)};
}
template <bool fwd>
inline Z sub_w4(Z a, Z b) {
  return fwd ? Z{sub(a.re, b.im), add(a.im, b.re)} : Z{add(a.re, b.im), sub(a.im, b.re)};
}

/* (a, b) turned by an eighth (W8) or three eighths (W8^3) of a turn,
 * clockwise forward.  sum_first: the first pass's form, ((a + b) c, (b - a) c)
 * for W8 forward; otherwise the products first, (a c + b c, b c - a c). */
template <bool fwd, bool sum_first>
inline Z w8(Z z) {
  const v2 c = _mm_set1_pd(kHalf);
  if (sum_first)
    return fwd ? Z{mul(add(z.re, z.im), c), mul(sub(z.im, z.re), c)}
               : Z{mul(sub(z.re, z.im), c), mul(add(z.re, z.im), c)};
  const v2 ac = mul(z.re, c), bc = mul(z.im, c);
  return fwd ? Z{add(ac, bc), sub(bc, ac)} : Z{sub(ac, bc), add(bc, ac)};
}
template <bool fwd, bool sum_first>
inline Z w83(Z z) {
  const v2 c = _mm_set1_pd(-kHalf);
  if (sum_first)
    return fwd ? Z{mul(sub(z.re, z.im), c), mul(add(z.re, z.im), c)}
               : Z{mul(add(z.re, z.im), c), mul(sub(z.im, z.re), c)};
  const v2 ac = mul(z.re, c), bc = mul(z.im, c);
  return fwd ? Z{sub(ac, bc), add(bc, ac)} : Z{add(ac, bc), sub(bc, ac)};
}

/* z times the stored root (x, y) = (cos, -sin) of slot t of a twiddle group,
 * or times its conjugate backward. */
template <bool fwd>
inline Z twiddle(Z z, const double* t) {
  const v2 x = _mm_load_pd(t), y = _mm_load_pd(t + 2);
  if (fwd) return {sub(mul(z.re, x), mul(z.im, y)), add(mul(z.im, x), mul(z.re, y))};
  return {add(mul(z.re, x), mul(z.im, y)), sub(mul(z.im, x), mul(z.re, y))};
}

/* The radix-R butterfly on inputs z in stored order, outputs y natural. */
template <int R, bool fwd, bool sum_first>
inline void butterfly(const Z* z, Z* y) {
  if (R == 4) {
    const Z a0 = z[0] + z[1], a1 = z[0] - z[1], a2 = z[2] + z[3], a3 = z[2] - z[3];
    y[0] = a0 + a2;
    y[2] = a0 - a2;
    y[1] = add_w4<fwd>(a1, a3);
    y[3] = sub_w4<fwd>(a1, a3);
    return;
  }
  Z a[8], b[8];
  for (int i = 0; i < 8; i += 2) {
    a[i] = z[i] + z[i + 1];
    a[i + 1] = z[i] - z[i + 1];
  }
  for (int i = 0; i < 8; i += 4) {
    b[i] = a[i] + a[i + 2];
    b[i + 2] = a[i] - a[i + 2];
    b[i + 1] = add_w4<fwd>(a[i + 1], a[i + 3]);
    b[i + 3] = sub_w4<fwd>(a[i + 1], a[i + 3]);
  }
  const Z t5 = w8<fwd, sum_first>(b[5]), t7 = w83<fwd, sum_first>(b[7]);
  y[0] = b[0] + b[4];
  y[4] = b[0] - b[4];
  y[1] = b[1] + t5;
  y[5] = b[1] - t5;
  y[2] = add_w4<fwd>(b[2], b[6]);
  y[6] = sub_w4<fwd>(b[2], b[6]);
  y[3] = b[3] + t7;
  y[7] = b[3] - t7;
}

constexpr int log2_radix(int r) { return r == 4 ? 2 : 3; }
constexpr int rev(int s, int r) { return (int)reversed_bits(s, log2_radix(r)); }

/* Slot of element p (even) of a pair-blocked area at any double address. */
inline Z load(const double* w, int64_t p) { return {_mm_loadu_pd(w + 2 * p), _mm_loadu_pd(w + 2 * p + 2)}; }
inline void store(double* w, int64_t p, Z z) {
  _mm_storeu_pd(w + 2 * p, z.re);
  _mm_storeu_pd(w + 2 * p + 2, z.im);
}
/* Two interleaved values at x and x + 2, as the lanes of one Z. */
inline Z load_two(const double* x, const double* y) {
  const v2 a = _mm_loadu_pd(x), b = _mm_loadu_pd(y);
  return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
}
/* Elements p and p + 1 as interleaved pairs at any double address. */
inline void store_interleaved(double* out, int64_t p, Z z) {
  _mm_storeu_pd(out + 2 * p, _mm_unpacklo_pd(z.re, z.im));
  _mm_storeu_pd(out + 2 * p + 2, _mm_unpackhi_pd(z.re, z.im));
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
    store(w, at0 + q, {_mm_unpacklo_pd(y[q].re, y[q + 1].re), _mm_unpacklo_pd(y[q].im, y[q + 1].im)});
    store(w, at1 + q, {_mm_unpackhi_pd(y[q].re, y[q + 1].re), _mm_unpackhi_pd(y[q].im, y[q + 1].im)});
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
          _mm_storeu_pd(out + j + q * len, y[q].re);
          _mm_storeu_pd(out_im + j + q * len, y[q].im);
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
