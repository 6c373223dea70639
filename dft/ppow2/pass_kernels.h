/* Pass kernels of the parallel power-of-two drivers: one straight-line
 * 4-, 8-, 16- or 32-point DFT of complex doubles at an input and an output
 * stride, optionally twiddled, in natural order and unscaled.  The
 * butterflies are generated (tools/codegen/ppow2_butterflies.py, the
 * mixed-radix passes' recipes and a 32-point one nesting the 16-point one)
 * over the value types here: a complex value in one two-lane register, or
 * the same element of two transforms side by side (Pair), real parts in one
 * register and imaginary parts in another.  The pair form computes the
 * same rounded operations per part, but the quarter turns and twiddles need
 * no lane shuffles.  All inputs and twiddles are loaded before the first
 * store, so equal-stride calls may run in place. */
#ifndef ZEB_DFT_PPOW2_PASS_KERNELS_H
#define ZEB_DFT_PPOW2_PASS_KERNELS_H

#include <cstddef>

#include "service/build/vec128.h"

namespace zeb_ppow2 {
namespace {
namespace vec = zeb_baseline::vec;
typedef vec::pd V;

// Sign bit of the real lane only.
inline V re_sign() { return vec::set(-0.0, 0.0); }

using vec::add;
using vec::mul;
using vec::sub;
using vec::swap;

// a + -i b and a - -i b: -i b = (b.im, -b.re), formed without a product.
inline V add_j(V a, V b) { return add(a, swap(vec::flip(b, re_sign()))); }
inline V sub_j(V a, V b) { return sub(a, swap(vec::flip(b, re_sign()))); }

// x times conj(w) forward, times w inverse: four rounded products, one
// rounded sum or difference per part.
template <bool Fwd> inline V twiddle(V x, const double* w) {
  const V e = vec::AlignedPairs::ld(w);
  const V c = vec::dup_lo(e);
  const V s = vec::dup_hi(e);
  const V cross = vec::flip(mul(s, swap(x)), re_sign());
  return Fwd ? sub(mul(c, x), cross) : add(mul(c, x), cross);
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

// As for V, adding a negated part being subtracting it, to the bit.
inline Pair add_j(Pair a, Pair b) { return {add(a.re, b.im), sub(a.im, b.re)}; }
inline Pair sub_j(Pair a, Pair b) { return {sub(a.re, b.im), add(a.im, b.re)}; }

// A value of either type at p, the second column of a Pair `next` complex
// elements on, and back.
template <class T> T load_at(const double* p, ptrdiff_t next);
template <> inline V load_at<V>(const double* p, ptrdiff_t) { return vec::AlignedPairs::ld(p); }
template <> inline Pair load_at<Pair>(const double* p, ptrdiff_t next) {
  const V a = vec::AlignedPairs::ld(p), b = vec::AlignedPairs::ld(p + 2 * next);
  return {vec::lows(a, b), vec::highs(a, b)};
}
inline void store_at(double* p, ptrdiff_t, V z) { vec::AlignedPairs::st(p, z); }
inline void store_at(double* p, ptrdiff_t next, Pair z) {
  vec::AlignedPairs::st(p, vec::lows(z.re, z.im));
  vec::AlignedPairs::st(p + 2 * next, vec::highs(z.re, z.im));
}

inline void store_packed(double* p, Pair z) {
  vec::AlignedPairs::st(p, z.re);
  vec::AlignedPairs::st(p + 2, z.im);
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
  const V ep = vec::AlignedPairs::ld(w), eq = vec::AlignedPairs::ld(w + 2 * next);
  return twiddle<Fwd>(x, vec::lows(ep, eq), vec::highs(ep, eq));
}

// Input m of a pass: loaded at p, then twiddled by the row entry at w.
template <bool Fwd, bool Twiddled, class T> inline T input(const double* p, ptrdiff_t ib, const double* w, ptrdiff_t rb) {
  const T x = load_at<T>(p, ib);
  return Twiddled ? twiddle<Fwd>(x, w, rb) : x;
}

#include "dft/ppow2/ppow2_butterflies.h"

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
  static_assert(R == 4 || R == 8 || R == 16 || R == 32, "radix 4, 8, 16 or 32");
  if (R == 4) pass4<Fwd, Twiddled, T>(out, in, is, os, row, ob, ib, rb);
  else if (R == 8) pass8<Fwd, Twiddled, T>(out, in, is, os, row, ob, ib, rb);
  else if (R == 16) pass16<Fwd, Twiddled, T>(out, in, is, os, row, ob, ib, rb);
  else pass32<Fwd, Twiddled, T>(out, in, is, os, row, ob, ib, rb);
}

}  // namespace
}  // namespace zeb_ppow2

#endif
