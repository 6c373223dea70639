/* One interleaved complex value per 128-bit register, the register form of
 * the radix-4 family, with the operators the shared butterflies of
 * quad_butterflies.h need.  Products by a stored root (cos, -sin) or its
 * conjugate give the bits of the plain complex product formula.  Included
 * inside a build namespace. */
#ifndef ZEB_DFT_POW2_ONE_VEC_H
#define ZEB_DFT_POW2_ONE_VEC_H

#include <emmintrin.h>

#include "dft/pow2/quad_butterflies.h"

struct One {
  __m128d v;
};

inline One ld1(const double* p) { return {_mm_loadu_pd(p)}; }
inline void st1(double* p, One a) { _mm_storeu_pd(p, a.v); }
inline One operator+(One a, One b) { return {_mm_add_pd(a.v, b.v)}; }
inline One operator-(One a, One b) { return {_mm_sub_pd(a.v, b.v)}; }
inline One times(One a, double c) { return {_mm_mul_pd(a.v, _mm_set1_pd(c))}; }

/* (re, im) of a exchanged, then the sign of one lane flipped. */
inline __m128d swapped(__m128d a) { return _mm_shuffle_pd(a, a, 1); }
inline __m128d neg_hi() { return _mm_set_pd(-0.0, 0.0); }
inline __m128d neg_lo() { return _mm_set_pd(0.0, -0.0); }

/* -i a forward, +i a backward. */
template <bool fwd>
inline One rot(One a) {
  return {_mm_xor_pd(swapped(a.v), fwd ? neg_hi() : neg_lo())};
}
template <bool fwd>
inline One add_rot(One a, One b) {
  return a + rot<fwd>(b);
}
template <bool fwd>
inline One sub_rot(One a, One b) {
  return a - rot<fwd>(b);
}

/* a times the root w = (wr, wi) forward, times conj(w) backward:
 * (ar wr - ai wi, ai wr + ar wi) and (ar wr + ai wi, ai wr - ar wi). */
template <bool fwd>
inline One cmul(One a, __m128d wr, __m128d wi) {
  const __m128d t = _mm_mul_pd(swapped(a.v), wi);
  return {_mm_add_pd(_mm_mul_pd(a.v, wr), _mm_xor_pd(t, fwd ? neg_lo() : neg_hi()))};
}
template <bool fwd>
inline One cmul(One a, const double* w) {
  return cmul<fwd>(a, _mm_load1_pd(w), _mm_load1_pd(w + 1));
}

/* A stored root made ready for many products: (wr, wr) and the sign-flipped
 * (-wi, wi) forward, (wi, -wi) backward.  A product is then one exchange,
 * two multiplications and an addition; multiplying by the negated factor
 * gives the bits of negating the product, so the result is cmul's. */
struct Root {
  __m128d r, i;
};
template <bool fwd>
inline Root root(const double* w) {
  const __m128d v = _mm_loadu_pd(w);
  return {_mm_unpacklo_pd(v, v), _mm_xor_pd(_mm_unpackhi_pd(v, v), fwd ? neg_lo() : neg_hi())};
}
inline One cmul(One a, const Root& w) { return {_mm_add_pd(_mm_mul_pd(a.v, w.r), _mm_mul_pd(swapped(a.v), w.i))}; }

#endif
