/* Lanes of the portable passes: one complex value in a two-double vector
 * (plain points), or two complex values as a vector of real parts and a
 * vector of imaginary parts (the point pairs of even-length sub-transforms).
 * Included inside a build namespace by per-build sources only, after
 * <immintrin.h>. */
#ifndef ZEB_DFT_PASSES_LANES_H
#define ZEB_DFT_PASSES_LANES_H

typedef double v2d __attribute__((vector_size(16), aligned(8)));
typedef long long v2i __attribute__((vector_size(16)));

static inline v2d v2_load(const double* p) { return (v2d)_mm_loadu_pd(p); }
static inline void v2_store(double* p, v2d v) { _mm_storeu_pd(p, (__m128d)v); }
static inline v2d v2_splat(double c) { return v2d{c, c}; }
static inline v2d v2_swap(v2d v) { return __builtin_shuffle(v, v2i{1, 0}); }

/* One complex value (re, im). */
struct C1 {
  v2d v;
};
static inline C1 operator+(C1 a, C1 b) { return C1{a.v + b.v}; }
static inline C1 operator-(C1 a, C1 b) { return C1{a.v - b.v}; }
static inline C1 scale_by(C1 a, double c) { return C1{a.v * v2_splat(c)}; }
/* i * a */
static inline C1 times_i(C1 a) { return C1{v2_swap(a.v) * v2d{-1.0, 1.0}}; }
/* a * (c + i s) */
static inline C1 cmul(C1 a, double c, double s) {
  return C1{a.v * v2_splat(c) + v2_swap(a.v) * v2d{-s, s}};
}

/* Complex values held as a vector of real parts and a vector of imaginary
 * parts: P2 two of them, P4 (AVX) four. */
template <class V>
struct PV {
  V re, im;
};
template <class V>
static inline PV<V> operator+(PV<V> a, PV<V> b) { return PV<V>{a.re + b.re, a.im + b.im}; }
template <class V>
static inline PV<V> operator-(PV<V> a, PV<V> b) { return PV<V>{a.re - b.re, a.im - b.im}; }
template <class V>
static inline PV<V> scale_by(PV<V> a, double c) { return PV<V>{a.re * c, a.im * c}; }
template <class V>
static inline PV<V> times_i(PV<V> a) { return PV<V>{-a.im, a.re}; }
template <class V>
static inline PV<V> cmul(PV<V> a, double c, double s) {
  return PV<V>{a.re * c - a.im * s, a.re * s + a.im * c};
}
/* a * w for twiddles w held as their real and imaginary parts; conj
 * multiplies by the conjugates. */
template <bool conj, class V>
static inline PV<V> cmul_parts(PV<V> a, V wr, V wi) {
  if (conj) return PV<V>{a.re * wr + a.im * wi, a.im * wr - a.re * wi};
  return PV<V>{a.re * wr - a.im * wi, a.re * wi + a.im * wr};
}
typedef PV<v2d> P2;
template <bool conj>
static inline C1 cmul_one(C1 a, double wr, double wi) {
  if (conj) wi = 0.0 - wi;
  return C1{a.v * v2_splat(wr) + v2_swap(a.v) * v2d{-wi, wi}};
}

#ifdef __AVX__
/* Four complex values as their real parts and their imaginary parts. */
typedef double v4d __attribute__((vector_size(32), aligned(8)));
typedef long long v4i __attribute__((vector_size(32)));
static inline v4d v4_load(const double* p) { return (v4d)_mm256_loadu_pd(p); }
static inline void v4_store(double* p, v4d v) { _mm256_storeu_pd(p, (__m256d)v); }
/* Two blocks (a0, a1, b0, b1) and (a2, a3, b2, b3) as (a0..a3) and (b0..b3). */
static inline void v4_unpair(v4d x, v4d y, v4d& a, v4d& b) {
  a = __builtin_shuffle(x, y, v4i{0, 1, 4, 5});
  b = __builtin_shuffle(x, y, v4i{2, 3, 6, 7});
}
typedef PV<v4d> P4;
#endif

/* cos and sin of 2 pi k / n, reduced to the first octant so that the
 * quarter points are exact; evaluated by the compiler. */
constexpr double pi2_cos_oct(long k, long n, bool want_sin) {
  // k in [0, n): fold by symmetry into [0, n/8]
  bool neg = false;
  bool sw = want_sin;
  if (2 * k > n) {  // angle > pi: cos(2pi - a) = cos a, sin = -sin a
    k = n - k;
    if (sw) neg = !neg;
  }
  if (4 * k > n) {  // angle > pi/2: cos(pi - a) = -cos a, sin(pi - a) = sin a
    k = n - 2 * k;  // doubled index: angle pi - a at resolution 2n
    n = 2 * n;
    if (!sw) neg = !neg;
  }
  if (8 * k > n) {  // angle > pi/4: cos(pi/2 - a) = sin a
    k = n - 4 * k;
    n = 4 * n;
    sw = !sw;
  }
  double a = 6.283185307179586476925286766559 * (double)k / (double)n;
  double v = sw ? __builtin_sin(a) : __builtin_cos(a);
  if (k == 0) v = sw ? 0.0 : 1.0;
  return neg ? -v : v;
}
constexpr double cos2pi(long k, long n) { return pi2_cos_oct(((k % n) + n) % n, n, false); }
constexpr double sin2pi(long k, long n) { return pi2_cos_oct(((k % n) + n) % n, n, true); }

#endif
