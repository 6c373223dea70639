/* The per-build vocabulary of four doubles as one value, two complex values
 * (re, im of the low value, then of the high one): one 256-bit register in
 * the AVX builds, two 128-bit registers in the SSE builds, with the same
 * operations in both, each giving every lane the same value, so that a
 * kernel written once on it computes every double by the same operations in
 * every build.  kWide says which form a build has, for the kernels whose
 * loops differ by width (if constexpr); the 256-bit registers and their
 * instructions exist only in the AVX builds, so no SSE build holds an AVX
 * instruction.  Like vec128.h everything lands in the build's namespace.
 * Plain rounded operations, and the fused ones only in the FMA build under
 * their own names, for the kernels that ask for them. */
#ifndef ZEB_SERVICE_BUILD_VEC256_H
#define ZEB_SERVICE_BUILD_VEC256_H

#include <immintrin.h>
#include <stdint.h>

#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace vec4 {

#ifdef __AVX__
typedef __m256d pd;
constexpr bool kWide = true;
/* The vocabulary of the build's widest register of doubles. */
namespace widest = ZEB_BUILD_NS::vec4;

inline pd set(double a, double b, double c, double d) { return _mm256_setr_pd(a, b, c, d); }
inline pd dup(double x) { return _mm256_set1_pd(x); }
inline pd zero() { return _mm256_setzero_pd(); }
inline pd add(pd a, pd b) { return _mm256_add_pd(a, b); }
inline pd sub(pd a, pd b) { return _mm256_sub_pd(a, b); }
inline pd mul(pd a, pd b) { return _mm256_mul_pd(a, b); }
/* (a.re - b.re, a.im + b.im) for each complex value. */
inline pd addsub(pd a, pd b) { return _mm256_addsub_pd(a, b); }
/* (re, im) exchanged within each complex value. */
inline pd swap(pd a) { return _mm256_permute_pd(a, 0x5); }
/* Sign flips: m holds -0.0 in the lanes to negate. */
inline pd flip(pd a, pd m) { return _mm256_xor_pd(a, m); }
/* (re, re) and (im, im) of each complex value. */
inline pd dup_lo(pd a) { return _mm256_movedup_pd(a); }
inline pd dup_hi(pd a) { return _mm256_permute_pd(a, 0xF); }
/* (re, 0 - im) of each complex value: unlike a sign flip a zero imaginary
 * part stays +0. */
inline pd conj_sub(pd a) { return _mm256_shuffle_pd(a, _mm256_sub_pd(_mm256_setzero_pd(), a), 0xA); }

/* Four neighbouring doubles: ld and st at a 32-byte boundary, ldu and stu
 * at any address; stream stores past the caches (32-byte aligned). */
inline pd ld(const double* p) { return _mm256_load_pd(p); }
inline pd ldu(const double* p) { return _mm256_loadu_pd(p); }
inline void st(double* p, pd v) { _mm256_store_pd(p, v); }
inline void stu(double* p, pd v) { _mm256_storeu_pd(p, v); }
inline void stream(double* p, pd v) { _mm256_stream_pd(p, v); }

/* (low halves of a and b), (high halves of a and b); a half is two doubles.
 * Made of half inserts and extracts: on processors that split 256-bit
 * operations a 128-bit lane permute is eight micro-operations issued once
 * every three cycles, which the inserts and extracts avoid. */
inline pd lows(pd a, pd b) { return _mm256_insertf128_pd(a, _mm256_castpd256_pd128(b), 1); }
inline pd highs(pd a, pd b) { return _mm256_insertf128_pd(b, _mm256_extractf128_pd(a, 1), 0); }
/* (a0, b0, a2, b2) and (a1, b1, a3, b3). */
inline pd evens(pd a, pd b) { return _mm256_unpacklo_pd(a, b); }
inline pd odds(pd a, pd b) { return _mm256_unpackhi_pd(a, b); }
/* The two halves of a value, and a value from two halves. */
inline __m128d lo_half(pd a) { return _mm256_castpd256_pd128(a); }
inline __m128d hi_half(pd a) { return _mm256_extractf128_pd(a, 1); }
inline pd join(__m128d lo, __m128d hi) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1); }
/* The low half of b with the high half of a. */
inline pd blend_low(pd a, pd b) { return _mm256_blend_pd(a, b, 0x3); }
/* highs(a, b) as one 128-bit lane permute: on processors with whole 256-bit
 * units one exchange of halves, where two stores of high halves take two;
 * on those that split
 * 256-bit operations it is the slow permute highs avoids. */
