/* Radix-4 and radix-8 butterflies of the power-of-two transforms, written
 * once for two register forms of four-double vectors (vec4, service/build/vec256.h):
 *   Quad: four complex values as their four real parts and their four
 *         imaginary parts (the quad-split layout of the one-call transforms);
 *   Pair: two interleaved complex values in one register (the codelets).
 * Forward butterflies rotate by -i, backward ones by +i; inputs are in
 * natural phase order.  Included inside a build namespace, after
 * service/build/vec256.h. */
#ifndef ZEB_DFT_POW2_QUAD_BUTTERFLIES_H
#define ZEB_DFT_POW2_QUAD_BUTTERFLIES_H

typedef vec4::pd v4d;

struct Quad {
  v4d re, im;
};
struct Pair {
  v4d v;
};

inline Quad operator+(Quad a, Quad b) { return {vec4::add(a.re, b.re), vec4::add(a.im, b.im)}; }
inline Quad operator-(Quad a, Quad b) { return {vec4::sub(a.re, b.re), vec4::sub(a.im, b.im)}; }
inline Pair operator+(Pair a, Pair b) { return {vec4::add(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {vec4::sub(a.v, b.v)}; }
inline Quad times(Quad a, v4d c) { return {vec4::mul(a.re, c), vec4::mul(a.im, c)}; }
inline Pair times(Pair a, v4d c) { return {vec4::mul(a.v, c)}; }

/* a + rot(b) and a - rot(b), rot(b) = -i b forward, +i b backward: the
 * rotation costs no instruction of its own in the quad form; in the pair
 * form it is an exchange of real and imaginary parts and a sign flip. */
template <bool fwd>
inline Quad add_rot(Quad a, Quad b) {
  if (fwd) return {vec4::add(a.re, b.im), vec4::sub(a.im, b.re)};
  return {vec4::sub(a.re, b.im), vec4::add(a.im, b.re)};
}
template <bool fwd>
inline Quad sub_rot(Quad a, Quad b) {
  if (fwd) return {vec4::sub(a.re, b.im), vec4::add(a.im, b.re)};
  return {vec4::add(a.re, b.im), vec4::sub(a.im, b.re)};
}
/* swap(b) with the sign of its imaginary lanes flipped is (im, -re) = -i b. */
inline v4d pair_minus_i(v4d b) {
  return vec4::flip(vec4::swap(b), vec4::set(0.0, -0.0, 0.0, -0.0));
}
template <bool fwd>
inline Quad rot(Quad b) {
  const v4d m = vec4::dup(-0.0);
  if (fwd) return {b.im, vec4::flip(b.re, m)};
  return {vec4::flip(b.im, m), b.re};
}
/* +i b flips the real lanes of swap(b) instead, in one step: made as -(-i b),
 * the two flips stayed two dependent operations in the compiled code. */
template <bool fwd>
inline Pair rot(Pair b) {
  if (fwd) return Pair{pair_minus_i(b.v)};
  return Pair{vec4::flip(vec4::swap(b.v), vec4::set(-0.0, 0.0, -0.0, 0.0))};
}
template <bool fwd>
inline Pair add_rot(Pair a, Pair b) {
  return fwd ? Pair{vec4::add(a.v, pair_minus_i(b.v))} : Pair{vec4::sub(a.v, pair_minus_i(b.v))};
}
template <bool fwd>
inline Pair sub_rot(Pair a, Pair b) {
  return fwd ? Pair{vec4::sub(a.v, pair_minus_i(b.v))} : Pair{vec4::add(a.v, pair_minus_i(b.v))};
}

/* Four-point DFT: y0 = (a0 + a2) + (a1 + a3), y2 = (a0 + a2) - (a1 + a3),
 * y1 = (a0 - a2) + rot(a1 - a3), y3 = (a0 - a2) - rot(a1 - a3). */
template <bool fwd, class T>
inline void dft4(T a0, T a1, T a2, T a3, T* y, int step = 1) {
  const T s02 = a0 + a2, d02 = a0 - a2, s13 = a1 + a3, d13 = a1 - a3;
  y[0] = s02 + s13;
  y[2 * step] = s02 - s13;
  y[step] = add_rot<fwd>(d02, d13);
  y[3 * step] = sub_rot<fwd>(d02, d13);
}

/* Eight-point DFT split once by two: the differences of the halves turned by
 * one, two and three eighths of a turn (c is the stored sqrt(1/2) of the
 * caller), then two four-point DFTs for the even and the odd outputs. */
template <bool fwd, class T>
inline void dft8(const T* a, T* y, v4d c) {
  const T u0 = a[0] + a[4], u1 = a[1] + a[5], u2 = a[2] + a[6], u3 = a[3] + a[7];
  const T t0 = a[0] - a[4], t1 = a[1] - a[5], t2 = a[2] - a[6], t3 = a[3] - a[7];
  const T e1 = times(add_rot<fwd>(t1, t1), c);  // (1 -+ i) t1 / sqrt 2
  const T e3 = times(rot<fwd>(t3) - t3, c);      // (-1 -+ i) t3 / sqrt 2
  const T e2 = rot<fwd>(t2);                     // -+i t2
  dft4<fwd>(u0, u1, u2, u3, y, 2);
  dft4<fwd>(t0, e1, e2, e3, y + 1, 2);
}

#endif
