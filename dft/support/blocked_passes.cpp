// Map SUP_BLOCK_PASS, builds sse3 ssse3 sse42 avx.
// Blocked radix-8 and radix-4 passes over the blocked split layout, one
// source for the AVX build (four points per vector) and the SSE builds (two).
// Every point goes through the same operations in the same order whatever the
// lane width, so all builds give bit-identical results.
#include "dft/support/blocked_passes.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
#include "dft/support/trig_constants.h"
namespace {

// L points of one block as their real parts and their imaginary parts:
// four in the AVX build, two in the SSE builds.
namespace lanes = vec4::widest;
constexpr int L = kSupport.block_lanes;
static_assert(L * sizeof(double) == sizeof(lanes::pd), "a block's points fill one register");
typedef lanes::parts Z;
using lanes::add;
using lanes::mul;
using lanes::sub;
// a + r b and a - r b for the rotation r = -i forward, +i backward.
using lanes::add_rot;
using lanes::sub_rot;

constexpr double K = kSqrtHalf;

inline Z load(const double* p) { return {lanes::ldu(p), lanes::ldu(p + L)}; }
inline void store(double* p, Z z) {
  lanes::stu(p, z.re);
  lanes::stu(p + L, z.im);
}

// x times the factor t, or times its conjugate in the backward passes.
template <bool fwd>
inline Z mul(Z x, Z t) {
  if (fwd) return {sub(mul(x.re, t.re), mul(x.im, t.im)), add(mul(x.im, t.re), mul(x.re, t.im))};
  return {add(mul(x.re, t.re), mul(x.im, t.im)), sub(mul(x.im, t.re), mul(x.re, t.im))};
}

// (z.re + z.im, z.im - z.re) c and (z.re - z.im, z.re + z.im) c.
inline Z sum_diff(Z z, double c) { return {mul(add(z.re, z.im), lanes::dup(c)), mul(sub(z.im, z.re), lanes::dup(c))}; }
inline Z diff_sum(Z z, double c) { return {mul(sub(z.re, z.im), lanes::dup(c)), mul(add(z.re, z.im), lanes::dup(c))}; }

// One block of a radix-8 group: rows at stride rs doubles from s, results
// in rows at stride ds from p (p may be s).
template <bool fwd>
inline void radix8(const double* s, long rs, double* p, long ds, const double* t) {
  // Row r holds transform rev(r) and takes that slot's factor.
  static constexpr int slot[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  Z y[8];
  y[0] = load(s);
  for (int r = 1; r < 8; ++r) y[r] = mul<fwd>(load(s + r * rs), load(t + (slot[r] - 1) * 2 * L));
  const Z a = y[0] + y[1], b = y[0] - y[1], c = y[2] + y[3], d = y[2] - y[3];
  const Z e = y[4] + y[5], f = y[4] - y[5], g = y[6] + y[7], h = y[6] - y[7];
  const Z A0 = a + c, A2 = a - c, A1 = add_rot<fwd>(b, d), A3 = sub_rot<fwd>(b, d);
  const Z E0 = e + g, E2 = e - g, E1 = add_rot<fwd>(f, h), E3 = sub_rot<fwd>(f, h);
  // E1 times w, E3 times w^3, w = exp(-+ i pi/4)
  const Z P = fwd ? sum_diff(E1, K) : diff_sum(E1, K);
  const Z Q = fwd ? diff_sum(E3, -K) : sum_diff(E3, -K);
  store(p, A0 + E0);
  store(p + ds, A1 + P);
  store(p + 2 * ds, add_rot<fwd>(A2, E2));
  store(p + 3 * ds, A3 + Q);
  store(p + 4 * ds, A0 - E0);
  store(p + 5 * ds, A1 - P);
  store(p + 6 * ds, sub_rot<fwd>(A2, E2));
  store(p + 7 * ds, A3 - Q);
}

// One block of a radix-4 group with the full three-slot table.
template <bool fwd>
inline void radix4(const double* s, long rs, double* p, long ds, const double* t) {
  const Z y0 = load(s);
  const Z y1 = mul<fwd>(load(s + rs), load(t + 2 * L));
  const Z y2 = mul<fwd>(load(s + 2 * rs), load(t));
  const Z y3 = mul<fwd>(load(s + 3 * rs), load(t + 4 * L));
  const Z a = y0 + y1, b = y0 - y1, c = y2 + y3, d = y2 - y3;
  store(p, a + c);
  store(p + ds, add_rot<fwd>(b, d));
  store(p + 2 * ds, a - c);
  store(p + 3 * ds, sub_rot<fwd>(b, d));
}

// One block of the final radix-4 pass, as two radix-2 levels; put(q, z)
// takes result row q.  In the second half of the row the factors follow
// from those of the first half: T1(j) = T1(j - m/2) (1 - i)/sqrt(2) and
// T2(j) = -i T2(j - m/2).
template <bool fwd, bool second_half, class Put>
inline void radix4_final(const double* p, long rs, const double* t, Put put) {
  Z U = load(t);
  const Z V = load(t + 2 * L);
  if (second_half) U = sum_diff(U, K);
  // V z; in the second half turned by -i (V0 z), used conjugated backward,
  // which the sums take in.
  const Z r0 = load(p), v1 = mul<fwd>(load(p + rs), V);
  const Z r2 = load(p + 2 * rs), v3 = mul<fwd>(load(p + 3 * rs), V);
  const Z ps = second_half ? add_rot<fwd>(r0, v1) : r0 + v1;
  const Z pd = second_half ? sub_rot<fwd>(r0, v1) : r0 - v1;
  const Z qs = second_half ? add_rot<fwd>(r2, v3) : r2 + v3;
  const Z qd = second_half ? sub_rot<fwd>(r2, v3) : r2 - v3;
  const Z uq = mul<fwd>(qs, U), uqd = mul<fwd>(qd, U);
  put(0, ps + uq);
  put(1, add_rot<fwd>(pd, uqd));
  put(2, ps - uq);
  put(3, sub_rot<fwd>(pd, uqd));
}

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
        const auto put = [&](int q, Z z) { store(p + q * ds, z); };
        if (b < blocks / 2)
          radix4_final<fwd, false>(from + b * 2 * L, rs, t, put);
        else
          radix4_final<fwd, true>(from + b * 2 * L, rs, t, put);
      }
    } else if (R == 4) {
      for (long b = 0; b < blocks; ++b, t += 6 * L) radix4<fwd>(from + b * 2 * L, rs, group + b * 2 * L, ds, t);
    } else {
      for (long b = 0; b < blocks; ++b, t += 14 * L) radix8<fwd>(from + b * 2 * L, rs, group + b * 2 * L, ds, t);
    }
  }
}

// A group of L points as L interleaved complex values.
// A template, so that each width's branch is compiled for its own registers.
template <class P>
inline P interleaved(P z) {
  if constexpr (vec4::kWide) {
    const vec4::pd lo = vec4::evens(z.re, z.im), hi = vec4::odds(z.re, z.im);
    return {vec4::lows_permuted(lo, hi), vec4::highs_permuted(lo, hi)};
  } else {
    return {vec::lows(z.re, z.im), vec::highs(z.re, z.im)};
  }
}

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
      const auto put = [&](int q, Z z) { store(o + q * rows * rs, interleave ? interleaved(z) : z); };
      const double* from = src + (u * per_row + j) * 2 * L;
      if (second)
        radix4_final<fwd, true>(from, ss, t, put);
      else
        radix4_final<fwd, false>(from, ss, t, put);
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
