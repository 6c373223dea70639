/* The arithmetic of the fixed-length kernels on 256-bit registers of two
 * complex values: the build's fused or rounded multiply-add (one parameter
 * record decides, see fixed_params.h), the exact rotation by i, and the
 * direction-dependent rotations.  Per-build code: everything lands in the
 * build's namespace. */
#ifndef ZEB_DFT_FIXED_FIXED_ARITH_H
#define ZEB_DFT_FIXED_FIXED_ARITH_H

#include "dft/fixed/fixed_params.h"
#include "service/build/build.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace fixed {

using vec4::add;
using vec4::dup;
using vec4::mul;
using vec4::pd;
using vec4::sub;

constexpr zeb_fixed_params kFixed = ZEB_SFX(zeb_fixed_params);

// The fused or the rounded multiply-adds (vec4::mul_add), as the record says.
using MA = vec4::mul_add<kFixed.fused>;

// i z and -i z for both complex values, exact.
inline pd times_i(pd z) { return vec4::mul_pi(z); }
inline pd times_minus_i(pd z) { return vec4::mul_mi(z); }

// a + i b and a - i b from b with its parts exchanged (sb): (a.re - b.im,
// a.im + b.re) is addsub's own pattern, and the opposite one is the fused
// build's a * 1 +/- sb, exact like the sum, which also runs on the
// multiplier rather than the adder.  Either way each result is the one
// rounded sum or difference of a and i b, so every build's bits stay those
// of the plain a + i b.
inline pd add_i(pd a, pd sb) { return vec4::addsub(a, sb); }
inline pd sub_i(pd a, pd sb) {
  if constexpr (kFixed.fused) return MA::msubadd(a, dup(1.0), sb);
  return sub(a, vec4::flip(sb, vec4::set(-0.0, 0.0, -0.0, 0.0)));
}

// a + b and a - b with the same bits as the plain sum and difference: the
// fused build forms them as a * 1 +/- b on the multiplier, which the
// butterflies use where the adder carries most of the work.
inline pd add_m(pd a, pd b) {
  if constexpr (kFixed.fused) return MA::madd(a, dup(1.0), b);
  return add(a, b);
}
inline pd sub_m(pd a, pd b) {
  if constexpr (kFixed.fused) return MA::msub(a, dup(1.0), b);
  return sub(a, b);
}

// vec4::in_register(z) keeps a value that feeds both its exchange and a
// product in one register: read from memory by each, it would cost the
// kernels load slots, which they run short of long before arithmetic.
using vec4::in_register;

// a + sigma i b and a - sigma i b, sigma = +1 forward and -1 backward.  The
// fused build's a - i b overwrites a, so it is made after a + i b in either
// direction: made first, it would find a still needed, and the compiler
// would copy a into a spare register each time.
template <bool Fwd>
inline void plus_minus_si(pd a, pd b, pd* plus, pd* minus) {
  const pd sb = vec4::swap(b);
  pd& first = Fwd ? *plus : *minus;
  pd& second = Fwd ? *minus : *plus;
  first = add_i(a, sb);
  second = sub_i(a, sb);
}

}  // namespace fixed
ZEB_BUILD_NS_END

#endif
