/* The arithmetic of the fixed-length kernels on 256-bit registers of two
 * complex values: the build's fused or rounded multiply-add (one parameter
 * record decides, see fixed_params.h), the exact rotation by i, and the
 * direction-dependent rotations.  Per-build code: everything lands in the
 * build's namespace. */
#ifndef ZEB_DFT_FIXED_FIXED_ARITH_H
#define ZEB_DFT_FIXED_FIXED_ARITH_H

#include <immintrin.h>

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

template <bool Fused>
struct MulAdd;

// Every product rounded on its own, then the rounded sum.
template <>
struct MulAdd<false> {
  static pd madd(pd a, pd b, pd c) { return add(mul(a, b), c); }   // a b + c
  static pd msub(pd a, pd b, pd c) { return sub(mul(a, b), c); }   // a b - c
  static pd nmadd(pd a, pd b, pd c) { return sub(c, mul(a, b)); }  // c - a b
  // a b - c in the real parts and a b + c in the imaginary ones, and the
  // other way round; negating c is exact.
  static pd maddsub(pd a, pd b, pd c) { return _mm256_addsub_pd(mul(a, b), c); }
  static pd msubadd(pd a, pd b, pd c) { return _mm256_addsub_pd(mul(a, b), vec4::flip(c, dup(-0.0))); }
};

#ifdef __FMA__
template <>
struct MulAdd<true> {
  static pd madd(pd a, pd b, pd c) { return _mm256_fmadd_pd(a, b, c); }
  static pd msub(pd a, pd b, pd c) { return _mm256_fmsub_pd(a, b, c); }
  static pd nmadd(pd a, pd b, pd c) { return _mm256_fnmadd_pd(a, b, c); }
  static pd maddsub(pd a, pd b, pd c) { return _mm256_fmaddsub_pd(a, b, c); }
  static pd msubadd(pd a, pd b, pd c) { return _mm256_fmsubadd_pd(a, b, c); }
};
#endif

using MA = MulAdd<kFixed.fused>;

// i z for both complex values: parts exchanged, then the new real part negated.
inline pd times_i(pd z) { return vec4::flip(vec4::swap(z), vec4::set(-0.0, 0.0, -0.0, 0.0)); }

// -i z, exact.
inline pd times_minus_i(pd z) { return vec4::flip(vec4::swap(z), vec4::set(0.0, -0.0, 0.0, -0.0)); }

// a + sigma i b and a - sigma i b, sigma = +1 forward and -1 backward.
template <bool Fwd>
inline pd plus_si(pd a, pd b) {
  return Fwd ? add(a, times_i(b)) : sub(a, times_i(b));
}
template <bool Fwd>
inline pd minus_si(pd a, pd b) {
  return Fwd ? sub(a, times_i(b)) : add(a, times_i(b));
}

}  // namespace fixed
ZEB_BUILD_NS_END

#endif
