/* One interleaved complex value per 128-bit register, the register form of
 * the radix-4 family, with the operators the shared butterflies of
 * quad_butterflies.h need.  Products by a stored root (cos, -sin) or its
 * conjugate give the bits of the plain complex product formula.  Included
 * inside a build namespace, after service/build/vec128.h at file scope,
 * whose operations the register form is written in. */
#ifndef ZEB_DFT_POW2_ONE_VEC_H
#define ZEB_DFT_POW2_ONE_VEC_H

#include "dft/pow2/quad_butterflies.h"

struct One {
  __m128d v;
};

inline One ld1(const double* p) { return {vec::UnalignedPairs::ld(p)}; }
inline void st1(double* p, One a) { vec::UnalignedPairs::st(p, a.v); }
inline One operator+(One a, One b) { return {vec::add(a.v, b.v)}; }
inline One operator-(One a, One b) { return {vec::sub(a.v, b.v)}; }
inline One times(One a, double c) { return {vec::mul(a.v, vec::dup(c))}; }

/* The sign of one lane flipped. */
inline __m128d neg_hi() { return vec::set(0.0, -0.0); }
inline __m128d neg_lo() { return vec::set(-0.0, 0.0); }

/* -i a forward, +i a backward. */
template <bool fwd>
inline One rot(One a) {
  return {fwd ? vec::mul_mi(a.v) : vec::mul_pi(a.v)};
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
  const __m128d t = vec::mul(vec::swap(a.v), wi);
  return {vec::add(vec::mul(a.v, wr), _mm_xor_pd(t, fwd ? neg_lo() : neg_hi()))};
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
inline One cmul(One a, const Root& w) { return {vec::add(vec::mul(a.v, w.r), vec::mul(vec::swap(a.v), w.i))}; }

#endif
