// Blocked radix-8 and radix-4 passes over the blocked split layout, one
// source for the AVX build (four points per vector) and the SSE builds (two).
// Every point goes through the same operations in the same order whatever the
// lane width, so all builds give bit-identical results.
#include <string.h>

#include "dft/support/blocked_passes.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

#if ZEB_DEFINES_SUP_BLOCK_PASS

ZEB_BUILD_NS_BEGIN
#include "dft/support/trig_constants.h"
namespace {

template <int L>
struct Lanes;
template <>
struct Lanes<2> {
  typedef double v __attribute__((vector_size(16)));
};
#ifdef __AVX__
template <>
struct Lanes<4> {
  typedef double v __attribute__((vector_size(32)));
};
#endif

constexpr double K = kSqrtHalf;

// L points of one block: their real parts and their imaginary parts.
template <int L>
struct Z {
  typedef typename Lanes<L>::v V;
  V re, im;

  static Z load(const double* p) {
    Z z;
    memcpy(&z.re, p, sizeof(V));
    memcpy(&z.im, p + L, sizeof(V));
    return z;
  }
  void store(double* p) const {
    memcpy(p, &re, sizeof(V));
    memcpy(p + L, &im, sizeof(V));
  }
  Z operator+(Z b) const { return {re + b.re, im + b.im}; }
  Z operator-(Z b) const { return {re - b.re, im - b.im}; }
  // -i z and +i z: exact, no arithmetic.
  Z minus_i() const { return {im, -re}; }
  Z plus_i() const { return {-im, re}; }
};

// x times the factor t, or times its conjugate in the backward passes.
template <bool fwd, int L>
inline Z<L> mul(Z<L> x, Z<L> t) {
  if (fwd) return {x.re * t.re - x.im * t.im, x.im * t.re + x.re * t.im};
  return {x.re * t.re + x.im * t.im, x.im * t.re - x.re * t.im};
}

// The rotation by -i forward, +i backward, and its opposite.
template <bool fwd, int L>
inline Z<L> rot(Z<L> z) { return fwd ? z.minus_i() : z.plus_i(); }
template <bool fwd, int L>
inline Z<L> unrot(Z<L> z) { return fwd ? z.plus_i() : z.minus_i(); }

// One block of a radix-8 group: rows at stride rs doubles from s, results
// in rows at stride ds from p (p may be s).
template <bool fwd, int L>
inline void radix8(const double* s, long rs, double* p, long ds, const double* t) {
  typedef Z<L> C;
  // Row r holds transform rev(r) and takes that slot's factor.
  static constexpr int slot[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  C y[8];
  y[0] = C::load(s);
  for (int r = 1; r < 8; ++r) y[r] = mul<fwd>(C::load(s + r * rs), C::load(t + (slot[r] - 1) * 2 * L));
  const C a = y[0] + y[1], b = y[0] - y[1], c = y[2] + y[3], d = y[2] - y[3];
  const C e = y[4] + y[5], f = y[4] - y[5], g = y[6] + y[7], h = y[6] - y[7];
  const C A0 = a + c, A2 = a - c, A1 = b + rot<fwd>(d), A3 = b + unrot<fwd>(d);
  const C E0 = e + g, E2 = e - g, E1 = f + rot<fwd>(h), E3 = f + unrot<fwd>(h);
  C P, Q;  // E1 times w, E3 times w^3, w = exp(-+ i pi/4)
  if (fwd) {
    P = {(E1.re + E1.im) * K, (E1.im - E1.re) * K};
    Q = {(E3.re - E3.im) * -K, (E3.re + E3.im) * -K};
  } else {
    P = {(E1.re - E1.im) * K, (E1.re + E1.im) * K};
    Q = {(E3.re + E3.im) * -K, (E3.im - E3.re) * -K};
  }
  (A0 + E0).store(p);
  (A1 + P).store(p + ds);
  (A2 + rot<fwd>(E2)).store(p + 2 * ds);
  (A3 + Q).store(p + 3 * ds);
  (A0 - E0).store(p + 4 * ds);
  (A1 - P).store(p + 5 * ds);
  (A2 + unrot<fwd>(E2)).store(p + 6 * ds);
  (A3 - Q).store(p + 7 * ds);
}

// One block of a radix-4 group with the full three-slot table.
template <bool fwd, int L>
inline void radix4(const double* s, long rs, double* p, long ds, const double* t) {
  typedef Z<L> C;
  const C y0 = C::load(s);
  const C y1 = mul<fwd>(C::load(s + rs), C::load(t + 2 * L));
  const C y2 = mul<fwd>(C::load(s + 2 * rs), C::load(t));
  const C y3 = mul<fwd>(C::load(s + 3 * rs), C::load(t + 4 * L));
  const C a = y0 + y1, b = y0 - y1, c = y2 + y3, d = y2 - y3;
  (a + c).store(p);
  (b + rot<fwd>(d)).store(p + ds);
  (a - c).store(p + 2 * ds);
  (b + unrot<fwd>(d)).store(p + 3 * ds);
}

// One block of the final radix-4 pass, as two radix-2 levels; put(q, z)
// takes result row q.  In the second half of the row the factors follow
// from those of the first half: T1(j) = T1(j - m/2) (1 - i)/sqrt(2) and
// T2(j) = -i T2(j - m/2).
template <bool fwd, bool second_half, int L, class Put>
inline void radix4_final(const double* p, long rs, const double* t, Put put) {
  typedef Z<L> C;
  C U = C::load(t);
  const C V = C::load(t + 2 * L);
  if (second_half) U = {(U.re + U.im) * K, (U.im - U.re) * K};
  // V z; in the second half -i (V0 z), used conjugated backward.
  auto times_v = [&](C z) {
    const C w = mul<fwd>(z, V);
    return second_half ? rot<fwd>(w) : w;
  };
  const C r0 = C::load(p), r1 = times_v(C::load(p + rs));
  const C r2 = C::load(p + 2 * rs), r3 = times_v(C::load(p + 3 * rs));
  const C ps = r0 + r1, pd = r0 - r1, qs = r2 + r3, qd = r2 - r3;
  const C uq = mul<fwd>(qs, U), uqd = mul<fwd>(qd, U);
  put(0, ps + uq);
  put(1, pd + rot<fwd>(uqd));
  put(2, ps - uq);
  put(3, pd + unrot<fwd>(uqd));
}

constexpr int L = kSupport.block_lanes;

// src rows rs doubles apart, their results in rows of 2 m doubles from dst.
template <int R, bool fwd>
void pass(const double* src, long rs, double* dst, int32_t m, int32_t count, const double* table) {
  const long ds = 2L * m, blocks = m / L;
  for (long g = 0; g < count; ++g) {
    const double* from = src + g * R * rs;
    double* group = dst + g * R * ds;
    const double* t = table;
    if (R == 4 && count == 1) {
      for (long b = 0; b < blocks; ++b, t += 4 * L) {
        if (b == blocks / 2) t = table;
        double* p = group + b * 2 * L;
        const auto put = [&](int q, Z<L> z) { z.store(p + q * ds); };
        if (b < blocks / 2)
          radix4_final<fwd, false, L>(from + b * 2 * L, rs, t, put);
        else
          radix4_final<fwd, true, L>(from + b * 2 * L, rs, t, put);
      }
    } else if (R == 4) {
      for (long b = 0; b < blocks; ++b, t += 6 * L) radix4<fwd, L>(from + b * 2 * L, rs, group + b * 2 * L, ds, t);
    } else {
      for (long b = 0; b < blocks; ++b, t += 14 * L) radix8<fwd, L>(from + b * 2 * L, rs, group + b * 2 * L, ds, t);
    }
  }
}

// A group of L points as L interleaved complex values.
#ifdef __AVX__
typedef long long Mask __attribute__((vector_size(32)));
constexpr Mask kLow = {0, 4, 1, 5}, kHigh = {2, 6, 3, 7};
#else
typedef long long Mask __attribute__((vector_size(16)));
constexpr Mask kLow = {0, 2}, kHigh = {1, 3};
#endif
inline Z<L> interleaved(Z<L> z) { return {__builtin_shuffle(z.re, z.im, kLow), __builtin_shuffle(z.re, z.im, kHigh)}; }

// The final pass from the 4 rows of m points at src (rows 2 m doubles
// apart) into the rows of the column block of cols columns they came from:
// position p of row q to row q m/cols + p/cols, column p % cols, rows rs
// doubles apart; the groups as they are, or interleaved.
template <bool fwd, bool interleave>
void last_to(const double* src, double* dst, long rs, int32_t m, int32_t cols, const double* table) {
  const long ss = 2L * m, per_row = cols / L, rows = m / cols;
  for (long u = 0; u < rows; ++u) {
    const bool second = u >= rows / 2;
    const double* t = table + (second ? u - rows / 2 : u) * per_row * 4 * L;
    for (long j = 0; j < per_row; ++j, t += 4 * L) {
      double* o = dst + u * rs + j * 2 * L;
      const auto put = [&](int q, Z<L> z) { (interleave ? interleaved(z) : z).store(o + q * rows * rs); };
      const double* from = src + (u * per_row + j) * 2 * L;
      if (second)
        radix4_final<fwd, true, L>(from, ss, t, put);
      else
        radix4_final<fwd, false, L>(from, ss, t, put);
    }
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_BLOCK_PASS(radix, dir, fwd)                                                                      \
  extern "C" void ZEB_SFX(zeb_dft_sup_block_r##radix##_##dir)(double* data, const void*, int32_t m,                \
                                                              int32_t count, const double* table) {              \
    pass<radix, fwd>(data, 2L * m, data, m, count, table);                                                        \
  }                                                                                                               \
  extern "C" void ZEB_SFX(zeb_dft_sup_block_r##radix##_from_##dir)(const double* src, int64_t rs, double* dst,     \
                                                                   int32_t m, int32_t count, const double* table) { \
    pass<radix, fwd>(src, rs, dst, m, count, table);                                                              \
  }
ZEB_BLOCK_PASS(8, fwd, true)
ZEB_BLOCK_PASS(4, fwd, true)
ZEB_BLOCK_PASS(8, bwd, false)
ZEB_BLOCK_PASS(4, bwd, false)

#define ZEB_BLOCK_LAST(dir, fwd)                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_sup_block_r4_last_to_##dir)(const double* src, double* dst, int64_t rs,          \
                                                              int32_t m, int32_t cols, int32_t interleave,        \
                                                              const double* table) {                              \
    if (interleave)                                                                                               \
      last_to<fwd, true>(src, dst, rs, m, cols, table);                                                           \
    else                                                                                                          \
      last_to<fwd, false>(src, dst, rs, m, cols, table);                                                          \
  }
ZEB_BLOCK_LAST(fwd, true)
ZEB_BLOCK_LAST(bwd, false)

#endif