inline pd highs_permuted(pd a, pd b) { return _mm256_permute2f128_pd(a, b, 0x31); }
inline pd lows_permuted(pd a, pd b) { return _mm256_permute2f128_pd(a, b, 0x20); }
/* (a2, a3, a0, a1) and (a3, a2, a1, a0), by the same permute. */
inline pd swap_halves(pd a) { return _mm256_permute2f128_pd(a, a, 1); }
inline pd reverse(pd a) { return _mm256_permute_pd(swap_halves(a), 0x5); }
/* (p[0], p[0], p[1], p[1]): one broadcast load, one in-lane permute. */
inline pd load_dup_each(const double* p) {
  return _mm256_permute_pd(_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(p)), 0xC);
}
/* a itself, which the compiler can no longer fold into its users as a
 * memory operand: a value read by two operations is then loaded once. */
inline pd in_register(pd a) {
  __asm__("" : "+x"(a));
  return a;
}

/* (half HA of a, half HB of b); 0 is the low complex value, 1 the high one.
 * Built from blends, inserts and extracts, for the reason lows() gives. */
template <int HA, int HB>
inline pd join(pd a, pd b) {
  if (HA == 0 && HB == 1) return _mm256_blend_pd(a, b, 0xC);
  if (HA == 0) return lows(a, b);
  if (HB == 1) return highs(a, b);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm256_extractf128_pd(a, 1)), _mm256_castpd256_pd128(b), 1);
}

/* (b0, a3, a2, a1): four values of a sequence read backwards. */
inline pd mirror(pd a, pd b) {
  return _mm256_shuffle_pd(join<0, 1>(b, a), join<1, 0>(a, a), 0xA);
}

/* Two neighbouring complex values to and from memory. */
struct AlignedQuads {  // both addresses multiples of 32
  static pd ld(const double* p) { return _mm256_load_pd(p); }
  static void st(double* p, pd v) { _mm256_store_pd(p, v); }
};
struct HalfQuads {  // any double address: 16-byte halves joined and split
  static pd ld(const double* p) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2), 1);
  }
  static void st(double* p, pd v) {
    _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
    _mm_storeu_pd(p + 2, _mm256_extractf128_pd(v, 1));
  }
};

#else
struct pd {
  __m128d lo, hi;
};
constexpr bool kWide = false;
namespace widest = ZEB_BUILD_NS::vec;

/* The same operations on two 128-bit registers, each giving every lane the
 * value the 256-bit form gives it; built from vec128.h's operations, so a
 * build without SSE3 gets the same bits by its own instructions. */
inline pd set(double a, double b, double c, double d) { return {vec::set(a, b), vec::set(c, d)}; }
inline pd dup(double x) { return {vec::dup(x), vec::dup(x)}; }
inline pd zero() { return {vec::zero(), vec::zero()}; }
inline pd add(pd a, pd b) { return {vec::add(a.lo, b.lo), vec::add(a.hi, b.hi)}; }
inline pd sub(pd a, pd b) { return {vec::sub(a.lo, b.lo), vec::sub(a.hi, b.hi)}; }
inline pd mul(pd a, pd b) { return {vec::mul(a.lo, b.lo), vec::mul(a.hi, b.hi)}; }
inline pd addsub(pd a, pd b) { return {vec::addsub(a.lo, b.lo), vec::addsub(a.hi, b.hi)}; }
inline pd swap(pd a) { return {vec::swap(a.lo), vec::swap(a.hi)}; }
inline pd flip(pd a, pd m) { return {vec::flip(a.lo, m.lo), vec::flip(a.hi, m.hi)}; }
inline pd dup_lo(pd a) { return {vec::dup_lo(a.lo), vec::dup_lo(a.hi)}; }
inline pd dup_hi(pd a) { return {vec::dup_hi(a.lo), vec::dup_hi(a.hi)}; }
inline pd conj_sub(pd a) { return {vec::conj_sub(a.lo), vec::conj_sub(a.hi)}; }

inline pd ld(const double* p) { return {vec::ld(p), vec::ld(p + 2)}; }
inline pd ldu(const double* p) { return {vec::ldu(p), vec::ldu(p + 2)}; }
inline void st(double* p, pd a) {
  vec::st(p, a.lo);
  vec::st(p + 2, a.hi);
}
inline void stu(double* p, pd a) {
  vec::stu(p, a.lo);
  vec::stu(p + 2, a.hi);
}
inline void stream(double* p, pd a) {
  vec::stream(p, a.lo);
  vec::stream(p + 2, a.hi);
}

