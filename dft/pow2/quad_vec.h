/* Four doubles as one value for the quad-split transforms: a 256-bit
 * register in the AVX build, two 128-bit registers in the SSE builds, so
 * the passes and codelets are written once and every build computes each
 * double by the same operations.  Plain rounded arithmetic, no fused
 * multiply-add.  Included inside a build namespace. */
#ifndef ZEB_DFT_POW2_QUAD_VEC_H
#define ZEB_DFT_POW2_QUAD_VEC_H

#include <immintrin.h>

namespace q4 {

#ifdef __AVX__
typedef __m256d v;
inline v add(v a, v b) { return _mm256_add_pd(a, b); }
inline v sub(v a, v b) { return _mm256_sub_pd(a, b); }
inline v mul(v a, v b) { return _mm256_mul_pd(a, b); }
inline v flip(v a, v m) { return _mm256_xor_pd(a, m); }
inline v dup(double x) { return _mm256_set1_pd(x); }
inline v setr(double a, double b, double c, double d) { return _mm256_setr_pd(a, b, c, d); }
inline v ld(const double* p) { return _mm256_load_pd(p); }  // 32-byte aligned
inline v ldu(const double* p) { return _mm256_loadu_pd(p); }
inline void st(double* p, v a) { _mm256_store_pd(p, a); }
inline void stu(double* p, v a) { _mm256_storeu_pd(p, a); }
inline void stream(double* p, v a) { _mm256_stream_pd(p, a); }  // 32-byte aligned, past the caches
/* (re, im) of each complex value exchanged. */
inline v swap(v a) { return _mm256_permute_pd(a, 0x5); }
/* (low halves of a and b), (high halves of a and b); a half is two doubles.
 * Made of half inserts and extracts: on processors that split 256-bit
 * operations a 128-bit lane permute is eight micro-operations issued once
 * every three cycles, and without it the 64-point codelet runs 10% and the
 * 1024-point one-call transform 4% faster there. */
inline v lows(v a, v b) { return _mm256_insertf128_pd(a, _mm256_castpd256_pd128(b), 1); }
inline v highs(v a, v b) { return _mm256_insertf128_pd(b, _mm256_extractf128_pd(a, 1), 0); }
/* (a0, b0, a2, b2) and (a1, b1, a3, b3). */
inline v evens(v a, v b) { return _mm256_unpacklo_pd(a, b); }
inline v odds(v a, v b) { return _mm256_unpackhi_pd(a, b); }
/* The two halves of a value, and a value from two halves. */
inline __m128d lo_half(v a) { return _mm256_castpd256_pd128(a); }
inline __m128d hi_half(v a) { return _mm256_extractf128_pd(a, 1); }
inline v join(__m128d lo, __m128d hi) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1); }
/* The low half of b with the high half of a. */
inline v blend_low(v a, v b) { return _mm256_blend_pd(a, b, 0x3); }
/* highs(a, b) as one 128-bit lane permute: on processors with whole 256-bit
 * units one exchange of halves, where two stores of high halves take two
 * (the one-call transforms 2% faster at 1024 points); on those that split
 * 256-bit operations it is the slow permute highs avoids. */
inline v highs_permuted(v a, v b) { return _mm256_permute2f128_pd(a, b, 0x31); }
/* a itself, which the compiler can no longer fold into its users as a
 * memory operand: a value read by two operations is then loaded once. */
