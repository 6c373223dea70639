/* The 32- and 64-point codelets: one decimation-in-frequency step N = R x 8
 * (R = 4 or 8).  A first pass of radix-R butterflies over x[j + 8m] for the
 * pairs of columns (j, j + 1), the twiddles, an exchange of register halves
 * that puts branches k and k + 1 side by side, and eight-point transforms
 * whose result registers hold X[k + R m] and X[k + 1 + R m], adjacent in the
 * output.  Every input is read before the first output is written, so the
 * output may be the input.  Split data runs the same codelet through other
 * loads and stores of its pairs, so both storages give the same bits.
 * The butterflies are the generated ones of pow2_butterflies.h; what is
 * written here is the data movement between them (the exchange of register
 * halves, the whole stores and half loads at 64 points), which decides the
 * codelets' speed and which the straight-line generators do not express.
 * The codelets of each length are a source of their own (the 32-point unit
 * algorithms.txt stamps, quad_codelets_64.cpp).  Per-build sources. */
#ifndef ZEB_DFT_POW2_QUAD_CODELET_H
#define ZEB_DFT_POW2_QUAD_CODELET_H

#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/n64_entries.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/batch_ahead.h"
#include "service/build/build.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/quad_butterflies.h"
#include "dft/support/trig_constants.h"

namespace {

struct root {
  double c, s;
};
// The root of a / 64 turns from the first octant by symmetry.
constexpr root root64(int a) {
  const int quadrant = (a / 16) % 4, r = a % 16;
  const root f = {kCosPi32[r], kCosPi32[16 - r]};
  switch (quadrant) {
    case 1: return {0.0 - f.s, f.c};
    case 2: return {0.0 - f.c, 0.0 - f.s};
    case 3: return {f.s, 0.0 - f.c};
    default: return f;
  }
}

// Twiddle registers (cos a, cos a, cos b, cos b) and (sin a, -sin a, sin b,
// -sin b) for the two values of a register, angles in 1/64 turns.
struct tw_regs {
  alignas(32) double c[4] = {};
  alignas(32) double s[4] = {};
};
constexpr tw_regs tw_pair(int a, int b) {
  const root x = root64(a), y = root64(b);
  return {{x.c, x.c, y.c, y.c}, {x.s, 0.0 - x.s, y.s, 0.0 - y.s}};
}

// t (cos, cos) + swap(t) (sin, -sin) forward, minus backward.
template <bool fwd>
inline Pair twiddle(Pair t, const tw_regs& w) {
  const v4d a = vec4::mul(t.v, vec4::ld(w.c));
  const v4d b = vec4::mul(vec4::swap(t.v), vec4::ld(w.s));
  return {fwd ? vec4::add(a, b) : vec4::sub(a, b)};
}

template <int N>
struct codelet_roots {
  static constexpr int R = N / 8, unit = 64 / N;
  // column pairs (j, j + 1) of branch k, j = 2 .. 6, before the exchange
  tw_regs cols[4][R];
  // (y_k(1), y_k+1(1)) after the exchange, k even
  tw_regs first[R / 2];
  // After the exchange, branches k and k + 1 (k even) side by side:
  // register 2 jp holds column 2 jp of both, register 2 jp + 1 column
  // 2 jp + 1, each value to take the root of (column x branch) / N turns.
  tw_regs exchanged[R / 2][8];
  constexpr codelet_roots() : cols(), first(), exchanged() {
    for (int jp = 1; jp < 4; ++jp)
      for (int k = 1; k < R; ++k) cols[jp][k] = tw_pair(2 * jp * k * unit, (2 * jp + 1) * k * unit);
    for (int k = 0; k < R; k += 2) first[k / 2] = tw_pair(k * unit, (k + 1) * unit);
    for (int k = 0; k < R; k += 2)
      for (int col = 1; col < 8; ++col) exchanged[k / 2][col] = tw_pair(col * k * unit, col * (k + 1) * unit);
  }
};

// The caller's data: the values at points p and p + 1 as one interleaved
// pair, from and to interleaved or split arrays of any alignment.
struct pairs_io {
  const double* in;
  double* out;
  Pair load(int p) const { return Pair{vec4::ldu(in + 2 * p)}; }
  void store(int p, Pair x) const { vec4::stu(out + 2 * p, x.v); }
};
struct split_io {
  const double *ir, *ii;
  double *or_, *oi;
  Pair load(int p) const { return Pair{vec4::pair_of(ir + p, ii + p)}; }
  void store(int p, Pair x) const { vec4::unpair(or_ + p, oi + p, x.v); }
};

// The branches' results of the first pass: sixteen registers at 32 points
// stay in registers, and the second pass puts branches k and k + 1 side by
// side by exchanging register halves after its twiddles.  At 64 points the
// thirty-two spill to memory either way, so the first pass stores each
// register whole and the second loads the halves of branches k and k + 1 side
// by side (where 256-bit operations are split, an exchange of halves in
// registers costs as much as an addition and shares its units); its twiddles
// then act on the exchanged registers, each value with its own root, as
// before.  Whole stores, each half loaded from one of them: a load that spans
// two half stores is not forwarded from the stores and waits until they reach
// the cache, and halves stored on their own cost twice the stores.
template <int N, bool fwd, bool scaled, class IO>
__attribute__((always_inline)) inline void codelet(const IO& io, double f) {
  constexpr int R = N / 8;
  constexpr bool through_memory = R == 8;
  static constexpr codelet_roots<N> roots{};
  const v4d factor = vec4::dup(f), half_root = vec4::dup(kSqrtHalf);
  Pair y[through_memory ? 1 : R][4];
  alignas(32) double ex[through_memory ? R / 2 : 1][4][2][4];
  for (int jp = 0; jp < 4; ++jp) {
    Pair a[R], b[R];
    for (int m = 0; m < R; ++m) {
      a[m] = io.load(2 * jp + 8 * m);
      // Each input feeds a sum and a difference: loaded once for both.
      if constexpr (through_memory) a[m].v = vec4::in_register(a[m].v);
      if (scaled) a[m] = times(a[m], factor);
    }
    if (R == 4)
      dft4<fwd>(a[0], a[1], a[2], a[3], b);
    else
      dft8<fwd>(a, b, half_root);
    for (int k = 0; k < R; ++k) {
      if constexpr (through_memory) {
        vec4::st(ex[k / 2][jp][k % 2], b[k].v);
      } else {
        y[k][jp] = b[k];
      }
    }
  }
  // The second pass is written out and the first keeps its loop: written out
  // too, the first pass fetches more code than the unrolling saves.
#pragma GCC unroll 4
  for (int kk = 0; kk < R / 2; ++kk) {
    const int k = 2 * kk;
    Pair z[8];
    if constexpr (through_memory) {
      z[0] = Pair{vec4::ldu_lows(ex[kk][0][0])};
      for (int col = 1; col < 8; ++col) {
        const double* p = ex[kk][col / 2][0];
        const Pair x{col % 2 ? vec4::ldu_highs(p) : vec4::ldu_lows(p)};
        z[col] = twiddle<fwd>(x, roots.exchanged[kk][col]);
        // Branch 0 keeps its value as it is (a unit root could turn -0 into +0).
        if (k == 0 && col >= 2) z[col] = Pair{vec4::blend_low(z[col].v, x.v)};
      }
    } else {
      z[0] = Pair{vec4::lows(y[k][0].v, y[k + 1][0].v)};
      z[1] = twiddle<fwd>(Pair{vec4::highs(y[k][0].v, y[k + 1][0].v)}, roots.first[kk]);
      for (int jp = 1; jp < 4; ++jp) {
        const Pair lo = k == 0 ? y[0][jp] : twiddle<fwd>(y[k][jp], roots.cols[jp][k]);
        const Pair hi = twiddle<fwd>(y[k + 1][jp], roots.cols[jp][k + 1]);
        z[2 * jp] = Pair{vec4::lows(lo.v, hi.v)};
        z[2 * jp + 1] = Pair{vec4::highs(lo.v, hi.v)};
      }
    }
    Pair x[8];
    dft8<fwd>(z, x, half_root);
    for (int m = 0; m < 8; ++m) io.store(k + R * m, x[m]);
  }
}

// A batch of N-point transforms with the codelet inline, through the batch
// loop of short transforms (dft/support/batch_ahead.h), which fetches further
// ahead than the next vector and streams the output from its buffer: streamed
// straight from the codelet's second pass, the output would let go of half
// lines, which costs most with a team on the machine.
template <int N, bool fwd>
void batch(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, int32_t stream) {
  zeb_batch_ahead<N>(in, out, count, in_step, out_step, stream != 0,
                     [](const double* x, double* y) { codelet<N, fwd, false>(pairs_io{x, y}, 1.0); });
}

}  // namespace
ZEB_BUILD_NS_END

