/* Two register forms of four-double vectors (vec4, service/build/vec256.h)
 * with the operations the generated radix-4 and radix-8 butterflies of the
 * power-of-two transforms (pow2_butterflies.h) are written in:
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

#include "dft/pow2/pow2_butterflies.h"

#endif
