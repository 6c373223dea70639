/* One visit of the even-length split step on two consecutive indices and
 * their mirrors: j, j + 1 (mirrors M - j, M - j - 1).  The lane form
 * gathers the data into the lanes of 128-bit registers that match the
 * paired tables' members (first members of the indices, then their second
 * members): the SSE2 build and the two-level form, whose factors are
 * products in those lanes.  The single-level visits of the SSE3 builds and
 * up keep each value as an interleaved (re, im) register instead (below).
 * Forward with the scaled factors (c/2, 1/2 - s/2) or the unscaled ones
 * (cos, -sin) on halved inputs; backward with (cos, -sin).
 *
 * AVX builds take two indices per 256-bit visit in the interleaved form,
 * one per register half.  Four indices per visit in the lane form would
 * only add the inserts and extracts that join and split the halves.
 *
 * Every visit reads the values of an index and of its mirror before it
 * writes them, direct values before mirrors, so the backward visit may run
 * in place and the middle element M/2, met as both, keeps the mirror's
 * value.  Per-build sources
 * only. */
#ifndef ZEB_DFT_REALKERNELS_SPLIT_VISIT_H
#define ZEB_DFT_REALKERNELS_SPLIT_VISIT_H

#include <stdint.h>

#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace split_visit {

using v2 = vec::pd;

using vec::add;
using vec::mul;
using vec::sub;

// The values of a visit as lanes (j, j + 1): a + ib = Z_j,
// p + iq = Z_(M-j).
inline void load(const double* z, int64_t j, int64_t m, v2* a, v2* b, v2* p, v2* q) {
  const v2 lo = vec::UnalignedPairs::ld(z + 2 * j), hi = vec::UnalignedPairs::ld(z + 2 * j + 2);
  const v2 mlo = vec::UnalignedPairs::ld(z + 2 * (m - j)), mhi = vec::UnalignedPairs::ld(z + 2 * (m - j - 1));
  *a = vec::lows(lo, hi), *b = vec::highs(lo, hi);
  *p = vec::lows(mlo, mhi), *q = vec::highs(mlo, mhi);
}

// Stores (re, im) of the direct lanes, then of their mirrors.
inline void store(double* z, int64_t j, int64_t m, v2 re, v2 im, v2 mre, v2 mim) {
  vec::UnalignedPairs::st(z + 2 * j, vec::lows(re, im));
  vec::UnalignedPairs::st(z + 2 * j + 2, vec::highs(re, im));
  vec::UnalignedPairs::st(z + 2 * (m - j), vec::lows(mre, mim));
  vec::UnalignedPairs::st(z + 2 * (m - j - 1), vec::highs(mre, mim));
}

// Forward visit with the scaled single-level factors A = c/2, B = 1/2 - s/2.
inline void fwd_single(double* z, int64_t j, int64_t m, v2 A, v2 B) {
  v2 a, b, p, q;
  load(z, j, m, &a, &b, &p, &q);
  const v2 d = sub(a, p), s = add(b, q);
  const v2 U = add(mul(A, s), mul(B, d));
  const v2 W = sub(mul(B, s), mul(A, d));
  store(z, j, m, add(p, U), sub(W, q), sub(a, U), sub(W, b));
}

// Forward visit with the unscaled factor (c, t) = (cos, -sin): the inputs
// are halved instead.
inline void fwd_two_level(double* z, int64_t j, int64_t m, v2 c, v2 t) {
  v2 za, zb, zp, zq;
  load(z, j, m, &za, &zb, &zp, &zq);
  const v2 h = vec::dup(0.5);
  const v2 a = mul(za, h), b = mul(zb, h), p = mul(zp, h), q = mul(zq, h);
  const v2 d = sub(a, p), s = add(b, q), e = add(a, p), f = sub(b, q);
  const v2 U = add(mul(t, d), mul(c, s));
  const v2 W = sub(mul(t, s), mul(c, d));
  store(z, j, m, add(e, U), add(W, f), sub(e, U), sub(W, f));
}