inline v in_register(v a) {
  __asm__("" : "+x"(a));
  return a;
}
#else
struct v {
  __m128d lo, hi;
};
inline v add(v a, v b) { return {_mm_add_pd(a.lo, b.lo), _mm_add_pd(a.hi, b.hi)}; }
inline v sub(v a, v b) { return {_mm_sub_pd(a.lo, b.lo), _mm_sub_pd(a.hi, b.hi)}; }
inline v mul(v a, v b) { return {_mm_mul_pd(a.lo, b.lo), _mm_mul_pd(a.hi, b.hi)}; }
inline v flip(v a, v m) { return {_mm_xor_pd(a.lo, m.lo), _mm_xor_pd(a.hi, m.hi)}; }
inline v dup(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
inline v setr(double a, double b, double c, double d) { return {_mm_setr_pd(a, b), _mm_setr_pd(c, d)}; }
inline v ld(const double* p) { return {_mm_load_pd(p), _mm_load_pd(p + 2)}; }
inline v ldu(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
inline void st(double* p, v a) {
  _mm_store_pd(p, a.lo);
  _mm_store_pd(p + 2, a.hi);
}
inline void stu(double* p, v a) {
  _mm_storeu_pd(p, a.lo);
  _mm_storeu_pd(p + 2, a.hi);
}
inline void stream(double* p, v a) {
  _mm_stream_pd(p, a.lo);
  _mm_stream_pd(p + 2, a.hi);
}
inline v swap(v a) { return {_mm_shuffle_pd(a.lo, a.lo, 1), _mm_shuffle_pd(a.hi, a.hi, 1)}; }
inline v lows(v a, v b) { return {a.lo, b.lo}; }
inline v highs(v a, v b) { return {a.hi, b.hi}; }
inline v evens(v a, v b) { return {_mm_unpacklo_pd(a.lo, b.lo), _mm_unpacklo_pd(a.hi, b.hi)}; }
inline v odds(v a, v b) { return {_mm_unpackhi_pd(a.lo, b.lo), _mm_unpackhi_pd(a.hi, b.hi)}; }
inline __m128d lo_half(v a) { return a.lo; }
inline __m128d hi_half(v a) { return a.hi; }
inline v join(__m128d lo, __m128d hi) { return {lo, hi}; }
inline v blend_low(v a, v b) { return {b.lo, a.hi}; }
inline v highs_permuted(v a, v b) { return {a.hi, b.hi}; }
inline v in_register(v a) {
  __asm__("" : "+x"(a.lo), "+x"(a.hi));
  return a;
}
#endif

/* lows(a, b) and highs(a, b) of the 8 doubles at p (a the first four, b the
 * next), loaded as halves; and lows(a, b) or highs(a, b) stored at p as
 * halves: no exchange of halves in registers. */
inline v ldu_lows(const double* p) { return join(_mm_loadu_pd(p), _mm_loadu_pd(p + 4)); }
inline v ldu_highs(const double* p) { return join(_mm_loadu_pd(p + 2), _mm_loadu_pd(p + 6)); }
inline void stu_lows(double* p, v a, v b) {
  _mm_storeu_pd(p, lo_half(a));
  _mm_storeu_pd(p + 2, lo_half(b));
}
inline void stu_highs(double* p, v a, v b) {
  _mm_storeu_pd(p, hi_half(a));
  _mm_storeu_pd(p + 2, hi_half(b));
}

/* Split parts and interleaved pairs: (re p, im p, re p+1, im p+1) from the
 * pairs (re p, re p+1) and (im p, im p+1), and back. */
inline v pair_of(const double* re, const double* im) {
  const __m128d r = _mm_loadu_pd(re), i = _mm_loadu_pd(im);
  return join(_mm_unpacklo_pd(r, i), _mm_unpackhi_pd(r, i));
}
inline void unpair(double* re, double* im, v a) {
  _mm_storeu_pd(re, _mm_unpacklo_pd(lo_half(a), hi_half(a)));
  _mm_storeu_pd(im, _mm_unpackhi_pd(lo_half(a), hi_half(a)));
}

/* 4 x 4 transposition: lane l of output i is lane i of input l. */
inline void transpose(v a, v b, v c, v d, v& r0, v& r1, v& r2, v& r3) {
  const v t0 = evens(a, b), t1 = odds(a, b), t2 = evens(c, d), t3 = odds(c, d);
  r0 = lows(t0, t2);
  r1 = lows(t1, t3);
  r2 = highs(t0, t2);
  r3 = highs(t1, t3);
}

}  // namespace q4

#endif