inline pd lows(pd a, pd b) { return {a.lo, b.lo}; }
inline pd highs(pd a, pd b) { return {a.hi, b.hi}; }
inline pd evens(pd a, pd b) { return {vec::lows(a.lo, b.lo), vec::lows(a.hi, b.hi)}; }
inline pd odds(pd a, pd b) { return {vec::highs(a.lo, b.lo), vec::highs(a.hi, b.hi)}; }
inline __m128d lo_half(pd a) { return a.lo; }
inline __m128d hi_half(pd a) { return a.hi; }
inline pd join(__m128d lo, __m128d hi) { return {lo, hi}; }
inline pd blend_low(pd a, pd b) { return {b.lo, a.hi}; }
inline pd highs_permuted(pd a, pd b) { return {a.hi, b.hi}; }
inline pd lows_permuted(pd a, pd b) { return {a.lo, b.lo}; }
inline pd swap_halves(pd a) { return {a.hi, a.lo}; }
inline pd reverse(pd a) { return {vec::swap(a.hi), vec::swap(a.lo)}; }
inline pd load_dup_each(const double* p) { return {vec::load_dup(p), vec::load_dup(p + 1)}; }
inline pd in_register(pd a) {
  __asm__("" : "+x"(a.lo), "+x"(a.hi));
  return a;
}

template <int HA, int HB>
inline pd join(pd a, pd b) {
  return {HA ? a.hi : a.lo, HB ? b.hi : b.lo};
}

/* (b0, a3) and (a2, a1): a low double with another register's high one. */
inline pd mirror(pd a, pd b) { return {_mm_move_sd(a.hi, b.lo), _mm_move_sd(a.lo, a.hi)}; }

struct AlignedQuads {
  static pd ld(const double* p) { return vec4::ld(p); }
  static void st(double* p, pd v) { vec4::st(p, v); }
};
struct HalfQuads {
  static pd ld(const double* p) { return vec4::ldu(p); }
  static void st(double* p, pd v) { vec4::stu(p, v); }
};
#endif

/* Both addresses on 32-byte boundaries (AlignedQuads' moves). */
inline bool aligned32(const void* a, const void* b) {
  return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & 31) == 0;
}

/* The multiply-adds a parameter record chooses, mul_add<fused>: every
 * product rounded on its own, then the rounded sum (c negated exactly where
 * the lanes ask), or the fused instructions below, which only the FMA build
 * has: elsewhere mul_add<true> is left undefined. */
template <bool Fused>
struct mul_add;
template <>
struct mul_add<false> {
  static pd madd(pd a, pd b, pd c) { return add(mul(a, b), c); }   // a b + c
  static pd msub(pd a, pd b, pd c) { return sub(mul(a, b), c); }   // a b - c
  static pd nmadd(pd a, pd b, pd c) { return sub(c, mul(a, b)); }  // c - a b
  static pd maddsub(pd a, pd b, pd c) { return addsub(mul(a, b), c); }
  static pd msubadd(pd a, pd b, pd c) { return addsub(mul(a, b), flip(c, dup(-0.0))); }
};

/* a b + c, a b - c, c - a b, -a b - c, a b -/+ c (real lanes subtract) and
 * a b +/- c (real lanes add), each rounded once.  Without FMA the names are
 * deleted, so that a text every build compiles may name them where only
 * the FMA build's code calls them. */
#ifdef __FMA__
inline pd fmadd(pd a, pd b, pd c) { return _mm256_fmadd_pd(a, b, c); }
inline pd fmsub(pd a, pd b, pd c) { return _mm256_fmsub_pd(a, b, c); }
inline pd fnmadd(pd a, pd b, pd c) { return _mm256_fnmadd_pd(a, b, c); }
inline pd fnmsub(pd a, pd b, pd c) { return _mm256_fnmsub_pd(a, b, c); }
inline pd fmaddsub(pd a, pd b, pd c) { return _mm256_fmaddsub_pd(a, b, c); }
inline pd fmsubadd(pd a, pd b, pd c) { return _mm256_fmsubadd_pd(a, b, c); }
template <>
struct mul_add<true> {
  static pd madd(pd a, pd b, pd c) { return fmadd(a, b, c); }
  static pd msub(pd a, pd b, pd c) { return fmsub(a, b, c); }
  static pd nmadd(pd a, pd b, pd c) { return fnmadd(a, b, c); }
  static pd maddsub(pd a, pd b, pd c) { return fmaddsub(a, b, c); }
  static pd msubadd(pd a, pd b, pd c) { return fmsubadd(a, b, c); }
};
#else
pd fmadd(pd, pd, pd) = delete;
pd fmsub(pd, pd, pd) = delete;
pd fnmadd(pd, pd, pd) = delete;
pd fnmsub(pd, pd, pd) = delete;
pd fmaddsub(pd, pd, pd) = delete;
pd fmsubadd(pd, pd, pd) = delete;
#endif

