/* Pass kernels of the parallel power-of-two drivers: one straight-line
 * 4-, 8-, 16- or 32-point DFT of complex doubles at an input and an output
 * stride, optionally twiddled, in natural order and unscaled.  The flow
 * graph is fixed operation by operation (the 32-point one nests the
 * 16-point one, which nests the 8-point one), so every result is
 * reproducible bit for bit: keep the grouping of every sum.  It is written
 * once over the value type: a complex value in one two-lane register, or
 * the same element of two transforms side by side (Pair), real parts in one
 * register and imaginary parts in another.  The pair form computes the
 * same rounded operations per part, but the quarter turns and twiddles need
 * no lane shuffles.  All inputs and twiddles are loaded before the first
 * store, so equal-stride calls may run in place.
 * Written by hand, not taken from the generated butterflies: those give the
 * same bits, but in their straight-line form (every load first, every store
 * last) a Pair butterfly outgrows the sixteen registers, and the drivers'
 * Pair passes ran 1.1 to 1.8 times slower. */
#ifndef ZEB_DFT_PPOW2_PASS_KERNELS_H
#define ZEB_DFT_PPOW2_PASS_KERNELS_H

#include <emmintrin.h>

#include <cstddef>

namespace zeb_ppow2 {
namespace {
#include "dft/support/trig_constants.h"

typedef __m128d V;

// Real constants in both lanes.  s1 is one unit in the last place below
// the correctly rounded sin(pi/16); the reference results depend on it.
struct Constants {
  static V h() { return _mm_set1_pd(kSqrtHalf); }
  static V c8() { return _mm_set1_pd(kCosPi8); }
  static V s8() { return _mm_set1_pd(kSinPi8); }
  static V c1() { return _mm_set1_pd(kCosPi16); }
  static V s1() { return _mm_set1_pd(kSinPi16); }
  static V c3() { return _mm_set1_pd(kCos3Pi16); }
  static V s3() { return _mm_set1_pd(kSin3Pi16); }
  // Sign bit of the real lane only.
  static V re_sign() { return _mm_set_pd(0.0, -0.0); }
};

inline V add(V a, V b) { return _mm_add_pd(a, b); }
inline V sub(V a, V b) { return _mm_sub_pd(a, b); }
inline V mul(V a, V b) { return _mm_mul_pd(a, b); }
inline V swap(V a) { return _mm_shuffle_pd(a, a, 1); }

// The quarter turn without a multiplication: -i*z forward, +i*z inverse.
template <bool Fwd> inline V J(V z) {
  if (Fwd) return swap(_mm_xor_pd(z, Constants::re_sign()));
  return _mm_xor_pd(swap(z), Constants::re_sign());
}

// x times conj(w) forward, times w inverse: four rounded products, one
// rounded sum or difference per part.
template <bool Fwd> inline V twiddle(V x, const double* w) {
  const V e = _mm_load_pd(w);
  const V c = _mm_unpacklo_pd(e, e);
  const V s = _mm_unpackhi_pd(e, e);
  const V cross = _mm_xor_pd(mul(s, swap(x)), Constants::re_sign());
  return Fwd ? sub(mul(c, x), cross) : add(mul(c, x), cross);
}

// y[k] for the pair (A + J(B), A - J(B)) at indices k and m.
template <bool Fwd> inline void pair(V* y, int k, int m, V a, V b) {
  const V jb = J<Fwd>(b);
  y[k] = add(a, jb);
  y[m] = sub(a, jb);
}

// Element e of two transforms: re = {re of the first, re of the second},
// im likewise.  Scratch holding Pairs as the registers hold them (re parts,
// then im parts) is read and written as Pair arrays in place, hence
// may_alias.
struct __attribute__((may_alias)) Pair {
  V re, im;
};

inline Pair add(Pair a, Pair b) { return {add(a.re, b.re), add(a.im, b.im)}; }
inline Pair sub(Pair a, Pair b) { return {sub(a.re, b.re), sub(a.im, b.im)}; }
inline Pair mul(V c, Pair b) { return {mul(c, b.re), mul(c, b.im)}; }

// As pair() above: J(b) forward is (b.im, -b.re), inverse (-b.im, b.re),
// and adding a negated part is subtracting it, to the bit.
template <bool Fwd> inline void pair(Pair* y, int k, int m, Pair a, Pair b) {
  if (Fwd) {
    y[k] = {add(a.re, b.im), sub(a.im, b.re)};
    y[m] = {sub(a.re, b.im), add(a.im, b.re)};
  } else {
    y[k] = {sub(a.re, b.im), add(a.im, b.re)};
    y[m] = {add(a.re, b.im), sub(a.im, b.re)};
  }
}

// A value of either type at p, the second column of a Pair `next` complex
// elements on, and back.
template <class T> T load_at(const double* p, ptrdiff_t next);
template <> inline V load_at<V>(const double* p, ptrdiff_t) { return _mm_load_pd(p); }
template <> inline Pair load_at<Pair>(const double* p, ptrdiff_t next) {
  const V a = _mm_load_pd(p), b = _mm_load_pd(p + 2 * next);
  return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
}
inline void store_at(double* p, ptrdiff_t, V z) { _mm_store_pd(p, z); }
inline void store_at(double* p, ptrdiff_t next, Pair z) {
  _mm_store_pd(p, _mm_unpacklo_pd(z.re, z.im));
  _mm_store_pd(p + 2 * next, _mm_unpackhi_pd(z.re, z.im));
}

inline void store_packed(double* p, Pair z) {
  _mm_store_pd(p, z.re);
  _mm_store_pd(p + 2, z.im);
}

// twiddle() by the entry at w; a Pair's second column by the entry `next`
// entries on.  twiddle() forms c x - (-(s x.im), s x.re) forward and
// c x + (-(s x.im), s x.re) inverse; for a Pair the negation goes into the
// sum.
template <bool Fwd> inline V twiddle(V x, const double* w, ptrdiff_t) { return twiddle<Fwd>(x, w); }
// With the two columns' cosines in c and their sines in s.
template <bool Fwd> inline Pair twiddle(Pair x, V c, V s) {
  if (Fwd) return {add(mul(c, x.re), mul(s, x.im)), sub(mul(c, x.im), mul(s, x.re))};
  return {sub(mul(c, x.re), mul(s, x.im)), add(mul(c, x.im), mul(s, x.re))};
}
template <bool Fwd> inline Pair twiddle(Pair x, const double* w, ptrdiff_t next) {
  const V ep = _mm_load_pd(w), eq = _mm_load_pd(w + 2 * next);
  return twiddle<Fwd>(x, _mm_unpacklo_pd(ep, eq), _mm_unpackhi_pd(ep, eq));
}

template <bool Fwd, class T> inline void dft4(const T* t, T* y) {
  const T a = add(t[0], t[2]), b = sub(t[0], t[2]);
  const T c = add(t[1], t[3]), d = sub(t[1], t[3]);
  y[0] = add(a, c);
  y[2] = sub(a, c);
  pair<Fwd>(y, 1, 3, b, d);
}

template <bool Fwd, class T> inline void dft8(const T* t, T* y) {
  T a[4], b[4];
  for (int m = 0; m < 4; ++m) {
    a[m] = add(t[m], t[m + 4]);
    b[m] = sub(t[m], t[m + 4]);
  }
  const T p0 = add(a[0], a[2]), p1 = sub(a[0], a[2]);
  const T q0 = add(a[1], a[3]), q1 = sub(a[1], a[3]);
  y[0] = add(p0, q0);
  y[4] = sub(p0, q0);
  pair<Fwd>(y, 2, 6, p1, q1);
  const T g = mul(Constants::h(), b[1]), r = mul(Constants::h(), b[3]);
  const T g0 = add(g, r), g1 = sub(g, r);
  const T m0 = add(b[0], g1), m1 = sub(b[0], g1);
  pair<Fwd>(y, 1, 7, m0, add(b[2], g0));
  pair<Fwd>(y, 5, 3, m1, sub(b[2], g0));
}

template <bool Fwd, class T> inline void dft16(const T* t, T* y) {
  T a[8], b[8], even[8];
  for (int m = 0; m < 8; ++m) {
    a[m] = add(t[m], t[m + 8]);
    b[m] = sub(t[m], t[m + 8]);
  }
  dft8<Fwd>(a, even);
  for (int k = 0; k < 8; ++k) y[2 * k] = even[k];
  const V h = Constants::h(), c = Constants::c8(), s = Constants::s8();
  const T bb = mul(h, b[2]), cc = mul(h, b[6]);
  const T d0 = add(bb, cc), d1 = sub(bb, cc);
  const T e = sub(mul(c, b[1]), mul(s, b[5]));
  const T f = sub(mul(s, b[3]), mul(c, b[7]));
  const T i = add(mul(s, b[1]), mul(c, b[5]));
  const T k = add(mul(c, b[3]), mul(s, b[7]));
  const T a0 = add(b[0], d1), a1 = sub(b[0], d1);
  const T z0 = add(b[4], d0), z1 = sub(b[4], d0);
  const T ef = add(e, f), ik = add(i, k), imk = sub(i, k), emf = sub(e, f);
  pair<Fwd>(y, 1, 15, add(a0, ef), add(z0, ik));
  pair<Fwd>(y, 9, 7, sub(a0, ef), sub(z0, ik));
  pair<Fwd>(y, 5, 11, sub(a1, imk), add(z1, emf));
  pair<Fwd>(y, 13, 3, add(a1, imk), sub(z1, emf));
}

template <bool Fwd, class T> inline void dft32(const T* t, T* y) {
  T a[16], b[16], even[16];
  for (int m = 0; m < 16; ++m) {
    a[m] = add(t[m], t[m + 16]);
    b[m] = sub(t[m], t[m + 16]);
  }
  dft16<Fwd>(a, even);
  for (int k = 0; k < 16; ++k) y[2 * k] = even[k];
  // Rotated pairs: u - i*v = (b[m] - i*b[m+8]) * exp(-2 pi i m / 32), kept
  // as two halves up to the last additions.  rot(c, s) is (c*b[m] - s*b[m+8],
  // s*b[m] + c*b[m+8]).
  T u[8], v[8];
  const auto rot = [&](int m, V c, V s) {
    u[m] = sub(mul(c, b[m]), mul(s, b[m + 8]));
    v[m] = add(mul(s, b[m]), mul(c, b[m + 8]));
  };
  const V h = Constants::h();
  u[0] = b[0];
  v[0] = b[8];
  rot(1, Constants::c1(), Constants::s1());
  rot(2, Constants::c8(), Constants::s8());
  rot(3, Constants::c3(), Constants::s3());
  const T hb4 = mul(h, b[4]), hb12 = mul(h, b[12]);
  u[4] = sub(hb4, hb12);
  v[4] = add(hb4, hb12);
  rot(5, Constants::s3(), Constants::c3());
  rot(6, Constants::s8(), Constants::c8());
  rot(7, Constants::s1(), Constants::c1());
  T su[4], du[4], sv[4], dv[4];
  for (int m = 0; m < 4; ++m) {
    su[m] = add(u[m], u[m + 4]);
    du[m] = sub(u[m], u[m + 4]);
    sv[m] = add(v[m], v[m + 4]);
    dv[m] = sub(v[m], v[m + 4]);
  }
  const T pa = add(su[0], su[2]), pb = add(su[1], su[3]);
  const T qa = add(sv[0], sv[2]), qb = add(sv[1], sv[3]);
  pair<Fwd>(y, 1, 31, add(pa, pb), add(qa, qb));
  pair<Fwd>(y, 17, 15, sub(pa, pb), sub(qa, qb));
  const T la = sub(su[0], su[2]), lb = sub(sv[1], sv[3]);
  const T na = sub(sv[0], sv[2]), nb = sub(su[1], su[3]);
  pair<Fwd>(y, 9, 23, sub(la, lb), add(na, nb));
  pair<Fwd>(y, 25, 7, add(la, lb), sub(na, nb));
  const T hu1 = mul(h, du[1]), hu3 = mul(h, du[3]), hv1 = mul(h, dv[1]), hv3 = mul(h, dv[3]);
  const T d1 = sub(hu1, hu3), d2 = add(hv1, hv3), d3 = sub(hv1, hv3), d4 = add(hu1, hu3);
  const T w1 = sub(du[0], d1), w2 = sub(dv[2], d2), w3 = sub(dv[0], d3), w4 = sub(du[2], d4);
  pair<Fwd>(y, 13, 19, add(w1, w2), sub(w3, w4));
  pair<Fwd>(y, 21, 11, sub(w1, w2), add(w3, w4));
  const T x1 = add(du[0], d1), x2 = add(dv[2], d2), x3 = add(dv[0], d3), x4 = add(du[2], d4);
  pair<Fwd>(y, 5, 27, sub(x1, x2), add(x3, x4));
  pair<Fwd>(y, 29, 3, add(x1, x2), sub(x3, x4));
}

template <int R, bool Fwd, class T> inline void dft(const T* t, T* y) {
  static_assert(R == 4 || R == 8 || R == 16 || R == 32, "radix 4, 8, 16 or 32");
  if (R == 4) dft4<Fwd>(t, y);
  else if (R == 8) dft8<Fwd>(t, y);
  else if (R == 16) dft16<Fwd>(t, y);
  else dft32<Fwd>(t, y);
}

// One R-point pass: inputs at in + m*is, outputs at out + k*os (strides in
// complex elements, arrays 16-byte aligned); with a twiddle row, input m is
// first multiplied by (the conjugate of, forward) row entry m.  With T =
// Pair, a second pass runs beside it at out + ob, in + ib and row + rb.
template <int R, bool Fwd, bool Twiddled, class T = V>
void pass(double* out, const double* in, ptrdiff_t is, ptrdiff_t os, const double* row, ptrdiff_t ob = 0,
          ptrdiff_t ib = 0, ptrdiff_t rb = 0) {
  T t[R], y[R];
  for (int m = 0; m < R; ++m) t[m] = load_at<T>(in + 2 * m * is, ib);
  if (Twiddled)
    for (int m = 0; m < R; ++m) t[m] = twiddle<Fwd>(t[m], row + 2 * m, rb);
  dft<R, Fwd>(t, y);
  for (int k = 0; k < R; ++k) store_at(out + 2 * k * os, ob, y[k]);
}

}  // namespace
}  // namespace zeb_ppow2

#endif
