/* The per-build vocabulary of 128-bit pairs of doubles: one complex value per
 * register, real part in the low half.  Include it from a per-build source
 * after service/build/build.h; everything lands in the build's namespace, so
 * each build gets its own copy compiled with its own flags.  A source
 * compiled once for every class (no ZEB_BUILD_CLASS) gets the baseline copy
 * in namespace zeb_baseline instead.  Plain rounded operations, no
 * reassociation; the fused ones exist only in the FMA build and only under
 * their own names, for the kernels that ask for them. */
#ifndef ZEB_SERVICE_BUILD_VEC128_H
#define ZEB_SERVICE_BUILD_VEC128_H

#include <immintrin.h>
#include <stdint.h>

#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
#else
namespace zeb_baseline {
#endif
namespace vec {

typedef __m128d pd;

inline pd set(double lo, double hi) { return _mm_setr_pd(lo, hi); }
inline pd dup(double x) { return _mm_set1_pd(x); }
inline pd zero() { return _mm_setzero_pd(); }
inline pd add(pd a, pd b) { return _mm_add_pd(a, b); }
inline pd sub(pd a, pd b) { return _mm_sub_pd(a, b); }
inline pd mul(pd a, pd b) { return _mm_mul_pd(a, b); }
/* (a.im, a.re) */
inline pd swap(pd a) { return _mm_shuffle_pd(a, a, 1); }
inline pd neg(pd a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
/* A sign flip: m holds -0.0 in the halves to negate; flip_int does it by
 * the integer exclusive or, for the builds whose records choose it. */
inline pd flip(pd a, pd m) { return _mm_xor_pd(a, m); }
inline pd flip_int(pd a, pd m) { return _mm_castsi128_pd(_mm_xor_si128(_mm_castpd_si128(a), _mm_castpd_si128(m))); }
/* (*p, *p): the duplicating load where the build has it, else a broadcast
 * load; the same register either way.  (a.re - b.re, a.im + b.im): the
 * add-subtract where the build has it, else a sum with b's low half
 * negated, which has the same bits.  kSse3: the build has both
 * instructions, for the kernels whose loops are shaped by their cost. */
#ifdef __SSE3__
constexpr bool kSse3 = true;
inline pd load_dup(const double* p) { return _mm_loaddup_pd(p); }
inline pd addsub(pd a, pd b) { return _mm_addsub_pd(a, b); }
#else
constexpr bool kSse3 = false;
inline pd load_dup(const double* p) { return _mm_load1_pd(p); }
inline pd addsub(pd a, pd b) { return _mm_add_pd(a, _mm_xor_pd(b, _mm_setr_pd(-0.0, 0.0))); }
#endif
/* The real and the imaginary half as a double. */
inline double lo(pd a) { return _mm_cvtsd_f64(a); }
inline double hi(pd a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a, a)); }
/* (a.re, a.re) and (a.im, a.im). */
inline pd dup_lo(pd a) { return _mm_unpacklo_pd(a, a); }
inline pd dup_hi(pd a) { return _mm_unpackhi_pd(a, a); }
/* dup_lo and dup_hi by the integer shuffle, which writes a new register
 * where the unpacks overwrite their source: without the duplicating load
 * one load and two such shuffles take three instructions where two loads
 * and two unpacks take four. */
inline pd copy_lo(pd a) { return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(a), 0x44)); }
inline pd copy_hi(pd a) { return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(a), 0xEE)); }
/* (a.re, b.re) and (a.im, b.im). */
inline pd lows(pd a, pd b) { return _mm_unpacklo_pd(a, b); }
inline pd highs(pd a, pd b) { return _mm_unpackhi_pd(a, b); }
/* (a.im, b.re): the pair that straddles two neighbouring registers. */
inline pd hi_lo(pd a, pd b) { return _mm_shuffle_pd(a, b, 1); }
/* (a.re, -a.im), exact. */
inline pd conj(pd a) { return _mm_xor_pd(a, _mm_setr_pd(0.0, -0.0)); }
/* (a.re, 0 - a.im): unlike conj a zero imaginary part stays +0. */
inline pd conj_sub(pd a) { return _mm_shuffle_pd(a, _mm_sub_pd(_mm_setzero_pd(), a), 2); }
/* -i a = (a.im, -a.re) and +i a = (-a.im, a.re): exact, no multiplication. */
inline pd mul_mi(pd a) { return _mm_xor_pd(swap(a), _mm_setr_pd(0.0, -0.0)); }
inline pd mul_pi(pd a) { return _mm_xor_pd(swap(a), _mm_setr_pd(-0.0, 0.0)); }
/* The multiply-adds a parameter record chooses, mul_add<fused>: the
 * product rounded on its own, then the rounded sum, or the fused
 * instructions below; kFma says whether the build has them (mul_add<true>
 * is left undefined where it has not). */
