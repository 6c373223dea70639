/* Two complex values as their two real parts in one 128-bit register and
 * their two imaginary parts in another (split data taken two positions at
 * a time, and the pair-blocked passes), with the operations the generated
 * butterflies of pow2_butterflies.h are written in and the product by a
 * root.  Included inside a build namespace, after service/build/vec128.h. */
#ifndef ZEB_DFT_POW2_TWO_PARTS_H
#define ZEB_DFT_POW2_TWO_PARTS_H

struct Two {
  __m128d re, im;
};

inline Two operator+(Two a, Two b) { return {vec::add(a.re, b.re), vec::add(a.im, b.im)}; }
inline Two operator-(Two a, Two b) { return {vec::sub(a.re, b.re), vec::sub(a.im, b.im)}; }
/* a + r b and a - r b for the quarter turn r = -i forward, +i backward:
 * folded into the additions (x + (-y) and x - y have the same bits). */
template <bool fwd>
inline Two add_rot(Two a, Two b) {
  if (fwd) return {vec::add(a.re, b.im), vec::sub(a.im, b.re)};
  return {vec::sub(a.re, b.im), vec::add(a.im, b.re)};
}
template <bool fwd>
inline Two sub_rot(Two a, Two b) {
  if (fwd) return {vec::sub(a.re, b.im), vec::add(a.im, b.re)};
  return {vec::add(a.re, b.im), vec::sub(a.im, b.re)};
}
inline Two times(Two a, double c) {
  const __m128d k = vec::dup(c);
  return {vec::mul(a.re, k), vec::mul(a.im, k)};
}
/* a times the root (wr, wi) lane by lane forward, times its conjugate
 * backward: (ar wr - ai wi, ai wr + ar wi) and (ar wr + ai wi, ai wr - ar wi). */
template <bool fwd>
inline Two cmul(Two a, __m128d wr, __m128d wi) {
  const __m128d rr = vec::mul(a.re, wr), ii = vec::mul(a.im, wi), ir = vec::mul(a.im, wr), ri = vec::mul(a.re, wi);
  if (fwd) return {vec::sub(rr, ii), vec::add(ir, ri)};
  return {vec::add(rr, ii), vec::sub(ir, ri)};
}

#include "dft/pow2/pow2_butterflies.h"

#endif