// Backward visit with (c, t) = (cos, -sin): in and out may be one array.
inline void bwd_visit(const double* in, double* out, int64_t j, int64_t m, v2 c, v2 t) {
  v2 a, b, p, q;
  load(in, j, m, &a, &b, &p, &q);
  const v2 e = add(a, p), d = sub(a, p);
  const v2 s = add(b, q), f = sub(b, q);
  const v2 G = sub(mul(t, d), mul(c, s));
  const v2 H = add(mul(c, d), mul(t, s));
  store(out, j, m, add(e, G), add(H, f), sub(e, G), sub(H, f));
}

// Two j per visit from a table of one (first, second) entry per j, the
// entries of j and j + 1 regathered into lanes, while the four indices of a
// visit differ; returns the first j left to visit one at a time.
template <class Pair>
inline int64_t walk_lanes(const double* t, int64_t m, Pair pair) {
  int64_t j = 1;
  for (; 2 * j + 2 < m; j += 2) {
    const v2 e0 = vec::UnalignedPairs::ld(t + 2 * j), e1 = vec::UnalignedPairs::ld(t + 2 * j + 2);
    pair(j, vec::lows(e0, e1), vec::highs(e0, e1));
  }
  return j;
}

// The same visits with the factors of j and j + 1 read from a paired table
// block (first members of both, then second members), which the SSE2
// build's record never chooses.  SSE3 builds keep every value as an
// interleaved (re, im) register and turn each sum into one add-subtract: no
// gathers into lanes, and the products, sums and differences of the lane
// form one by one (a product with -A is the negated product; x - (-y) is
// x + y), so the bits are the lane form's.  AVX builds hold j and j + 1 in
// the halves of one 256-bit register, and their mirrors M - j and
// M - j - 1 in another: the same operations half by half, for both indices
// at once.
using vec::addsub;
using vec::flip;
inline v2 swapped(v2 x) { return vec::swap(x); }
// (re, im) in every complex position of a register of the kind of the first.
inline v2 per_value(v2, double re, double im) { return vec::set(re, im); }
using v4 = vec4::pd;
using vec4::add;
using vec4::addsub;
using vec4::flip;
using vec4::mul;
inline v4 swapped(v4 x) { return vec4::swap(x); }
inline v4 per_value(v4, double re, double im) { return vec4::set(re, im, re, im); }

// Loaded values are held in registers (in_register): the compiler would
// otherwise fold a load into each operation that reads it and load it
// twice, and the loads and stores bound these visits as much as the
// arithmetic does.
using vec::in_register;
using vec4::in_register;

// One j per complex position: D = Z_j = (a, b), M = Z_(M-j) = (p, q),
// factors A, B; the results for j and M - j.  The sums start from
// (p - a, q + b) = (-d, s), whose products with A and B combine into (U, W)
// by one add-subtract with no negated factor.
template <class V>
inline void fwd_one(V D, V M, V A, V B, V* y, V* ym) {
  const V both = per_value(D, -0.0, -0.0), im = per_value(D, 0.0, -0.0);
  const V X = addsub(M, D);                   // (-d, s)
  const V Xs = swapped(X);                    // (s, -d)
  const V Y = addsub(mul(Xs, A), mul(X, B));  // (U, W)
  *y = addsub(Y, flip(M, both));              // (p + U, W - q)
  *ym = addsub(flip(D, im), Y);               // (a - U, W - b)
}

template <class V>
inline void bwd_one(V D, V M, V c, V t, V* y, V* ym) {
  const V both = per_value(D, -0.0, -0.0), im = per_value(D, 0.0, -0.0);
  const V X = addsub(D, M);                   // (d, s)
  const V Xs = swapped(X);                    // (s, d)
  const V Y = addsub(mul(X, t), mul(Xs, c));  // (G, H)
  const V EF = addsub(D, flip(M, both));      // (e, f)
  *y = add(EF, Y);                            // (e + G, f + H)
  *ym = addsub(flip(EF, im), Y);              // (e - G, H - f)
}

// The mirrors come in and leave as one 256-bit access with its halves
// exchanged: one access and one exchange cost less than two 128-bit
// accesses.
using vec4::swap_halves;

