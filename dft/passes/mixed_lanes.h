/* Lane types of the mixed-radix passes, the vocabulary the generated
 * butterflies (mixed_butterflies.h) are written in, and the adapters between
 * the passes' memory layouts and the lanes:
 *   C1        one complex value (re, im) in a 128-bit register;
 *   C2        two complex values, one per 128-bit half of a vec4 value;
 *   PS<V>     the real parts of two (V = __m128d) or four (V = vec4::pd)
 *             values in one register and their imaginary parts in another,
 *             which is how pair-blocked data (re e, re e+1, im e, im e+1) and
 *             split data load.
 * Every operation acts part by part with one rounding, so a butterfly gives
 * the same bits in every lane type.  Every build compiles every lane type;
 * the loops run the four-double ones in the AVX build (vec4::kWide) only.
 * Included inside a build namespace by
 * per-build sources only, after <immintrin.h>, service/build/vec128.h and
 * service/build/vec256.h, whose operations the lanes are made of. */
#ifndef ZEB_DFT_PASSES_MIXED_LANES_H
#define ZEB_DFT_PASSES_MIXED_LANES_H

#define ZEB_LANE_INLINE static inline __attribute__((always_inline))

// ---- one complex value per 128-bit register ----
struct C1 {
  __m128d v;
};
ZEB_LANE_INLINE C1 bf_add(C1 a, C1 b) { return C1{vec::add(a.v, b.v)}; }
ZEB_LANE_INLINE C1 bf_sub(C1 a, C1 b) { return C1{vec::sub(a.v, b.v)}; }
ZEB_LANE_INLINE C1 bf_mulc(C1 a, double c) { return C1{vec::mul(a.v, vec::dup(c))}; }
/* The same product with c already in both halves of a register. */
ZEB_LANE_INLINE C1 bf_mulc(C1 a, __m128d c) { return C1{vec::mul(a.v, c)}; }
ZEB_LANE_INLINE C1 bf_mi(C1 a) { return C1{vec::mul_mi(a.v)}; }
ZEB_LANE_INLINE C1 bf_xmul(C1 a, double p, double q) { return C1{vec::mul(vec::swap(a.v), vec::set(p, q))}; }
ZEB_LANE_INLINE C1 bf_rot(C1 a, double k0, double k1, double k2, double k3) {
  return C1{vec::add(vec::mul(a.v, vec::set(k0, k2)), vec::mul(vec::swap(a.v), vec::set(k1, k3)))};
}
ZEB_LANE_INLINE C1 bf_pi(C1 a) { return C1{vec::mul_pi(a.v)}; }
ZEB_LANE_INLINE void bf_zero(C1& a) { a.v = vec::zero(); }
ZEB_LANE_INLINE C1 c1_load(const double* p) { return C1{vec::UnalignedPairs::ld(p)}; }
ZEB_LANE_INLINE void c1_store(double* p, C1 a) { vec::UnalignedPairs::st(p, a.v); }
/* The twiddle w = (wr, wi) of one column as a multiplier: wr in both
 * halves, and wi with the sign of the direction folded in, (-wi, wi)
 * forward and (wi, -wi) backward.  A product with a negated factor is the
 * negated product to the bit, so folding the sign in once per column gives
 * the bits of negating every product. */
struct W1 {
  __m128d re, im;
};
template <bool fwd>
ZEB_LANE_INLINE W1 w1_load(const double* w) {
  const __m128d sign = fwd ? vec::set(-0.0, 0.0) : vec::set(0.0, -0.0);
  if constexpr (vec::kSse3) return W1{vec::dup(w[0]), vec::flip(vec::dup(w[1]), sign)};
  // Without a duplicating load, one load and the copying shuffles.
  const __m128d t = vec::ldu(w);
  return W1{vec::copy_lo(t), vec::flip(vec::copy_hi(t), sign)};
}
/* a w (fwd) or a conj(w): (wr re - wi im, wr im + wi re) or
 * (wr re + wi im, wr im - wi re). */
ZEB_LANE_INLINE C1 c1_twiddle(C1 a, W1 w) {
  return C1{vec::add(vec::mul(a.v, w.re), vec::mul(vec::swap(a.v), w.im))};
}

// ---- real and imaginary parts in separate registers ----
// The PS template calls the vocabulary of both widths by one name each: the
// register type picks vec's or vec4's operation.
namespace ps_lanes {
using vec::add;
using vec::mul;
using vec::sub;
using vec4::add;
using vec4::mul;
using vec4::sub;
}  // namespace ps_lanes
// A product by a constant: the register of the constant is the width's dup,
// which a double argument cannot pick by overload.
ZEB_LANE_INLINE __m128d v_mulc(__m128d a, double c) { return vec::mul(a, vec::dup(c)); }
ZEB_LANE_INLINE vec4::pd v_mulc(vec4::pd a, double c) { return vec4::mul(a, vec4::dup(c)); }
/* Negation as the compiler's own operation, not a sign mask: it then folds
 * b + (-a) into b - a, which IEEE arithmetic defines as the same value,
 * and drops the mask operation from the butterflies' products by -i.  A
 * template, since only the single-register types have the operation: the
 * SSE builds never instantiate it on their two-register vec4 form. */