template <bool Fused>
struct mul_add;
template <>
struct mul_add<false> {
  static pd maddsub(pd a, pd b, pd c) { return addsub(mul(a, b), c); }
  static double madd(double a, double b, double c) { return a * b + c; }
};
#ifdef __FMA__
constexpr bool kFma = true;
/* a b + c, a b - c, c - a b and -(a b) - c, each rounded once. */
inline pd fmadd(pd a, pd b, pd c) { return _mm_fmadd_pd(a, b, c); }
inline pd fmsub(pd a, pd b, pd c) { return _mm_fmsub_pd(a, b, c); }
inline pd fnmadd(pd a, pd b, pd c) { return _mm_fnmadd_pd(a, b, c); }
inline pd fnmsub(pd a, pd b, pd c) { return _mm_fnmsub_pd(a, b, c); }
/* a b - c in the real half and a b + c in the imaginary one, each rounded
 * once. */
inline pd fmaddsub(pd a, pd b, pd c) { return _mm_fmaddsub_pd(a, b, c); }
/* a b + c of the low halves, rounded once. */
inline double fmadd(double a, double b, double c) {
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
}
template <>
struct mul_add<true> {
  static pd maddsub(pd a, pd b, pd c) { return fmaddsub(a, b, c); }
  static double madd(double a, double b, double c) { return fmadd(a, b, c); }
};
#else
constexpr bool kFma = false;
#endif

/* Complex values as registers (cx, parts), for kernels written with + and
 * -, and their products by a scalar. */
#include "service/build/vec_forms.h"
inline cx times(cx a, double c) { return {mul(a.v, dup(c))}; }
inline parts times(parts a, double c) {
  const pd k = dup(c);
  return {mul(a.re, k), mul(a.im, k)};
}
/* rot(b) = -i b forward, +i b backward, and a + rot(b), a - rot(b) in the
 * cx form. */
template <bool fwd>
inline cx rot(cx b) {
  return {fwd ? mul_mi(b.v) : mul_pi(b.v)};
}
template <bool fwd>
inline cx add_rot(cx a, cx b) {
  return a + rot<fwd>(b);
}
template <bool fwd>
inline cx sub_rot(cx a, cx b) {
  return a - rot<fwd>(b);
}

/* a itself, which the compiler can no longer fold into its users as a
 * memory operand: a value read by two operations is then loaded once. */
inline pd in_register(pd a) {
  __asm__("" : "+x"(a));
  return a;
}

/* How complex values move between memory and registers.  The three give the
 * same register contents; they differ only in the instructions. */
struct AlignedPairs {  // both addresses multiples of 16
  static pd ld(const double* p) { return _mm_load_pd(p); }
  static void st(double* p, pd v) { _mm_store_pd(p, v); }
};
struct HalfPairs {  // any double address: two 8-byte moves per value
  static pd ld(const double* p) { return _mm_loadh_pd(_mm_load_sd(p), p + 1); }
  static void st(double* p, pd v) {
    _mm_storel_pd(p, v);
    _mm_storeh_pd(p + 1, v);
  }
};
struct UnalignedPairs {  // any double address: one unaligned 16-byte move
  static pd ld(const double* p) { return _mm_loadu_pd(p); }
  static void st(double* p, pd v) { _mm_storeu_pd(p, v); }
};

/* Two neighbouring doubles: ld and st at a 16-byte boundary, ldu and stu
 * at any address (UnalignedPairs' moves); stream stores past the caches
 * (16-byte aligned). */
inline pd ld(const double* p) { return _mm_load_pd(p); }
inline pd ldu(const double* p) { return _mm_loadu_pd(p); }
inline void st(double* p, pd v) { _mm_store_pd(p, v); }
inline void stu(double* p, pd v) { _mm_storeu_pd(p, v); }
inline void stream(double* p, pd v) { _mm_stream_pd(p, v); }

/* (*p, 0), and (a.re, *p). */
inline pd load_lo(const double* p) { return _mm_load_sd(p); }
inline pd load_hi(pd a, const double* p) { return _mm_loadh_pd(a, p); }

/* The pair (re[j], im[j]) of split arrays, and back. */
inline pd gather(const double* re, const double* im) { return _mm_loadh_pd(_mm_load_sd(re), im); }
inline void scatter(double* re, double* im, pd v) {
  _mm_storel_pd(re, v);
  _mm_storeh_pd(im, v);
}

inline bool aligned16(const void* a, const void* b) {
  return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & 15) == 0;
}

}  // namespace vec
#ifdef ZEB_BUILD_CLASS
ZEB_BUILD_NS_END
#else
}  // namespace zeb_baseline
#endif

#endif
