/* The per-build vocabulary of 128-bit pairs of doubles: one complex value per
 * register, real part in the low half.  Include it from a per-build source
 * after service/build/build.h; everything lands in the build's namespace, so
 * each build gets its own copy compiled with its own flags.  Only plain
 * rounded operations: no fused multiply-add, no reassociation. */
#ifndef ZEB_SERVICE_BUILD_VEC128_H
#define ZEB_SERVICE_BUILD_VEC128_H

#include <emmintrin.h>
#include <stdint.h>
#ifdef __SSE3__
#include <pmmintrin.h>
#endif

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace vec {

typedef __m128d pd;

inline pd set(double lo, double hi) { return _mm_setr_pd(lo, hi); }
inline pd dup(double x) { return _mm_set1_pd(x); }
inline pd add(pd a, pd b) { return _mm_add_pd(a, b); }
inline pd sub(pd a, pd b) { return _mm_sub_pd(a, b); }
inline pd mul(pd a, pd b) { return _mm_mul_pd(a, b); }
/* (a.im, a.re) */
inline pd swap(pd a) { return _mm_shuffle_pd(a, a, 1); }
inline pd neg(pd a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
/* (*p, *p): the duplicating load where the build has it (SSE3 on), else a
 * broadcast load; the same register either way. */
inline pd load_dup(const double* p) {
#ifdef __SSE3__
  return _mm_loaddup_pd(p);
#else
  return _mm_load1_pd(p);
#endif
}
/* (a.re - b.re, a.im + b.im): the add-subtract where the build has it, else
 * a sum with b's low half negated, which has the same bits. */
inline pd addsub(pd a, pd b) {
#ifdef __SSE3__
  return _mm_addsub_pd(a, b);
#else
  return _mm_add_pd(a, _mm_xor_pd(b, _mm_setr_pd(-0.0, 0.0)));
#endif
}
/* The real and the imaginary half as a double. */
inline double lo(pd a) { return _mm_cvtsd_f64(a); }
inline double hi(pd a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a, a)); }
/* (a.re, a.re) and (a.im, a.im). */
inline pd dup_lo(pd a) { return _mm_unpacklo_pd(a, a); }
inline pd dup_hi(pd a) { return _mm_unpackhi_pd(a, a); }
/* (a.re, b.re) and (a.im, b.im). */
inline pd lows(pd a, pd b) { return _mm_unpacklo_pd(a, b); }
inline pd highs(pd a, pd b) { return _mm_unpackhi_pd(a, b); }
/* (a.re, -a.im), exact. */
inline pd conj(pd a) { return _mm_xor_pd(a, _mm_setr_pd(0.0, -0.0)); }
/* -i a = (a.im, -a.re) and +i a = (-a.im, a.re): exact, no multiplication. */
inline pd mul_mi(pd a) { return _mm_xor_pd(swap(a), _mm_setr_pd(0.0, -0.0)); }
inline pd mul_pi(pd a) { return _mm_xor_pd(swap(a), _mm_setr_pd(-0.0, 0.0)); }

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
ZEB_BUILD_NS_END

#endif
