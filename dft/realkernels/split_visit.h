/* One visit of the even-length split step on consecutive indices and their
 * mirrors, as vector lanes: two indices j, j + 1 (mirrors M - j, M - j - 1)
 * in 128-bit registers, and on AVX builds four, j .. j + 3, in 256-bit
 * ones.  The data are gathered into the lanes of the paired tables' members
 * (first members of the indices, then their second members).  Forward with
 * the scaled factors (c/2, 1/2 - s/2) or the unscaled ones (cos, -sin) on
 * halved inputs; backward with (cos, -sin).  One arithmetic body serves
 * both widths, so each lane sees the same operations in the same order and
 * the two widths agree bit for bit.  Every visit reads all its values
 * before it writes, its direct values before its mirrors, so the backward
 * visit may run in place and the middle element M/2, met as both, keeps
 * the mirror's value.  Per-build sources only. */
#ifndef ZEB_DFT_REALKERNELS_SPLIT_VISIT_H
#define ZEB_DFT_REALKERNELS_SPLIT_VISIT_H

#include <emmintrin.h>
#include <stdint.h>

#include "service/build/build.h"

#ifdef __AVX__
#include <immintrin.h>
#endif

ZEB_BUILD_NS_BEGIN
namespace split_visit {

using v2 = __m128d;

inline v2 add(v2 a, v2 b) { return _mm_add_pd(a, b); }
inline v2 sub(v2 a, v2 b) { return _mm_sub_pd(a, b); }
inline v2 mul(v2 a, v2 b) { return _mm_mul_pd(a, b); }
inline void splat(double x, v2* r) { *r = _mm_set1_pd(x); }

// The values of a visit as lanes (j, j + 1, ..): a + ib = Z_j,
// p + iq = Z_(M-j).
inline void load(const double* z, int64_t j, int64_t m, v2* a, v2* b, v2* p, v2* q) {
  const v2 lo = _mm_loadu_pd(z + 2 * j), hi = _mm_loadu_pd(z + 2 * j + 2);
  const v2 mlo = _mm_loadu_pd(z + 2 * (m - j)), mhi = _mm_loadu_pd(z + 2 * (m - j - 1));
  *a = _mm_unpacklo_pd(lo, hi), *b = _mm_unpackhi_pd(lo, hi);
  *p = _mm_unpacklo_pd(mlo, mhi), *q = _mm_unpackhi_pd(mlo, mhi);
}

// Stores (re, im) of the direct lanes, then of their mirrors.
inline void store(double* z, int64_t j, int64_t m, v2 re, v2 im, v2 mre, v2 mim) {
  _mm_storeu_pd(z + 2 * j, _mm_unpacklo_pd(re, im));
  _mm_storeu_pd(z + 2 * j + 2, _mm_unpackhi_pd(re, im));
  _mm_storeu_pd(z + 2 * (m - j), _mm_unpacklo_pd(mre, mim));
  _mm_storeu_pd(z + 2 * (m - j - 1), _mm_unpackhi_pd(mre, mim));
}

#ifdef __AVX__
using v4 = __m256d;

inline v4 add(v4 a, v4 b) { return _mm256_add_pd(a, b); }
inline v4 sub(v4 a, v4 b) { return _mm256_sub_pd(a, b); }
inline v4 mul(v4 a, v4 b) { return _mm256_mul_pd(a, b); }
inline void splat(double x, v4* r) { *r = _mm256_set1_pd(x); }

// The 16-byte values at p and p + 2 s joined into one register.
inline v4 join(const double* p, int64_t s) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * s), 1);
}
inline void split(double* p, int64_t s, v4 v) {
  _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
  _mm_storeu_pd(p + 2 * s, _mm256_extractf128_pd(v, 1));
}

// Complex values (j, j + 2) and (j + 1, j + 3) joined, so that the in-lane
// unpacks give lanes j .. j + 3; likewise the mirrors, read downwards.
inline void load(const double* z, int64_t j, int64_t m, v4* a, v4* b, v4* p, v4* q) {
  const v4 lo = join(z + 2 * j, 2), hi = join(z + 2 * j + 2, 2);
  const v4 mlo = join(z + 2 * (m - j), -2), mhi = join(z + 2 * (m - j - 1), -2);
  *a = _mm256_unpacklo_pd(lo, hi), *b = _mm256_unpackhi_pd(lo, hi);
  *p = _mm256_unpacklo_pd(mlo, mhi), *q = _mm256_unpackhi_pd(mlo, mhi);
}

inline void store(double* z, int64_t j, int64_t m, v4 re, v4 im, v4 mre, v4 mim) {
  split(z + 2 * j, 2, _mm256_unpacklo_pd(re, im));
  split(z + 2 * j + 2, 2, _mm256_unpackhi_pd(re, im));
  split(z + 2 * (m - j), -2, _mm256_unpacklo_pd(mre, mim));
  split(z + 2 * (m - j - 1), -2, _mm256_unpackhi_pd(mre, mim));
}
#endif

// Forward visit with the scaled single-level factors A = c/2, B = 1/2 - s/2.
template <class V>
inline void fwd_single(double* z, int64_t j, int64_t m, V A, V B) {
  V a, b, p, q;
  load(z, j, m, &a, &b, &p, &q);
  const V d = sub(a, p), s = add(b, q);
  const V U = add(mul(A, s), mul(B, d));
  const V W = sub(mul(B, s), mul(A, d));
  store(z, j, m, add(p, U), sub(W, q), sub(a, U), sub(W, b));
}

// Forward visit with the unscaled factor (c, t) = (cos, -sin): the inputs
// are halved instead.
template <class V>
inline void fwd_two_level(double* z, int64_t j, int64_t m, V c, V t) {
  V za, zb, zp, zq, h;
  load(z, j, m, &za, &zb, &zp, &zq);
  splat(0.5, &h);
  const V a = mul(za, h), b = mul(zb, h), p = mul(zp, h), q = mul(zq, h);
  const V d = sub(a, p), s = add(b, q), e = add(a, p), f = sub(b, q);
  const V U = add(mul(t, d), mul(c, s));
  const V W = sub(mul(t, s), mul(c, d));
  store(z, j, m, add(e, U), add(W, f), sub(e, U), sub(W, f));
}

// Backward visit with (c, t) = (cos, -sin): in and out may be one array.
template <class V>
inline void bwd_visit(const double* in, double* out, int64_t j, int64_t m, V c, V t) {
  V a, b, p, q;
  load(in, j, m, &a, &b, &p, &q);
  const V e = add(a, p), d = sub(a, p);
  const V s = add(b, q), f = sub(b, q);
  const V G = sub(mul(t, d), mul(c, s));
  const V H = add(mul(c, d), mul(t, s));
  store(out, j, m, add(e, G), add(H, f), sub(e, G), sub(H, f));
}

}  // namespace split_visit
ZEB_BUILD_NS_END

#endif