// Z_j, Z_(j+1) in one register and Z_(M-j), Z_(M-j-1) in the other, both
// read before the block writes; the mirrors are written last, so the
// middle element M/2, met as j + 1 and as M - j - 1, keeps the mirror's
// value.
struct Two {
  v4 direct, mirrors;
};
inline Two load_two(const double* z, int64_t j, int64_t m) {
  return {in_register(vec4::ldu(z + 2 * j)), in_register(swap_halves(vec4::ldu(z + 2 * (m - j - 1))))};
}
inline void store_two(double* z, int64_t j, int64_t m, v4 y, v4 ym) {
  vec4::stu(z + 2 * j, y);
  vec4::stu(z + 2 * (m - j - 1), swap_halves(ym));
}
// A table member of j and j + 1, each in both places of its half.
inline v4 member(const double* t) { return vec4::load_dup_each(t); }

inline void fwd_halves(double* z, int64_t j, int64_t m, const double* blk) {
  const Two x = load_two(z, j, m);
  v4 y, ym;
  fwd_one(x.direct, x.mirrors, member(blk), member(blk + 2), &y, &ym);
  store_two(z, j, m, y, ym);
}
inline void bwd_halves(const double* in, double* out, int64_t j, int64_t m, const double* blk) {
  const Two x = load_two(in, j, m);
  v4 y, ym;
  bwd_one(x.direct, x.mirrors, member(blk), member(blk + 2), &y, &ym);
  store_two(out, j, m, y, ym);
}

// A table member of one index, in both places of the register.
inline v2 member_value(const double* t) { return vec::load_dup(t); }

// The values of j and j + 1 and of their mirrors, all four read before the
// block writes any of them (the callers keep the four apart, or M even,
// where j + 1 = M/2 is its own mirror).
struct Four {
  v2 d0, m0, d1, m1;
};
inline Four load_four(const double* z, int64_t j, int64_t m) {
  using L = vec::UnalignedPairs;
  return {in_register(L::ld(z + 2 * j)), in_register(L::ld(z + 2 * (m - j))), in_register(L::ld(z + 2 * j + 2)),
          in_register(L::ld(z + 2 * (m - j - 1)))};
}
// Writes j, M - j, j + 1, M - j - 1 in this order: the middle element,
// written twice, keeps its value as the mirror.
inline void store_four(double* z, int64_t j, int64_t m, v2 y0, v2 ym0, v2 y1, v2 ym1) {
  vec::UnalignedPairs::st(z + 2 * j, y0);
  vec::UnalignedPairs::st(z + 2 * (m - j), ym0);
  vec::UnalignedPairs::st(z + 2 * j + 2, y1);
  vec::UnalignedPairs::st(z + 2 * (m - j - 1), ym1);
}

inline void fwd_values(double* z, int64_t j, int64_t m, const double* blk) {
  const Four x = load_four(z, j, m);
  v2 y0, ym0, y1, ym1;
  fwd_one(x.d0, x.m0, member_value(blk), member_value(blk + 2), &y0, &ym0);
  fwd_one(x.d1, x.m1, member_value(blk + 1), member_value(blk + 3), &y1, &ym1);
  store_four(z, j, m, y0, ym0, y1, ym1);
}
inline void bwd_values(const double* in, double* out, int64_t j, int64_t m, const double* blk) {
  const Four x = load_four(in, j, m);
  v2 y0, ym0, y1, ym1;
  bwd_one(x.d0, x.m0, member_value(blk), member_value(blk + 2), &y0, &ym0);
  bwd_one(x.d1, x.m1, member_value(blk + 1), member_value(blk + 3), &y1, &ym1);
  store_four(out, j, m, y0, ym0, y1, ym1);
}

// The visits of a paired table block: by register halves in the AVX
// builds, by values in the others.
inline void fwd_block(double* z, int64_t j, int64_t m, const double* blk) {
  if constexpr (vec4::kWide)
    fwd_halves(z, j, m, blk);
  else
    fwd_values(z, j, m, blk);
}
inline void bwd_block(const double* in, double* out, int64_t j, int64_t m, const double* blk) {
  if constexpr (vec4::kWide)
    bwd_halves(in, out, j, m, blk);
  else
    bwd_values(in, out, j, m, blk);
}

}  // namespace split_visit
ZEB_BUILD_NS_END

#endif
