/* The per-build vocabulary of four doubles as one value, two complex values
 * (re, im of the low value, then of the high one): one 256-bit register in
 * the AVX builds, two 128-bit registers in the SSE builds, so that a kernel
 * written once on it computes every double by the same operations in every
 * build.  Like vec128.h everything lands in the build's namespace.  Plain
 * rounded operations only: no fused multiply-add.  The 256-bit registers
 * and their instructions exist only in the AVX builds, hence the two forms
 * below; the shuffles of whole registers (join, mirror) and the 32-byte
 * moves exist only there. */
#ifndef ZEB_SERVICE_BUILD_VEC256_H
#define ZEB_SERVICE_BUILD_VEC256_H

#include <immintrin.h>
#include <stdint.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace vec4 {

#ifdef __AVX__
typedef __m256d pd;

inline pd set(double a, double b, double c, double d) { return _mm256_setr_pd(a, b, c, d); }
inline pd dup(double x) { return _mm256_set1_pd(x); }
inline pd add(pd a, pd b) { return _mm256_add_pd(a, b); }
inline pd sub(pd a, pd b) { return _mm256_sub_pd(a, b); }
inline pd mul(pd a, pd b) { return _mm256_mul_pd(a, b); }
/* (re, im) exchanged within each complex value. */
inline pd swap(pd a) { return _mm256_permute_pd(a, 0x5); }
/* Sign flips: m holds -0.0 in the lanes to negate. */
inline pd flip(pd a, pd m) { return _mm256_xor_pd(a, m); }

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

inline bool aligned32(const void* a, const void* b) {
  return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & 31) == 0;
}
#else
struct pd {
  __m128d lo, hi;
};

inline pd set(double a, double b, double c, double d) { return {_mm_setr_pd(a, b), _mm_setr_pd(c, d)}; }
inline pd dup(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
inline pd add(pd a, pd b) { return {_mm_add_pd(a.lo, b.lo), _mm_add_pd(a.hi, b.hi)}; }
inline pd sub(pd a, pd b) { return {_mm_sub_pd(a.lo, b.lo), _mm_sub_pd(a.hi, b.hi)}; }
inline pd mul(pd a, pd b) { return {_mm_mul_pd(a.lo, b.lo), _mm_mul_pd(a.hi, b.hi)}; }
inline pd swap(pd a) { return {_mm_shuffle_pd(a.lo, a.lo, 1), _mm_shuffle_pd(a.hi, a.hi, 1)}; }
inline pd flip(pd a, pd m) { return {_mm_xor_pd(a.lo, m.lo), _mm_xor_pd(a.hi, m.hi)}; }
inline pd ld(const double* p) { return {_mm_load_pd(p), _mm_load_pd(p + 2)}; }
inline pd ldu(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
inline void st(double* p, pd a) {
  _mm_store_pd(p, a.lo);
  _mm_store_pd(p + 2, a.hi);
}
inline void stu(double* p, pd a) {
  _mm_storeu_pd(p, a.lo);
  _mm_storeu_pd(p + 2, a.hi);
}
inline void stream(double* p, pd a) {
  _mm_stream_pd(p, a.lo);
  _mm_stream_pd(p + 2, a.hi);
}
inline pd lows(pd a, pd b) { return {a.lo, b.lo}; }
inline pd highs(pd a, pd b) { return {a.hi, b.hi}; }
inline pd evens(pd a, pd b) { return {_mm_unpacklo_pd(a.lo, b.lo), _mm_unpacklo_pd(a.hi, b.hi)}; }
inline pd odds(pd a, pd b) { return {_mm_unpackhi_pd(a.lo, b.lo), _mm_unpackhi_pd(a.hi, b.hi)}; }
inline __m128d lo_half(pd a) { return a.lo; }
inline __m128d hi_half(pd a) { return a.hi; }
inline pd join(__m128d lo, __m128d hi) { return {lo, hi}; }
inline pd blend_low(pd a, pd b) { return {b.lo, a.hi}; }
inline pd highs_permuted(pd a, pd b) { return {a.hi, b.hi}; }
inline pd in_register(pd a) {
  __asm__("" : "+x"(a.lo), "+x"(a.hi));
  return a;
}
#endif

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
