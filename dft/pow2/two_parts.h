/* Two complex values as their two real parts in one 128-bit register and
 * their two imaginary parts in another (vec::parts: split data taken two
 * positions at a time, and the pair-blocked passes), on which the generated
 * butterflies of pow2_butterflies.h run with the vocabulary's operations,
 * and the product by a root.  Included inside a build namespace, after
 * service/build/vec128.h. */
#ifndef ZEB_DFT_POW2_TWO_PARTS_H
#define ZEB_DFT_POW2_TWO_PARTS_H

typedef vec::parts Two;
using vec::add_rot;
using vec::sub_rot;
using vec::times;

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