// The entries of the codelets of length n and of their batch loops, for
// sources that use the build's namespace.
#define ZEB_QUAD_CODELETS(n, dir, fwd)                                                               \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_n##n##_##dir)(const double* in, double* out, const void*,   \
                                                       void*) {                                      \
    codelet<n, fwd, false>(pairs_io{in, out}, 1.0);                                                \
  }                                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_n##n##_scaled_##dir)(const double* in, double* out,          \
                                                              double s, void*) {                     \
    codelet<n, fwd, true>(pairs_io{in, out}, s);                                                    \
  }                                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_n##n##_##dir)(const double* ir, const double* ii,      \
                                                             double* or_, double* oi) {              \
    codelet<n, fwd, false>(split_io{ir, ii, or_, oi}, 1.0);                                         \
  }                                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_n##n##_scaled_##dir)(                                  \
      const double* ir, const double* ii, double* or_, double* oi, double s) {                      \
    codelet<n, fwd, true>(split_io{ir, ii, or_, oi}, s);                                            \
  }
#define ZEB_QUAD_BATCH(n, dir, fwd)                                                                     \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_n##n##_batch_##dir)(const double* in, double* out, int64_t count, \
                                                            int64_t in_step, int64_t out_step,            \
                                                            int32_t stream) {                             \
    batch<n, fwd>(in, out, count, in_step, out_step, stream);                                             \
  }

#endif