/* -i a = (a.im, -a.re) and +i a = (-a.im, a.re) for each complex value:
 * exact, no multiplication. */
inline pd mul_mi(pd a) { return flip(swap(a), set(0.0, -0.0, 0.0, -0.0)); }
inline pd mul_pi(pd a) { return flip(swap(a), set(-0.0, 0.0, -0.0, 0.0)); }

/* Complex values as registers (cx, parts), for kernels written with + and
 * -, and their products by a factor. */
#include "service/build/vec_forms.h"
inline cx times(cx a, pd c) { return {mul(a.v, c)}; }
inline parts times(parts a, pd c) { return {mul(a.re, c), mul(a.im, c)}; }
/* rot(b) = -i b forward, +i b backward, and a + rot(b), a - rot(b) in the
 * cx form: an exchange of real and imaginary parts and a sign flip, -i b
 * in the sums of both directions.  +i b flips the real lanes of swap(b) in
 * one step (mul_pi): made as -(-i b), the two flips stayed two dependent
 * operations in the compiled code. */
template <bool fwd>
inline cx rot(cx b) {
  return {fwd ? mul_mi(b.v) : mul_pi(b.v)};
}
template <bool fwd>
inline cx add_rot(cx a, cx b) {
  return fwd ? cx{add(a.v, mul_mi(b.v))} : cx{sub(a.v, mul_mi(b.v))};
}
template <bool fwd>
inline cx sub_rot(cx a, cx b) {
  return fwd ? cx{sub(a.v, mul_mi(b.v))} : cx{add(a.v, mul_mi(b.v))};
}

/* lows(a, b) and highs(a, b) of the 8 doubles at p (a the first four, b the
 * next), loaded as halves; and lows(a, b) or highs(a, b) stored at p as
 * halves: no exchange of halves in registers. */
inline pd ldu_lows(const double* p) { return join(_mm_loadu_pd(p), _mm_loadu_pd(p + 4)); }
inline pd ldu_highs(const double* p) { return join(_mm_loadu_pd(p + 2), _mm_loadu_pd(p + 6)); }
inline void stu_lows(double* p, pd a, pd b) {
  _mm_storeu_pd(p, lo_half(a));
  _mm_storeu_pd(p + 2, lo_half(b));
}
inline void stu_highs(double* p, pd a, pd b) {
  _mm_storeu_pd(p, hi_half(a));
  _mm_storeu_pd(p + 2, hi_half(b));
}

/* Split parts and interleaved pairs: (re p, im p, re p+1, im p+1) from the
 * pairs (re p, re p+1) and (im p, im p+1), and back. */
inline pd pair_of(const double* re, const double* im) {
  const __m128d r = _mm_loadu_pd(re), i = _mm_loadu_pd(im);
  return join(_mm_unpacklo_pd(r, i), _mm_unpackhi_pd(r, i));
}
inline void unpair(double* re, double* im, pd a) {
  _mm_storeu_pd(re, _mm_unpacklo_pd(lo_half(a), hi_half(a)));
  _mm_storeu_pd(im, _mm_unpackhi_pd(lo_half(a), hi_half(a)));
}

/* 4 x 4 transposition: lane l of output i is lane i of input l. */
inline void transpose(pd a, pd b, pd c, pd d, pd& r0, pd& r1, pd& r2, pd& r3) {
  const pd t0 = evens(a, b), t1 = odds(a, b), t2 = evens(c, d), t3 = odds(c, d);
  r0 = lows(t0, t2);
  r1 = lows(t1, t3);
  r2 = highs(t0, t2);
  r3 = highs(t1, t3);
}

}  // namespace vec4
ZEB_BUILD_NS_END

#endif
