/* One interleaved complex value per 128-bit register (vec::cx), the
 * register form of the radix-4 family: the shared butterflies of
 * quad_butterflies.h run on it with the vocabulary's operations, and the
 * products by a root are here.  Products by a stored root (cos, -sin) or
 * its conjugate give the bits of the plain complex product formula.
 * Included inside a build namespace, after service/build/vec128.h at file
 * scope. */
#ifndef ZEB_DFT_POW2_ONE_VEC_H
#define ZEB_DFT_POW2_ONE_VEC_H

#include "dft/pow2/quad_butterflies.h"

typedef vec::cx One;

inline One ld1(const double* p) { return {vec::UnalignedPairs::ld(p)}; }
inline void st1(double* p, One a) { vec::UnalignedPairs::st(p, a.v); }

/* The sign of one lane flipped. */
inline __m128d neg_hi() { return vec::set(0.0, -0.0); }
inline __m128d neg_lo() { return vec::set(-0.0, 0.0); }

/* a times the root w = (wr, wi) forward, times conj(w) backward:
 * (ar wr - ai wi, ai wr + ar wi) and (ar wr + ai wi, ai wr - ar wi). */
template <bool fwd>
inline One cmul(One a, __m128d wr, __m128d wi) {
  const __m128d t = vec::mul(vec::swap(a.v), wi);
  return {vec::add(vec::mul(a.v, wr), vec::flip(t, fwd ? neg_lo() : neg_hi()))};
}
template <bool fwd>
inline One cmul(One a, const double* w) {
  return cmul<fwd>(a, vec::load_dup(w), vec::load_dup(w + 1));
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
  const __m128d v = vec::UnalignedPairs::ld(w);
  return {vec::dup_lo(v), vec::flip(vec::dup_hi(v), fwd ? neg_lo() : neg_hi())};
}
inline One cmul(One a, const Root& w) { return {vec::add(vec::mul(a.v, w.r), vec::mul(vec::swap(a.v), w.i))}; }

#endif