template <class V>
ZEB_LANE_INLINE V v_neg(V a) {
  return -a;
}
ZEB_LANE_INLINE void v_zero(__m128d& a) { a = vec::zero(); }
ZEB_LANE_INLINE void v_zero(vec4::pd& a) { a = vec4::zero(); }

template <class V>
struct PS {
  V re, im;
};
template <class V>
ZEB_LANE_INLINE PS<V> bf_add(PS<V> a, PS<V> b) { return PS<V>{ps_lanes::add(a.re, b.re), ps_lanes::add(a.im, b.im)}; }
template <class V>
ZEB_LANE_INLINE PS<V> bf_sub(PS<V> a, PS<V> b) { return PS<V>{ps_lanes::sub(a.re, b.re), ps_lanes::sub(a.im, b.im)}; }
template <class V>
ZEB_LANE_INLINE PS<V> bf_mulc(PS<V> a, double c) { return PS<V>{v_mulc(a.re, c), v_mulc(a.im, c)}; }
template <class V>
ZEB_LANE_INLINE PS<V> bf_mi(PS<V> a) { return PS<V>{a.im, v_neg(a.re)}; }
template <class V>
ZEB_LANE_INLINE PS<V> bf_rot(PS<V> a, double k0, double k1, double k2, double k3) {
  return PS<V>{ps_lanes::add(v_mulc(a.re, k0), v_mulc(a.im, k1)),
               ps_lanes::add(v_mulc(a.im, k2), v_mulc(a.re, k3))};
}
template <class V>
ZEB_LANE_INLINE PS<V> bf_pi(PS<V> a) { return PS<V>{v_neg(a.im), a.re}; }
template <class V>
ZEB_LANE_INLINE void bf_zero(PS<V>& a) {
  v_zero(a.re);
  v_zero(a.im);
}
template <class V>
ZEB_LANE_INLINE PS<V> bf_xmul(PS<V> a, double p, double q) { return PS<V>{v_mulc(a.im, p), v_mulc(a.re, q)}; }
/* a w (fwd) or a conj(w), w given by its real and imaginary parts:
 * (wr re - wi im, im wr + re wi) or (wr re + wi im, im wr - re wi). */
template <bool fwd, class V>
ZEB_LANE_INLINE PS<V> ps_twiddle(PS<V> a, V wr, V wi) {
  using namespace ps_lanes;
  if (fwd) return PS<V>{sub(mul(wr, a.re), mul(wi, a.im)), add(mul(a.im, wr), mul(a.re, wi))};
  return PS<V>{add(mul(wr, a.re), mul(wi, a.im)), sub(mul(a.im, wr), mul(a.re, wi))};
}
// The vector types' alignment and aliasing attributes do not reach the
// template argument; PS members are never reached through other types.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
typedef PS<__m128d> P2;
#pragma GCC diagnostic pop
ZEB_LANE_INLINE P2 bf_mulc(P2 a, __m128d c) { return P2{vec::mul(a.re, c), vec::mul(a.im, c)}; }
/* One pair block (re e, re e+1, im e, im e+1). */
ZEB_LANE_INLINE P2 p2_load(const double* p) { return P2{vec::ldu(p), vec::ldu(p + 2)}; }
ZEB_LANE_INLINE void p2_store(double* p, P2 a) {
  vec::stu(p, a.re);
  vec::stu(p + 2, a.im);
}
/* Two plain values at p and q as one pair (odd-length columns k, k + 1). */
ZEB_LANE_INLINE P2 p2_gather(const double* p, const double* q) {
  __m128d a = vec::ldu(p), b = vec::ldu(q);
  return P2{vec::lows(a, b), vec::highs(a, b)};
}
ZEB_LANE_INLINE void p2_scatter(double* p, double* q, P2 a) {
  vec::stu(p, vec::lows(a.re, a.im));
  vec::stu(q, vec::highs(a.re, a.im));
}
/* Two single values y0, y1 as one pair block. */
ZEB_LANE_INLINE void c1_store_block(double* p, C1 y0, C1 y1) {
  vec::stu(p, vec::lows(y0.v, y1.v));
  vec::stu(p + 2, vec::highs(y0.v, y1.v));
}

// ---- two complex values per vec4 value ----
/* Every move between 128-bit halves goes through memory, inserts and
 * extracts: a lane-crossing permute of two registers costs eight
 * micro-ops and three cycles of throughput on the first Zen cores, where an
 * insert or extract costs one or two, and the passes move halves at every
 * load and store. */
