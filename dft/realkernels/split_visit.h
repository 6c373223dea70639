/* One visit of the even-length split step on two consecutive indices j,
 * j + 1 and their mirrors M - j, M - j - 1, as 128-bit lanes: the data are
 * gathered into the lanes of the paired tables' members (first members of
 * j and j + 1, then their second members).  Forward with the scaled factors
 * (c/2, 1/2 - s/2) or the unscaled ones (cos, -sin) on halved inputs;
 * backward with (cos, -sin).  Every visit reads its four values before it
 * writes, so the backward visit may run in place.  Per-build sources only. */
#ifndef ZEB_DFT_REALKERNELS_SPLIT_VISIT_H
#define ZEB_DFT_REALKERNELS_SPLIT_VISIT_H

#include <emmintrin.h>
#include <stdint.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace split_visit {

using v2 = __m128d;

// The four values of a visit of j, j + 1 with mirrors M - j, M - j - 1, as
// lanes (j, j + 1): a + ib = Z_j, p + iq = Z_(M-j).
struct Quad {
  v2 a, b, p, q;
};

inline Quad load(const double* z, int64_t j, int64_t m) {
  const v2 lo = _mm_loadu_pd(z + 2 * j), hi = _mm_loadu_pd(z + 2 * j + 2);
  const v2 mlo = _mm_loadu_pd(z + 2 * (m - j)), mhi = _mm_loadu_pd(z + 2 * (m - j - 1));
  return {_mm_unpacklo_pd(lo, hi), _mm_unpackhi_pd(lo, hi), _mm_unpacklo_pd(mlo, mhi), _mm_unpackhi_pd(mlo, mhi)};
}

// Stores (re, im) of lanes (j, j + 1) and of their mirrors.
inline void store(double* z, int64_t j, int64_t m, v2 re, v2 im, v2 mre, v2 mim) {
  _mm_storeu_pd(z + 2 * j, _mm_unpacklo_pd(re, im));
  _mm_storeu_pd(z + 2 * j + 2, _mm_unpackhi_pd(re, im));
  _mm_storeu_pd(z + 2 * (m - j), _mm_unpacklo_pd(mre, mim));
  _mm_storeu_pd(z + 2 * (m - j - 1), _mm_unpackhi_pd(mre, mim));
}

// Forward visit with the scaled single-level factors A = c/2, B = 1/2 - s/2.
inline void fwd_single(double* z, int64_t j, int64_t m, v2 A, v2 B) {
  const Quad v = load(z, j, m);
  const v2 d = _mm_sub_pd(v.a, v.p), s = _mm_add_pd(v.b, v.q);
  const v2 U = _mm_add_pd(_mm_mul_pd(A, s), _mm_mul_pd(B, d));
  const v2 V = _mm_sub_pd(_mm_mul_pd(B, s), _mm_mul_pd(A, d));
  store(z, j, m, _mm_add_pd(v.p, U), _mm_sub_pd(V, v.q), _mm_sub_pd(v.a, U), _mm_sub_pd(V, v.b));
}

// Forward visit with the unscaled factor (c, t) = (cos, -sin): the inputs
// are halved instead.
inline void fwd_two_level(double* z, int64_t j, int64_t m, v2 c, v2 t) {
  const Quad v = load(z, j, m);
  const v2 h = _mm_set1_pd(0.5);
  const v2 a = _mm_mul_pd(v.a, h), b = _mm_mul_pd(v.b, h), p = _mm_mul_pd(v.p, h), q = _mm_mul_pd(v.q, h);
  const v2 d = _mm_sub_pd(a, p), s = _mm_add_pd(b, q), e = _mm_add_pd(a, p), f = _mm_sub_pd(b, q);
  const v2 U = _mm_add_pd(_mm_mul_pd(t, d), _mm_mul_pd(c, s));
  const v2 V = _mm_sub_pd(_mm_mul_pd(t, s), _mm_mul_pd(c, d));
  store(z, j, m, _mm_add_pd(e, U), _mm_add_pd(V, f), _mm_sub_pd(e, U), _mm_sub_pd(V, f));
}

// Backward visit with (c, t) = (cos, -sin): in and out may be one array.
inline void bwd_visit(const double* in, double* out, int64_t j, int64_t m, v2 c, v2 t) {
  const Quad v = load(in, j, m);
  const v2 e = _mm_add_pd(v.a, v.p), d = _mm_sub_pd(v.a, v.p);
  const v2 s = _mm_add_pd(v.b, v.q), f = _mm_sub_pd(v.b, v.q);
  const v2 G = _mm_sub_pd(_mm_mul_pd(t, d), _mm_mul_pd(c, s));
  const v2 H = _mm_add_pd(_mm_mul_pd(c, d), _mm_mul_pd(t, s));
  store(out, j, m, _mm_add_pd(e, G), _mm_add_pd(H, f), _mm_sub_pd(e, G), _mm_sub_pd(H, f));
}

}  // namespace split_visit
ZEB_BUILD_NS_END

#endif
