/* The per-build vocabulary of 256-bit registers of four doubles, holding two
 * complex values (re, im of the low value, then of the high one).  Only for
 * sources compiled with AVX; like vec128.h everything lands in the build's
 * namespace.  Plain rounded operations only: no fused multiply-add. */
#ifndef ZEB_SERVICE_BUILD_VEC256_H
#define ZEB_SERVICE_BUILD_VEC256_H

#include "service/build/build.h"

#ifdef __AVX__
#include <immintrin.h>
#include <stdint.h>

ZEB_BUILD_NS_BEGIN
namespace vec4 {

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
/* (half HA of a, half HB of b); 0 is the low complex value, 1 the high one.
 * Built from blends, inserts and extracts: a lane permute is eight
 * micro-operations on cores that split 256-bit operations into halves. */
template <int HA, int HB>
inline pd join(pd a, pd b) {
  if (HA == 0 && HB == 1) return _mm256_blend_pd(a, b, 0xC);
  if (HA == 0) return _mm256_insertf128_pd(a, _mm256_castpd256_pd128(b), 1);
  if (HB == 1) return _mm256_insertf128_pd(b, _mm256_extractf128_pd(a, 1), 0);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm256_extractf128_pd(a, 1)), _mm256_castpd256_pd128(b), 1);
}

/* Four neighbouring doubles, any address. */
inline pd ldu(const double* p) { return _mm256_loadu_pd(p); }
inline void stu(double* p, pd v) { _mm256_storeu_pd(p, v); }

/* 4 x 4 transposition: lane l of output i is lane i of input l. */
inline void transpose(pd a, pd b, pd c, pd d, pd& r0, pd& r1, pd& r2, pd& r3) {
  const pd t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
  const pd t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
  r0 = join<0, 0>(t0, t2);
  r1 = join<0, 0>(t1, t3);
  r2 = join<1, 1>(t0, t2);
  r3 = join<1, 1>(t1, t3);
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

}  // namespace vec4
ZEB_BUILD_NS_END

#endif
#endif