/* (lo[0], lo[1], hi[0], hi[1]). */
ZEB_LANE_INLINE vec4::pd v4_join(const double* lo, const double* hi) {
  return vec4::join(vec::ldu(lo), vec::ldu(hi));
}
/* The low half of a to lo, the high half to hi. */
ZEB_LANE_INLINE void v4_part(double* lo, double* hi, vec4::pd a) {
  vec::stu(lo, vec4::lo_half(a));
  vec::stu(hi, vec4::hi_half(a));
}
struct C2 {
  vec4::pd v;
};
ZEB_LANE_INLINE C2 bf_add(C2 a, C2 b) { return C2{vec4::add(a.v, b.v)}; }
ZEB_LANE_INLINE C2 bf_sub(C2 a, C2 b) { return C2{vec4::sub(a.v, b.v)}; }
ZEB_LANE_INLINE C2 bf_mulc(C2 a, double c) { return C2{vec4::mul(a.v, vec4::dup(c))}; }
ZEB_LANE_INLINE C2 bf_mi(C2 a) { return C2{vec4::mul_mi(a.v)}; }
ZEB_LANE_INLINE C2 bf_xmul(C2 a, double p, double q) {
  return C2{vec4::mul(vec4::swap(a.v), vec4::set(p, q, p, q))};
}
ZEB_LANE_INLINE C2 bf_rot(C2 a, double k0, double k1, double k2, double k3) {
  return C2{vec4::add(vec4::mul(a.v, vec4::set(k0, k2, k0, k2)), vec4::mul(vec4::swap(a.v), vec4::set(k1, k3, k1, k3)))};
}
/* Values at p (low half) and q (high half). */
ZEB_LANE_INLINE C2 c2_load(const double* p, const double* q) { return C2{v4_join(p, q)}; }
ZEB_LANE_INLINE void c2_store(double* p, double* q, C2 a) { v4_part(p, q, a.v); }
/* The twiddles of two columns, w at p (low half) and q (high half), as the
 * multiplier of W1 in each half. */
struct W2 {
  vec4::pd re, im;
};
template <bool fwd>
ZEB_LANE_INLINE W2 w2_load(const double* p, const double* q) {
  const vec4::pd sign = fwd ? vec4::set(-0.0, 0.0, -0.0, 0.0) : vec4::set(0.0, -0.0, 0.0, -0.0);
  const vec4::pd w = v4_join(p, q);
  return W2{vec4::dup_lo(w), vec4::flip(vec4::dup_hi(w), sign)};
}
ZEB_LANE_INLINE C2 c2_twiddle(C2 a, W2 w) {
  return C2{vec4::add(vec4::mul(a.v, w.re), vec4::mul(vec4::swap(a.v), w.im))};
}
/* Two 16-byte halves y0 = (a, b) and y1 = (c, d) of a C2 pair at each
 * position as the pair blocks (re y0, re y1, im y0, im y1) of the low and the
 * high position. */
ZEB_LANE_INLINE void c2_store_blocks(double* lo, double* hi, C2 y0, C2 y1) {
  v4_part(lo, hi, vec4::evens(y0.v, y1.v));
  v4_part(lo + 2, hi + 2, vec4::odds(y0.v, y1.v));
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
typedef PS<vec4::pd> P4;
#pragma GCC diagnostic pop
/* Pair blocks at lo and hi (points e, e + 1 and f, f + 1) as one P4: two
 * whole loads and two lane-crossing permutes, which cores with full 256-bit
 * units run as one micro-op each (loads and inserts, and extracts for the
 * stores below, take longer there). */
ZEB_LANE_INLINE P4 p4_join_blocks(const double* lo, const double* hi) {
  const vec4::pd a = vec4::ldu(lo), b = vec4::ldu(hi);
  return P4{vec4::lows_permuted(a, b), vec4::highs_permuted(a, b)};
}
/* Two pair blocks at p and p + 4 (points e .. e + 3) as one P4. */
ZEB_LANE_INLINE P4 p4_load_blocks(const double* p) { return p4_join_blocks(p, p + 4); }
ZEB_LANE_INLINE void p4_store_blocks(double* p, P4 a) {
  vec4::stu(p, vec4::lows_permuted(a.re, a.im));
  vec4::stu(p + 4, vec4::highs_permuted(a.re, a.im));
}
/* Points e .. e + 3 of a P4 as plain (re, im) values from p on. */
ZEB_LANE_INLINE void p4_store_plain(double* p, P4 a) {
  const vec4::pd lo = vec4::evens(a.re, a.im), hi = vec4::odds(a.re, a.im);
  vec4::stu(p, vec4::lows_permuted(lo, hi));
  vec4::stu(p + 4, vec4::highs_permuted(lo, hi));
}
/* Rows r0 .. r3 of four columns as the columns' four doubles at o0 .. o3:
 * column c gets (r0[c], r1[c], r2[c], r3[c]). */
ZEB_LANE_INLINE void v4_store_columns(double* o0, double* o1, double* o2, double* o3, vec4::pd r0, vec4::pd r1,
                                      vec4::pd r2, vec4::pd r3) {
  v4_part(o0, o2, vec4::evens(r0, r1));
  v4_part(o1, o3, vec4::odds(r0, r1));
  v4_part(o0 + 2, o2 + 2, vec4::evens(r2, r3));
  v4_part(o1 + 2, o3 + 2, vec4::odds(r2, r3));
}

#endif
