// The loops of the mixed-radix passes on interleaved and split data: first
// passes through the digit-reversal list, twiddle passes (the last pass of
// split data is the twiddle pass of level 0 into the two output arrays) and
// the generic-radix passes.  The butterflies are generated
// (mixed_butterflies.h); the loops here only move data between the memory
// layouts and the lane types, through the sources and sinks of pass_io.h,
// so split and interleaved data get the same bits.  The AVX build runs two
// positions (four from split data) or column 0 of two odd-length groups per
// 256-bit step and finishes any count with 128-bit steps, so no count makes
// a pass touch memory outside its arrays.  Included by the sources of the
// passes, one per role (first, twiddle, split last, generic and quad-block
// passes, small plans), each compiled once per build of the passes
// (ZEB_PASSES_BUILDS).
#ifndef ZEB_DFT_PASSES_MIXED_LOOPS_H
#define ZEB_DFT_PASSES_MIXED_LOOPS_H

#include <immintrin.h>
#include <stdint.h>

#include <type_traits>

#include "dft/passes/cmix_passes.h"
#include "dft/passes/mixed_last.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN

#include "dft/passes/mixed_lanes.h"
#include "dft/passes/mixed_butterflies.h"
#include "dft/passes/pass_io.h"

namespace {

constexpr bool kWide = vec4::kWide;
// Pair blocks for even sub-lengths (else plain values throughout).
constexpr bool kPaired = kPasses.paired;

// The butterfly of radix R over lanes L.  Radix 5 adds x0 first in the
// 128-bit builds' first passes and in their column 0 of odd sub-lengths, and
// everywhere in the build without pair blocks; last everywhere else.  Radices
// 8 and 16 split by decimation in time for a lone position of the AVX build.
template <int R, bool fwd, bool x0_first, bool lone = false, class L>
ZEB_LANE_INLINE void butterfly(const L* x, L* y) {
  constexpr bool dit = lone && kWide;
  if constexpr (R == 8 && !dit) bfly_r8<fwd>(x, y);
  if constexpr (R == 8 && dit) bfly_r8_dit<fwd>(x, y);
  if constexpr (R == 16 && !dit) bfly_r16<fwd>(x, y);
  if constexpr (R == 16 && dit) bfly_r16_dit<fwd>(x, y);
  if constexpr (R == 2) bfly_r2<fwd>(x, y);
  if constexpr (R == 3) bfly_r3<fwd>(x, y);
  if constexpr (R == 4) bfly_r4<fwd>(x, y);
  if constexpr (R == 5 && x0_first) bfly_r5_first<fwd>(x, y);
  if constexpr (R == 5 && !x0_first) bfly_r5_last<fwd>(x, y);
  if constexpr (R == 7) bfly_r7<fwd>(x, y);
  if constexpr (R == 11) bfly_r11<fwd>(x, y);
  if constexpr (R == 13) bfly_r13<fwd>(x, y);
}

// ---- first passes ----
// The butterflies of four positions whose points sit side by side (x to
// x + 3, legs cs apart) as the four columns of one step, a leg one p4 load
// of the source; column c (point x + quad_point(c)) has its results go to
// o[c] in the layout of the first passes below.  Lone: the butterfly a position left
// without a partner gets (radices 8 and 16 split it otherwise).
template <int R, bool fwd, bool lone, class Source>
ZEB_LANE_INLINE void first_four(const Source& in, long x, long cs, double* const* o) {
  constexpr bool blocks = kPaired && R % 2 == 0;
  P4 a[R], y[R];
  for (int j = 0; j < R; ++j) a[j] = in.p4(x + j * cs);
  butterfly<R, fwd, !kWide, lone>(a, y);
  int p = 0;
  for (; p + 1 < R; p += 2) {
    if constexpr (blocks)
      v4_store_columns(o[0] + 2 * p, o[1] + 2 * p, o[2] + 2 * p, o[3] + 2 * p, y[p].re, y[p + 1].re, y[p].im,
                       y[p + 1].im);
    else
      v4_store_columns(o[0] + 2 * p, o[1] + 2 * p, o[2] + 2 * p, o[3] + 2 * p, y[p].re, y[p].im, y[p + 1].re,
                       y[p + 1].im);
  }
  if constexpr (R % 2 != 0) {  // the last value of an odd radix, (re, im) per column
    const vec4::pd lo = vec4::evens(y[p].re, y[p].im), hi = vec4::odds(y[p].re, y[p].im);
    vec::stu(o[0] + 2 * p, vec4::lo_half(lo));
    vec::stu(o[1] + 2 * p, vec4::lo_half(hi));
    vec::stu(o[2] + 2 * p, vec4::hi_half(lo));
    vec::stu(o[3] + 2 * p, vec4::hi_half(hi));
  }
}

// For list entry g and position k < count the R inputs at points
// list[g] + k s + j count s of the source go to outputs (g count + k) R + p:
// plain for odd R (and in the build without pair blocks), pair blocks for
// even R.  narrow: one position per step in the 128-bit lanes at every
// radix, for a whole small plan (small_plan_loops.h), whose counts and list
// are constants: there two positions per 256-bit step cost more in their
// inserts and extracts than they save (the radix-4 pass of 60 points a
// fifth more time).
template <int R, bool fwd, bool narrow = false, class Source>
void first_pass(Source in, long s, double* out, long count, long nlist, const int32_t* list) {
  constexpr bool x0_first = !kWide;
  constexpr bool blocks = kPaired && R % 2 == 0;
  const long cs = count * s;
  // Each position's inputs are read from its own first point, so the R
  // offsets j cs stay the same for every position and the loads need no
  // index arithmetic of their own.
  // One position's butterfly in the 128-bit lanes; lone: the butterfly a
  // position left without a partner gets.
  auto one = [&](long x, double* w, auto is_lone) __attribute__((always_inline)) {
    const Source from = in.at(x);
    C1 a[R], y[R];
    for (int j = 0; j < R; ++j) a[j] = from.c1(j * cs);
    butterfly<R, fwd, x0_first, decltype(is_lone)::value>(a, y);
    if constexpr (blocks)
      for (int p = 0; p < R; p += 2) c1_store_block(w + 2 * p, y[p], y[p + 1]);
    else
      for (int p = 0; p < R; ++p) c1_store(w + 2 * p, y[p]);
  };
  constexpr std::true_type lone{};
  if constexpr (kWide) {
    constexpr std::false_type paired{};
    // Positions x and x2 in the two halves, outputs at lo and hi.
    auto two = [&](long x, long x2, double* lo, double* hi, auto is_lone) __attribute__((always_inline)) {
      const Source from = in.at(x), from2 = in.at(x2);
      C2 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = from.c2_with(from2, j * cs);
      butterfly<R, fwd, x0_first, decltype(is_lone)::value>(a, y);
      if constexpr (blocks)
        for (int p = 0; p < R; p += 2) c2_store_blocks(lo + 2 * p, hi + 2 * p, y[p], y[p + 1]);
      else
        for (int p = 0; p < R; ++p) c2_store(lo + 2 * p, hi + 2 * p, y[p]);
    };
    // Entries g .. g + 3 whose points follow one another give position k of
    // each as the four columns of one step.  Each position
    // keeps the butterfly the pairing below gives it (the split one for the
    // last of an odd count), so the bits stay.
    auto four = [&](auto src, long g, long k, auto is_lone) __attribute__((always_inline)) {
      double* o[4];
      for (int c = 0; c < 4; ++c) o[c] = out + 2 * R * ((g + Source::quad_point(c)) * count + k);
      first_four<R, fwd, decltype(is_lone)::value>(src, list[g] + k * s, cs, o);
    };
    auto runs_on = [&](long g) {
      return g + 4 <= nlist && list[g + 1] == list[g] + 1 && list[g + 2] == list[g] + 2 && list[g + 3] == list[g] + 3;
    };
    if constexpr (R != 8 && R != 16 && !narrow) {
      // A pair may straddle two entries: the outputs run on, and a position
      // gets the same bits in either half or alone, so only the last of all
      // can be left without a partner (small counts such as 3 or 5 would
      // otherwise run a lone step per entry).
      const long total = count * nlist;
      long P = 0, g = 0, k = 0;  // position P = g count + k
      auto step = [&]() __attribute__((always_inline)) {
        long g2 = g, k2 = k + 1;
        if (k2 == count) g2 = g + 1, k2 = 0;
        double* lo = out + 2 * R * P;
        two(list[g] + k * s, list[g2] + k2 * s, lo, lo + 2 * R, paired);
        g = g2, k = k2 + 1;
        if (k == count) g = g2 + 1, k = 0;
      };
      for (; P + 1 < total; P += 2) step();
      if (P < total) one(list[g] + k * s, out + 2 * R * P, lone);
      return;
    }
    // The last position of an entry of odd count gets the lone butterfly.
    const long even = count - count % 2;
    if constexpr (R == 8 && !narrow) {
      // Radix 8: entries that run on as above, otherwise two positions of an
      // entry per 256-bit step, and the lone last positions of two entries as
      // one lone step.
      long held = -1;  // an entry whose lone position waits for a partner
      for (long g = 0; g < nlist; ++g) {
        if (runs_on(g)) {
          for (long k = 0; k < even; ++k) four(in, g, k, paired);
          if (even < count) four(in, g, even, lone);
          g += 3;
          continue;
        }
        const long x = list[g];
        double* o = out + 2 * R * g * count;
        for (long k = 0; k < even; k += 2) two(x + k * s, x + (k + 1) * s, o + 2 * R * k, o + 2 * R * (k + 1), paired);
        if (even == count) continue;
        if (held < 0) {
          held = g;
        } else {
          two(list[held] + even * s, x + even * s, out + 2 * R * (held * count + even), o + 2 * R * even, lone);
          held = -1;
        }
      }
      if (held >= 0) one(list[held] + even * s, out + 2 * R * (held * count + even), lone);
      return;
    }
    // Radix 16 (every radix, narrow; radix 8 from sources that run on) runs
    // one position per step in the 128-bit lanes: two positions in 256-bit
    // registers spill and move every load and store between register halves.
    for (long g = 0; g < nlist; ++g) {
      if constexpr (Source::plain_quads) {
        if (runs_on(g)) {
          long k = 0;
          for (; k < even; ++k) four(in, g, k, paired);
          if (k < count) four(in, g, k, lone);
          g += 3;
          continue;
        }
      }
      const long x = list[g];
      double* o = out + 2 * R * g * count;
      long k = 0;
      for (; k < even; ++k) one(x + k * s, o + 2 * R * k, paired);
      if (k < count) one(x + k * s, o + 2 * R * k, lone);
    }
  } else {
    for (long g = 0; g < nlist; ++g) {
      const long x = list[g];
      double* o = out + 2 * R * g * count;
      for (long k = 0; k < count; ++k) one(x + k * s, o + 2 * R * k, lone);
    }
  }
}

// The first passes of four sub-blocks whose points sit side by side: block
// b reads every point of the list's entries moved on by b and writes after
// the b blocks before it (nlist entries of count R-point butterflies each).
// Position k of an entry in the four blocks is one step, with the butterfly
// a call per block gives it (the lone one for the last position of an odd
// count), so the bits are those of the four calls.
template <int R, bool fwd>
void first_quad(split_source in, long s, double* out, long count, long nlist, const int32_t* list) {
  constexpr bool lone_last = R == 8 || R == 16;
  const long cs = count * s, span = 2L * R * count * nlist;
  for (long g = 0; g < nlist; ++g)
    for (long k = 0; k < count; ++k) {
      double* const o0 = out + 2L * R * (g * count + k);
      double* const o[4] = {o0, o0 + span, o0 + 2 * span, o0 + 3 * span};
      if (lone_last && count % 2 && k == count - 1)
        first_four<R, fwd, true>(in, list[g] + k * s, cs, o);
      else
        first_four<R, fwd, false>(in, list[g] + k * s, cs, o);
    }
}

// ---- twiddle passes ----
// Groups of R rows of m columns: y_q = row q times w_q(k) (row 0 as it is),
// the butterfly over q, result p to row p of the sink.  Every group uses the
// same twiddles; where they cost shuffles to load, a step loads those of its
// columns once and runs them over all groups.  A step loads all its values
// before it stores, so the
// source may be the sink's array.  The twiddles of a column start at power
// 1, or at power 0 where the planner's layout says so (the radices above the
// build's generic limit, which reach these loops only without a table of
// roots).
template <int R>
constexpr int kFrom = zeb_passes_stage_layout(kPasses, R, 2, false) == zeb_passes_layout::pair_from0 ||
                              zeb_passes_stage_layout(kPasses, R, 1, false) == zeb_passes_layout::plain_from0
                          ? 0
                          : 1;

// Passes over more than this many bytes (the top levels of large
// transforms) stream their rows and twiddles from beyond L2: R + 1 streams
// and more, so each step asks for the lines a few steps ahead.
constexpr long kStreamBytes = 1L << 19;
constexpr long kAheadColumns = 16;
ZEB_LANE_INLINE void prefetch(const double* p) { _mm_prefetch((const char*)p, _MM_HINT_T0); }

// The twiddles of the four columns whose pair rows start at t (the next
// column pair a row further on) as whole vectors, q = 1 .. R - 1: two whole
// loads and two lane permutes, cheaper than halves put together by inserts
// where 256-bit permutes are single operations.
template <int R>
ZEB_LANE_INLINE void join_twiddles(const double* t, vec4::pd* wr, vec4::pd* wi) {
  constexpr long row = 4 * (R - kFrom<R>);
  for (int q = 1; q < R; ++q) {
    const double* w = t + 4 * (q - kFrom<R>);
    const P4 j = p4_join_blocks(w, w + row);
    wr[q] = j.re;
    wi[q] = j.im;
  }
}

// Even m, pair blocks; the rows of a column pair are (R - from) blocks
// (Re w_q(k), Re w_q(k+1), Im w_q(k), Im w_q(k+1)), q = from .. R - 1.
// stream: a lone group over more than kStreamBytes, whose steps prefetch;
// a copy of its own keeps the test out of every other pass's steps.
template <int R, bool fwd, bool stream, class Sink>
void twiddle_even(const double* src, Sink dst, long m, long count, const double* tw) {
  constexpr int from = kFrom<R>;
  constexpr long row = 4 * (R - from);  // doubles per column pair of twiddles
  const long span = 2 * R * m;
  long k0 = 0;  // the columns from here on run two per step
  if constexpr (kWide) {
    // Four columns per step in the AVX build, two pair blocks per row put
    // together by permutes.  The columns run outside the groups: a block's
    // twiddles are joined once and kept (in registers, or a spill slot that
    // loads them whole) for every group.
    k0 = m - m % 4;
    for (long k = 0; k < k0; k += 4) {
      const double* t = tw + row * (k / 2);
      vec4::pd wr[R], wi[R];
      join_twiddles<R>(t, wr, wi);
      for (long g = 0; g < count; ++g) {
        const double* s = src + g * span + 2 * k;
        const long d = g * R * m + k;
        if (stream && k + kAheadColumns < m) {
          for (int q = 0; q < R; ++q) prefetch(s + 2 * q * m + 2 * kAheadColumns);
          for (long b = 0; b < 2 * row; b += 8) prefetch(t + row * (kAheadColumns / 2) + b);
        }
        P4 a[R], y[R];
        a[0] = p4_load_blocks(s);
        for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(p4_load_blocks(s + 2 * q * m), wr[q], wi[q]);
        butterfly<R, fwd, false>(a, y);
        for (int p = 0; p < R; ++p) dst.p4(d + p * m, y[p]);
      }
    }
  }
  // Two columns per step: groups run outside the columns and each step
  // loads its twiddles where it multiplies: held over the groups they
  // spill, and the spill stores share the one store port with the data's.
  for (long g = 0; g < count; ++g) {
    const double* t = tw + row * (k0 / 2);  // the column pair's twiddles, moved on by a row per step
    for (long k = k0; k < m; k += 2, t += row) {
      const double* s = src + g * span + 2 * k;
      const long d = g * R * m + k;
      if (stream && k + kAheadColumns < m) {
        // One line of a row holds four columns, of the twiddles one column pair.
        if (k % 4 == 0)
          for (int q = 0; q < R; ++q) prefetch(s + 2 * q * m + 2 * kAheadColumns);
        for (long b = 0; b < row; b += 8) prefetch(t + row * (kAheadColumns / 2) + b);
      }
      P2 a[R], y[R];
      a[0] = p2_load(s);
      for (int q = 1; q < R; ++q) {
        const P2 w = p2_load(t + 4 * (q - from));
        a[q] = ps_twiddle<fwd>(p2_load(s + 2 * q * m), w.re, w.im);
      }
      butterfly<R, fwd, false>(a, y);
      for (int p = 0; p < R; ++p) dst.p2(d + p * m, y[p]);
    }
  }
}

// Odd m (and every m of the build without pair blocks), plain values.
// Column 0 is not multiplied.  The 128-bit builds with pair blocks read
// radices 3 and 5 from rows of column pairs (1, 2), (3, 4), .. after R - 1
// unused slots; every other case reads R - from values (re, im) per column.
template <int R, bool fwd, bool one_group, bool stream, class Sink>
void twiddle_plain_groups(const double* src, Sink dst, long m, long groups, const double* tw) {
  const long count = one_group ? 1 : groups;
  constexpr bool pair_rows = kPaired && !kWide && (R == 3 || R == 5);
  constexpr int from = kFrom<R>;
  constexpr long row = 2 * (R - from);  // doubles per column of twiddles
  const long span = 2 * R * m;
  long g = 0;
  if constexpr (kWide) {
    for (; g + 1 < count; g += 2) {  // column 0 of two groups
      const double* s = src + g * span;
      const long d = g * R * m;
      C2 a[R], y[R];
      for (int q = 0; q < R; ++q) a[q] = c2_load(s + 2 * q * m, s + span + 2 * q * m);
      butterfly<R, fwd, !kWide>(a, y);
      for (int p = 0; p < R; ++p) dst.c2(d + p * m, d + R * m + p * m, y[p]);
    }
  }
  for (; g < count; ++g) {
    const double* s = src + g * span;
    const long d = g * R * m;
    C1 a[R], y[R];
    for (int q = 0; q < R; ++q) a[q] = c1_load(s + 2 * q * m);
    butterfly<R, fwd, !kWide>(a, y);
    for (int p = 0; p < R; ++p) dst.c1(d + p * m, y[p]);
  }
  // Column k + kAheadColumns's lines of a lone group too large for L2;
  // a line holds four columns of a row.
  auto ahead = [&](long k) __attribute__((always_inline)) {
    if (!stream || k + kAheadColumns >= m) return;
    if (k % 4 < 2)
      for (int q = 0; q < R; ++q) prefetch(src + 2 * (q * m + k + kAheadColumns));
    prefetch(tw + row * (k + kAheadColumns));
  };
  long k = 1;
  // Columns k, k + 1 as one pair in separate real and imaginary registers:
  // the twiddle products and the butterfly's swaps of parts need no
  // shuffles.  In the build without pair blocks this pays for pairing the
  // loads and stores at radix 5 only; at radices 2 to 4 the pairing costs
  // more shuffles than it saves.
  if constexpr (pair_rows || (!kPaired && R == 5)) {
    for (; k + 1 < m; k += 2) {
      ahead(k);
      P2 w[R];
      if constexpr (pair_rows) {
        const double* t = tw + 2 * (R - 1) + 4 * (R - 1) * ((k - 1) / 2);
        for (int q = 1; q < R; ++q) w[q] = p2_load(t + 4 * (q - 1));
      } else {
        const double* t = tw + row * k;
        for (int q = 1; q < R; ++q) w[q] = p2_gather(t + 2 * (q - from), t + row + 2 * (q - from));
      }
      for (g = 0; g < count; ++g) {
        const double* s = src + g * span + 2 * k;
        const long d = g * R * m + k;
        P2 a[R], y[R];
        a[0] = p2_gather(s, s + 2);
        for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(p2_gather(s + 2 * q * m, s + 2 * q * m + 2), w[q].re, w[q].im);
        butterfly<R, fwd, !kPaired>(a, y);
        for (int p = 0; p < R; ++p) dst.p2_plain(d + p * m, y[p]);
      }
    }
  }
  if constexpr (kWide) {
    // Columns k, k + 1 side by side in one 256-bit register: their plain
    // values are neighbours, so every load and store is one whole vector, and
    // a duplicate and a permute per power put the two twiddles in lanes.
    for (; k + 1 < m; k += 2) {
      if (stream) ahead(k);
      const double* t = tw + row * k;
      W2 w[R];
      for (int q = 1; q < R; ++q) w[q] = w2_load<fwd>(t + 2 * (q - from), t + row + 2 * (q - from));
      for (g = 0; g < count; ++g) {
        const double* s = src + g * span + 2 * k;
        const long d = g * R * m + k;
        C2 a[R], y[R];
        a[0] = C2{vec4::ldu(s)};
        for (int q = 1; q < R; ++q) a[q] = c2_twiddle(C2{vec4::ldu(s + 2 * q * m)}, w[q]);
        butterfly<R, fwd, !kPaired>(a, y);
        for (int p = 0; p < R; ++p) dst.c2_next(d + p * m, y[p]);
      }
    }
  }
  for (; k < m; ++k) {
    if (stream && k % 2) ahead(k);
    // Loaded once for all groups (the sink's stores may alias the table,
    // so the compiler would reload them per group).
    const double* t = tw + row * k;
    W1 w[R];
    for (int q = 1; q < R; ++q) w[q] = w1_load<fwd>(t + 2 * (q - from));
    for (g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      const long d = g * R * m + k;
      C1 a[R], y[R];
      a[0] = c1_load(s);
      for (int q = 1; q < R; ++q) a[q] = c1_twiddle(c1_load(s + 2 * q * m), w[q]);
      butterfly<R, fwd, !kPaired>(a, y);
      for (int p = 0; p < R; ++p) dst.c1(d + p * m, y[p]);
    }
  }
}

// A lone group (every pass above the cache blocks) runs its own copy of the
// loops: knowing the count, the compiler keeps each column's twiddles in
// registers instead of spilling them for the groups that never come (the
// spill stores compete with the data's for the one store port); one that
// streams from beyond L2 (stream) has a copy with the prefetches, so the
// others' steps carry no test for them.
template <int R, bool fwd, class Sink>
void twiddle_plain(const double* src, Sink dst, long m, long count, const double* tw) {
  if (count > 1)
    twiddle_plain_groups<R, fwd, false, false>(src, dst, m, count, tw);
  else if (2 * R * m * 8 > kStreamBytes)
    twiddle_plain_groups<R, fwd, true, true>(src, dst, m, 1, tw);
  else
    twiddle_plain_groups<R, fwd, true, false>(src, dst, m, 1, tw);
}

template <int R, bool fwd, class Sink>
void twiddle_pass(const double* src, Sink dst, long m, long count, const double* tw) {
  if (!(kPaired && m % 2 == 0))
    twiddle_plain<R, fwd>(src, dst, m, count, tw);
  else if (count == 1 && 2 * R * m * 8 > kStreamBytes)
    twiddle_even<R, fwd, true>(src, dst, m, count, tw);
  else
    twiddle_even<R, fwd, false>(src, dst, m, count, tw);
}

// ---- quad blocks ----
// Where every sub-transform's length is divisible by four, the AVX build
// keeps each four points 4b .. 4b + 3 of the work array as (re x4, im x4)
// (the small plans of small_plan_loops.h, and the driver's transforms of
// such lengths): every four columns of a row load and store as two whole
// vectors, and the twiddle passes move nothing between register halves,
// where pair blocks take two lane permutes per four columns at every load
// and store.  The first pass turns its four columns into quad blocks in
// registers, and the last level stores plain values.

// Lanes in swapped order (the small plans of small_plan_loops.h): lane c
// of a quad block holds point 4b + quad_lane(c), the middle two exchanged,
// so that unpacking the real and imaginary vectors gives points 4b, 4b + 1
// and 4b + 2, 4b + 3 as plain values in whole registers and the last level
// stores without moving halves.  Every level acts lane by lane, with
// twiddles in the same order, so the order changes no bit.
constexpr int quad_lane(int c) { return c == 1 ? 2 : c == 2 ? 1 : c; }

// Rows y[0 .. 3] of four columns (lanes) as each column's quad block (re
// at o[c], im at o[c] + 4), lanes in swapped order if asked.
template <bool swapped = false>
ZEB_LANE_INLINE void quad_columns(double* const* o, const P4* y) {
  for (int h = 0; h < 2; ++h) {
    auto row = [&](int c) { return h ? y[swapped ? quad_lane(c) : c].im : y[swapped ? quad_lane(c) : c].re; };
    const vec4::pd t0 = vec4::evens(row(0), row(1)), t1 = vec4::odds(row(0), row(1));
    const vec4::pd t2 = vec4::evens(row(2), row(3)), t3 = vec4::odds(row(2), row(3));
    vec4::stu(o[0] + 4 * h, vec4::lows_permuted(t0, t2));
    vec4::stu(o[1] + 4 * h, vec4::lows_permuted(t1, t3));
    vec4::stu(o[2] + 4 * h, vec4::highs_permuted(t0, t2));
    vec4::stu(o[3] + 4 * h, vec4::highs_permuted(t1, t3));
  }
}

// The R results of one position in the 128-bit lanes (a row of R columns,
// R divisible by four) as R / 4 quad blocks from o on, lanes in swapped
// order if asked.
// put(p, v) gets the quad block of results p .. p + 3.
template <int R, bool swapped = false, class Put>
ZEB_LANE_INLINE void quad_row_each(const C1* y, Put put) {
  constexpr auto lane = [](int c) { return swapped ? quad_lane(c) : c; };
  for (int p = 0; p < R; p += 4) {
    const C1 *y0 = y + p + lane(0), *y1 = y + p + lane(1), *y2 = y + p + lane(2), *y3 = y + p + lane(3);
    const __m128d r01 = vec::lows(y0->v, y1->v), r23 = vec::lows(y2->v, y3->v);
    const __m128d i01 = vec::highs(y0->v, y1->v), i23 = vec::highs(y2->v, y3->v);
    put(p, P4{vec4::join(r01, r23), vec4::join(i01, i23)});
  }
}
template <int R, bool swapped = false>
ZEB_LANE_INLINE void quad_row(double* o, const C1* y) {
  quad_row_each<R, swapped>(y, [&](int p, P4 v) __attribute__((always_inline)) {
    vec4::stu(o + 2 * p, v.re);
    vec4::stu(o + 2 * p + 4, v.im);
  });
}

// The R results of two positions in the two 128-bit halves (R divisible by
// four) as the quad blocks of their rows from o0 and o1 on, lanes in
// swapped order if asked; put(h, p, v) gets the quad block of results p ..
// p + 3 of the low (h = 0) or the high position.
template <int R, bool swapped = false, class Put>
ZEB_LANE_INLINE void quad_rows_each(const C2* y, Put put) {
  for (int p = 0; p < R; p += 4) {
    const C2 *y0 = y + p, *y1 = y + p + (swapped ? 2 : 1), *y2 = y + p + (swapped ? 1 : 2), *y3 = y + p + 3;
    const vec4::pd r0 = vec4::evens(y0->v, y1->v), r1 = vec4::evens(y2->v, y3->v);
    const vec4::pd i0 = vec4::odds(y0->v, y1->v), i1 = vec4::odds(y2->v, y3->v);
    put(0, p, P4{vec4::lows_permuted(r0, r1), vec4::lows_permuted(i0, i1)});
    put(1, p, P4{vec4::highs_permuted(r0, r1), vec4::highs_permuted(i0, i1)});
  }
}
template <int R, bool swapped = false>
ZEB_LANE_INLINE void quad_rows(double* o0, double* o1, const C2* y) {
  quad_rows_each<R, swapped>(y, [&](int h, int p, P4 v) __attribute__((always_inline)) {
    double* o = (h ? o1 : o0) + 2 * p;
    vec4::stu(o, v.re);
    vec4::stu(o + 4, v.im);
  });
}

// A twiddle level over quad blocks (m divisible by four): the steps of
// twiddle_even, columns outside the groups; plain: the last level, which
// stores plain (re, im) values; stream: a lone group beyond L2, whose steps
// ask for the lines of the columns kAheadColumns on (one line per row holds a
// step's four columns, two lines of twiddles a step's); swapped: lanes in
// swapped order, with twiddles of their own in the quad layout (column block
// k / 4, power q = 1 .. R - 1 as four real parts then four imaginary parts in
// lane order), where the others join the planner's pair rows; phases: a
// column block's twiddle products for all its groups first, written back over
// src (a work array the caller lets it overwrite), then the butterflies from
// those products: a radix-5 step's products and sums form one long chain that
// leaves the add pipes idle while it waits, and two phases of independent
// work keep them busy (at radix 3 the chain is short and the extra sweep
// costs more than it saves).  The products are the same values, so the bits
// stay.  Without products the rows come multiplied already (the pass before
// took them; small_plan_loops.h).  next_radix: the level after this one (of
// that radix, twiddles next_tw in the same quad layout) takes its rows
// multiplied: group g of this level is row g mod next_radix of a group of
// that level, whose columns are this level's (p m + k).
template <int R, bool fwd, bool plain, bool stream = false, bool swapped = false, bool phases = false,
          bool products = true, int next_radix = 0>
ZEB_LANE_INLINE void twiddle_quads(const double* src, double* dst, long m, long count, const double* tw,
                                   const double* next_tw = nullptr) {
  constexpr long row = 4 * (R - kFrom<R>);
  const long span = 2 * R * m;
  for (long k = 0; k < m; k += 4) {
    const double* t = swapped ? tw + 2 * (R - 1) * k : tw + row * (k / 2);
    if (stream && k + kAheadColumns < m) {
      for (int q = 0; q < R; ++q) prefetch(src + 2 * (q * m + k + kAheadColumns));
      for (long b = 0; b < 2 * row; b += 8) prefetch(t + row * (kAheadColumns / 2) + b);
    }
    vec4::pd wr[R], wi[R];
    if constexpr (swapped) {
      for (int q = 1; q < R; ++q) {
        wr[q] = vec4::ld(t + 8 * (q - 1));
        wi[q] = vec4::ld(t + 8 * (q - 1) + 4);
      }
    } else {
      join_twiddles<R>(t, wr, wi);
    }
    if constexpr (phases && products)
      for (long g = 0; g < count; ++g)
        for (int q = 1; q < R; ++q) {
          double* x = const_cast<double*>(src) + g * span + 2 * k + 2 * q * m;
          const P4 v = ps_twiddle<fwd>(P4{vec4::ldu(x), vec4::ldu(x + 4)}, wr[q], wi[q]);
          vec4::stu(x, v.re);
          vec4::stu(x + 4, v.im);
        }
    for (long g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      P4 a[R], y[R];
      a[0] = P4{vec4::ldu(s), vec4::ldu(s + 4)};
      for (int q = 1; q < R; ++q) {
        const double* x = s + 2 * q * m;
        a[q] = P4{vec4::ldu(x), vec4::ldu(x + 4)};
        if constexpr (!phases && products) a[q] = ps_twiddle<fwd>(a[q], wr[q], wi[q]);
      }
      butterfly<R, fwd, false>(a, y);
      for (int p = 0; p < R; ++p) {
        double* d = dst + 2 * (g * R * m + p * m + k);
        if constexpr (next_radix > 0) {
          const long q = g % next_radix;
          if (q > 0) {
            const double* t = next_tw + 2 * (next_radix - 1) * (p * m + k) + 8 * (q - 1);
            y[p] = ps_twiddle<fwd>(y[p], vec4::ld(t), vec4::ld(t + 4));
          }
        }
        if constexpr (plain && swapped) {
          vec4::stu(d, vec4::evens(y[p].re, y[p].im));
          vec4::stu(d + 4, vec4::odds(y[p].re, y[p].im));
        } else if constexpr (plain) {
          p4_store_plain(d, y[p]);
        } else {
          vec4::stu(d, y[p].re);
          vec4::stu(d + 4, y[p].im);
        }
      }
    }
  }
}

// The driver's form: a lone group beyond L2 streams.
template <int R, bool fwd, bool plain>
void twiddle_quads_pass(const double* src, double* dst, int32_t m, int32_t count, const double* tw) {
  if (count == 1 && 2 * R * m * 8 > kStreamBytes)
    twiddle_quads<R, fwd, plain, true>(src, dst, m, 1, tw);
  else
    twiddle_quads<R, fwd, plain>(src, dst, m, count, tw);
}

// The first pass of a whole transform into quad blocks, one list entry per
// input offset e < s in increasing e (the driver's input order): entry e,
// with digits q_0 .. q_(d-1) in the radices radix[] (q_0 the fastest), lands
// at point q_0 span[0] + .. + q_(d-1) span[d-1], and its positions k < count
// read points e + k s + j count s.  Neighbouring entries e, e + 1 are the two
// lanes of a 256-bit step, one whole load per leg with no shuffles (four
// entries as P4 columns would take two shuffles per leg and spill at radix
// 16); an entry left over takes one position per step.  Where the entries'
// positions lie a multiple of 4 KiB apart, every line a pair of entries reads
// falls in one set of the first-level cache and is gone before the next pair
// reads its other half: there four entries per step use each line whole.  Each
// position keeps the butterfly first_pass gives it (the lone one for the last
// of an odd count), so the bits are first_pass's.  ahead: inputs beyond the
// caches, each four entries ask for the lines of the entries kAheadEntries
// on; swapped: lanes in swapped order.
constexpr long kAheadEntries = 8;
template <int R, bool fwd, bool ahead, bool swapped = false>
void first_quads_in_order(cplx_source in, long s, double* out, long count, int digits, const int32_t* radix,
                          const int32_t* span) {
  const long cs = count * s, even = count - count % 2;
  int32_t digit[32] = {0};
  long at = 0;
  // The landing point of entry e, then at moves on to e + 1.
  auto next = [&]() __attribute__((always_inline)) {
    const long here = at;
    for (int i = 0; i < digits; ++i) {
      at += span[i];
      if (++digit[i] < radix[i]) break;
      at -= (long)radix[i] * span[i];
      digit[i] = 0;
    }
    return here;
  };
  auto fetch = [&](long e) __attribute__((always_inline)) {
    if (ahead && e + kAheadEntries < s)
      for (long j = 0; j < R; ++j)
        for (long k = 0; k < count; ++k) prefetch(in.x + 2 * (e + kAheadEntries + k * s + j * cs));
  };
  // Position k of entries e .. e + 3 (lanes in the order of cplx_source::p4).
  auto four = [&](long e, long k, const long* to, auto is_lone) __attribute__((always_inline)) {
    P4 a[R], y[R];
    for (int j = 0; j < R; ++j) a[j] = in.p4(e + k * s + j * cs);
    butterfly<R, fwd, false, decltype(is_lone)::value>(a, y);
    for (int p = 0; p < R; p += 4) {
      double* const op[4] = {out + 2 * (to[cplx_source::quad_point(0)] + R * k + p),
                             out + 2 * (to[cplx_source::quad_point(1)] + R * k + p),
                             out + 2 * (to[cplx_source::quad_point(2)] + R * k + p),
                             out + 2 * (to[cplx_source::quad_point(3)] + R * k + p)};
      quad_columns<swapped>(op, y + p);
    }
  };
  // Position k of entries e, e + 1, their rows at o0 and o1.
  auto two = [&](long e, double* o0, double* o1, auto is_lone) __attribute__((always_inline)) {
    C2 a[R], y[R];
    for (int j = 0; j < R; ++j) a[j] = C2{vec4::ldu(in.x + 2 * (e + j * cs))};
    butterfly<R, fwd, false, decltype(is_lone)::value>(a, y);
    quad_rows<R, swapped>(o0, o1, y);
  };
  auto one = [&](long x, double* o, auto is_lone) __attribute__((always_inline)) {
    C1 a[R], y[R];
    for (int j = 0; j < R; ++j) a[j] = in.c1(x + j * cs);
    butterfly<R, fwd, false, decltype(is_lone)::value>(a, y);
    quad_row<R, swapped>(o, y);
  };
  constexpr std::true_type lone{};
  constexpr std::false_type paired{};
  long e = 0;
  if ((16 * s) % 4096 == 0) {
    for (; e + 4 <= s; e += 4) {
      fetch(e);
      long to[4];
      for (int c = 0; c < 4; ++c) to[c] = next();
      for (long k = 0; k < even; ++k) four(e, k, to, paired);
      if (even < count) four(e, even, to, lone);
    }
  } else {
    for (; e + 2 <= s; e += 2) {
      if (e % 4 == 0) fetch(e);
      double* const o0 = out + 2 * next();
      double* const o1 = out + 2 * next();
      for (long k = 0; k < even; ++k) two(e + k * s, o0 + 2 * R * k, o1 + 2 * R * k, paired);
      if (even < count) two(e + even * s, o0 + 2 * R * even, o1 + 2 * R * even, lone);
    }
  }
  for (; e < s; ++e) {
    double* const o = out + 2 * next();
    for (long k = 0; k < even; ++k) one(e + k * s, o + 2 * R * k, paired);
    if (even < count) one(e + even * s, o + 2 * R * even, lone);
  }
}

template <int R, bool fwd>
void first_quads(const double* in, int32_t s, double* out, int32_t count, int32_t digits, const int32_t* radix,
                 const int32_t* span, int32_t ahead) {
  if (ahead)
    first_quads_in_order<R, fwd, true>(cplx_source{in}, s, out, count, digits, radix, span);
  else
    first_quads_in_order<R, fwd, false>(cplx_source{in}, s, out, count, digits, radix, span);
}

// ---- two levels in one pass ----
// The twiddle passes of a level (one group of R0 rows of R1 m1 columns) and
// of the level below it (R1 rows of m1 columns, one group per row of the
// first) over plain values: each column k < m1 of the lower level takes the
// R0 x R1 points it reaches through both levels before it stores, which
// saves a sweep over the data between the two.  Every value gets the
// butterflies and products of the two passes, so the bits are theirs; a
// step loads all its points before it stores, so src may be dst.
template <int R1, int R0, bool fwd>
void two_levels(const double* src, double* dst, long m1, const double* tw1, const double* tw0) {
  static_assert(R1 > 0 && !kPaired, "plain values only");
  constexpr long row1 = 2 * (R1 - kFrom<R1>), row0 = 2 * (R0 - kFrom<R0>);
  const long m0 = R1 * m1;
  // twiddled: column k > 0 of the lower level (column 0 is not multiplied).
  auto step = [&](long k, auto twiddled) __attribute__((always_inline)) {
    C1 t[R0][R1];
    W1 w[R1];
    if constexpr (decltype(twiddled)::value)
      for (int q = 1; q < R1; ++q) w[q] = w1_load<fwd>(tw1 + row1 * k + 2 * (q - kFrom<R1>));
    for (int b = 0; b < R0; ++b) {
      const double* s = src + 2 * (b * m0 + k);
      C1 a[R1];
      a[0] = c1_load(s);
      for (int q = 1; q < R1; ++q) {
        a[q] = c1_load(s + 2 * q * m1);
        if constexpr (decltype(twiddled)::value) a[q] = c1_twiddle(a[q], w[q]);
      }
      butterfly<R1, fwd, true>(a, t[b]);
    }
    for (int p = 0; p < R1; ++p) {
      const long k0 = p * m1 + k;
      C1 a[R0], y[R0];
      a[0] = t[0][p];
      const bool column0 = !decltype(twiddled)::value && p == 0;  // k0 == 0
      for (int b = 1; b < R0; ++b)
        a[b] = column0 ? t[b][p] : c1_twiddle(t[b][p], w1_load<fwd>(tw0 + row0 * k0 + 2 * (b - kFrom<R0>)));
      butterfly<R0, fwd, true>(a, y);
      for (int b = 0; b < R0; ++b) c1_store(dst + 2 * (b * m0 + k0), y[b]);
    }
  };
  if (m1 > 0) step(0, std::false_type{});
  for (long k = 1; k < m1; ++k) step(k, std::true_type{});
}

// ---- two sibling blocks in lanes ----
// Two blocks of the same level share every twiddle, so the build without
// pair blocks runs two sibling sub-transforms in lockstep: a point of
// block A and the same point of block B form one lane pair, (re A, re B)
// and (im A, im B), which every level but the last loads and stores whole,
// with each twiddle broadcast once for both.  The first pass gathers its
// inputs from plain values and the last level scatters plain values back.
// Every value gets the butterfly and products the plain passes give it
// (x_0 first, as everywhere in this build), so the bits are theirs.
// The lane area keeps the real parts' pairs apart from the imaginary
// parts', each as an array of 16-byte entries: where the pair is the two
// halves of an even top radix, the real parts then sit where the top
// level's output at point i goes and the imaginary parts where point
// i + m goes, so that level reads and writes the same bytes.
struct lanes_area {
  double *re, *im;
  ZEB_IO_INLINE lanes_area at(long i) const { return lanes_area{re + 2 * i, im + 2 * i}; }
  ZEB_IO_INLINE P2 load(long i) const { return P2{vec::ldu(re + 2 * i), vec::ldu(im + 2 * i)}; }
  ZEB_IO_INLINE void store(long i, P2 y) const {
    vec::stu(re + 2 * i, y.re);
    vec::stu(im + 2 * i, y.im);
  }
};
// Blocks A and B as plain values.
struct lanes_plain {
  double *a, *b;
  ZEB_IO_INLINE P2 load(long i) const { return p2_gather(a + 2 * i, b + 2 * i); }
  ZEB_IO_INLINE void store(long i, P2 y) const { p2_scatter(a + 2 * i, b + 2 * i, y); }
};

// The first pass of blocks A (from in) and B (from in + delta points) into
// the lane area: entry g, position k as first_pass gives it.
template <int R, bool fwd>
void first_lanes(const double* in, long delta, long s, lanes_area to, long count, long nlist, const int32_t* list) {
  const long cs = count * s;
  const lanes_plain from{(double*)in, (double*)in + 2 * delta};
  for (long g = 0; g < nlist; ++g)
    for (long k = 0; k < count; ++k) {
      const long x = list[g] + k * s, o = (g * count + k) * R;
      P2 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = from.load(x + j * cs);
      butterfly<R, fwd, true, true>(a, y);
      for (int p = 0; p < R; ++p) to.store(o + p, y[p]);
    }
}

// A twiddle level of both blocks: the steps of twiddle_plain_groups, a
// column's twiddles loaded once for all groups, column 0 not multiplied.
template <int R, bool fwd, class Src, class Sink>
void twiddle_lanes(Src src, Sink dst, long m, long count, const double* tw) {
  constexpr long row = 2 * (R - kFrom<R>);
  const long span = R * m;
  for (long g = 0; g < count; ++g) {
    P2 a[R], y[R];
    for (int q = 0; q < R; ++q) a[q] = src.load(g * span + q * m);
    butterfly<R, fwd, true>(a, y);
    for (int p = 0; p < R; ++p) dst.store(g * span + p * m, y[p]);
  }
  for (long k = 1; k < m; ++k) {
    const double* t = tw + row * k;
    __m128d wr[R], wi[R];
    for (int q = 1; q < R; ++q) {
      // Each part in both lanes: one load and two copying shuffles.
      const __m128d w = vec::ldu(t + 2 * (q - kFrom<R>));
      wr[q] = vec::copy_lo(w);
      wi[q] = vec::copy_hi(w);
    }
    for (long g = 0; g < count; ++g) {
      const long d = g * span + k;
      P2 a[R], y[R];
      a[0] = src.load(d);
      for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(src.load(d + q * m), wr[q], wi[q]);
      butterfly<R, fwd, true>(a, y);
      for (int p = 0; p < R; ++p) dst.store(d + p * m, y[p]);
    }
  }
}

// The top level of even radix R0 over the lane areas of its sub-transforms
// 2j and 2j + 1, j < R0 / 2, each m0 points: their real parts' pairs at
// points 2j m0 .. 2j m0 + m0 - 1 of w, their imaginary parts' m0 points on,
// so column k reads points k + b m0, b < R0, and writes the same points of
// y (which may be w); the plain pass's products and butterfly
// (twiddle_plain_groups).  With R1 > 0, the level of radix R1 below it
// (m1 = m0 / R1 columns, twiddles tw1) runs in the same step on the lane
// pairs, as two_levels runs the two on plain values, twiddles broadcast
// once for all pairs; else tw1 and m1 are unused and m1 columns are m0.
template <int R1, int R0, bool fwd>
void lanes_top(const double* w, double* y, long m1, const double* tw1, const double* tw0) {
  static_assert(R0 % 2 == 0, "sub-transforms in pairs");
  constexpr int Q = R1 > 0 ? R1 : 1;
  constexpr long row1 = 2 * (Q - kFrom<Q>), row0 = 2 * (R0 - kFrom<R0>);
  const long m0 = Q * m1;
  auto step = [&](long k, auto twiddled) __attribute__((always_inline)) {
    constexpr bool tw = decltype(twiddled)::value;
    P2 t[R0 / 2][Q];
    for (int j = 0; j < R0 / 2; ++j) {
      const lanes_area in{(double*)w + 4 * j * m0, (double*)w + 2 * (2 * j + 1) * m0};
      if constexpr (R1 > 0) {
        P2 a[R1];
        for (int q = 0; q < R1; ++q) a[q] = in.load(q * m1 + k);
        if constexpr (tw)
          for (int q = 1; q < R1; ++q) {
            const __m128d v = vec::ldu(tw1 + row1 * k + 2 * (q - kFrom<R1>));
            a[q] = ps_twiddle<fwd>(a[q], vec::copy_lo(v), vec::copy_hi(v));
          }
        butterfly<R1, fwd, true>(a, t[j]);
      } else {
        t[j][0] = in.load(k);
      }
    }
    for (int p = 0; p < Q; ++p) {
      const long k0 = p * m1 + k;
      C1 a[R0], out[R0];
      for (int j = 0; j < R0 / 2; ++j) {
        a[2 * j] = C1{vec::lows(t[j][p].re, t[j][p].im)};
        a[2 * j + 1] = C1{vec::highs(t[j][p].re, t[j][p].im)};
      }
      if (tw || p > 0)
        for (int b = 1; b < R0; ++b) a[b] = c1_twiddle(a[b], w1_load<fwd>(tw0 + row0 * k0 + 2 * (b - kFrom<R0>)));
      butterfly<R0, fwd, true>(a, out);
      for (int b = 0; b < R0; ++b) c1_store(y + 2 * (b * m0 + k0), out[b]);
    }
  };
  if (m1 > 0) step(0, std::false_type{});
  for (long k = 1; k < m1; ++k) step(k, std::true_type{});
}

// ---- generic radix ----
// The radix-r DFT from the table of W^n = exp(-2 pi i n / r) (re, im at
// doubles 2n, 2n + 1): the pair sums S_j and differences D_j in work, y_0 =
// x_0 + S_1 + .. + S_h, and for p = 1 .. h, A = sum S_j Re W^(jp) and B = sum
// D_j Im W^(jp) in increasing j, y_p = A + iB and y_(r-p) = A - iB forward
// (exchanged backward).  x0_first: A starts from x_0, else x_0 is added
// after the last term; B starts from zero.
// The radix is an int or, for the radices of with_radix, an integral
// constant: then the sums unroll, the pair sums and differences stay in
// registers rather than work, and the roots come as generic_roots, each
// part already in both halves of a register, made once per pass.
template <class Radix>
constexpr int kGenericTerms = 1;
template <int r>
constexpr int kGenericTerms<std::integral_constant<int, r>> = r;
template <int r>
struct generic_roots {
  __m128d at[2 * r];
  explicit generic_roots(const double* table) {
    for (int i = 0; i < 2 * r; ++i) at[i] = vec::dup(table[i]);
  }
  ZEB_IO_INLINE __m128d operator[](int i) const { return at[i]; }
};
// The table as the generic DFT reads it: the roots of a constant radix as
// generic_roots, of any other as the plain table.
template <class Radix, class Run>
ZEB_LANE_INLINE void with_roots(Radix, const double* table, Run run) {
  if constexpr (std::is_integral_v<Radix>)
    run(table);
  else
    run(generic_roots<Radix::value>(table));
}

template <bool fwd, bool x0_first, class L, class Load, class Store, class Radix, class Roots>
ZEB_LANE_INLINE void generic_dft(Radix radix, const Roots& table, L* scratch, Load x, Store put) {
  const int r = radix;
  const int h = (r - 1) / 2;
  L local[kGenericTerms<Radix>];
  L* const work = std::is_integral_v<Radix> ? scratch : local;
  const L x0 = x(0);
  L y0 = x0;
  for (int j = 1; j <= h; ++j) {
    L a = x(j), b = x(r - j);
    work[2 * j - 2] = bf_add(a, b);
    work[2 * j - 1] = bf_sub(a, b);
    y0 = bf_add(y0, work[2 * j - 2]);
  }
  put(0, y0);
  for (int p = 1; p <= h; ++p) {
    L a, b;
    bf_zero(b);
    a = b;
    if (x0_first) a = x0;
    int e = 0;
    for (int j = 1; j <= h; ++j) {
      e += p;
      if (e >= r) e -= r;
      a = bf_add(a, bf_mulc(work[2 * j - 2], table[2 * e]));
      b = bf_add(b, bf_mulc(work[2 * j - 1], table[2 * e + 1]));
    }
    if (!x0_first) a = bf_add(a, x0);
    const L ib = bf_pi(b);
    put(fwd ? p : r - p, bf_add(a, ib));
    put(fwd ? r - p : p, bf_sub(a, ib));
  }
}

// The radices a plan reaches the generic passes with but without a table
// of roots: the even ones the build has no pass of its own for (2, 4, 8 and
// 16 on the levels of power-of-two stage plans), through their butterflies.
template <class F>
ZEB_LANE_INLINE void untabled(int r, F run) {
  switch (r) {
    case 2: return run(std::integral_constant<int, 2>());
    case 4: return run(std::integral_constant<int, 4>());
    case 8: return run(std::integral_constant<int, 8>());
    default: return run(std::integral_constant<int, 16>());
  }
}

// The odd radices from 7 to 23 that this build has no passes of its own
// for run as constants; larger ones as the int.
#define ZEB_GENERIC_IS_OWN(r, a) || r == a
constexpr bool own_radix(int r) { return false ZEB_CMIX_TWIDDLE_RADICES(ZEB_GENERIC_IS_OWN, r); }
#undef ZEB_GENERIC_IS_OWN
template <class F>
ZEB_LANE_INLINE void with_radix(int r, F run) {
  if constexpr (!own_radix(7))
    if (r == 7) return run(std::integral_constant<int, 7>());
  if constexpr (!own_radix(11))
    if (r == 11) return run(std::integral_constant<int, 11>());
  if constexpr (!own_radix(13))
    if (r == 13) return run(std::integral_constant<int, 13>());
  if (r == 17) return run(std::integral_constant<int, 17>());
  if (r == 19) return run(std::integral_constant<int, 19>());
  if (r == 23) return run(std::integral_constant<int, 23>());
  run(r);
}

// One group: position k < count reads points k s + j count s of the source.
template <bool fwd, class Source>
void generic_first(Source in, long s, double* out, int r, long count, const double* table, void* work) {
  if (table == nullptr) {
    static const int32_t zero = 0;
    return untabled(r, [&](auto R) { first_pass<R, fwd>(in, s, out, count, 1, &zero); });
  }
  const long cs = count * s;
  with_radix(r, [&](auto radix) {
    with_roots(radix, table, [&](const auto& roots) {
      for (long k = 0; k < count; ++k) {
        double* o = out + 2 * k * r;
        generic_dft<fwd, true>(
            radix, roots, (C1*)work, [&](int j) { return in.c1(k * s + j * cs); },
            [&](int p, C1 y) { c1_store(o + 2 * p, y); });
      }
    });
  });
}

// One group of r sub-transforms of m points.
template <bool fwd, class Sink>
void generic_twiddle(const double* src, Sink dst, int r, long m, const double* table, const double* tw,
                     void* work) {
  if (table == nullptr) return untabled(r, [&](auto R) { twiddle_pass<R, fwd>(src, dst, m, 1, tw); });
  with_radix(r, [&](auto radix) {
    with_roots(radix, table, [&](const auto& roots) {
      if (kPaired && m % 2 == 0) {
        for (long k = 0; k < m; k += 2) {
          const double* t = tw + 2 * r * k;
          generic_dft<fwd, false>(
              radix, roots, (P2*)work,
              [&](int q) {
                P2 v = p2_load(src + 2 * (q * m + k));
                if (q == 0) return v;
                P2 w = p2_load(t + 4 * q);
                return ps_twiddle<fwd>(v, w.re, w.im);
              },
              [&](int p, P2 y) { dst.p2(p * m + k, y); });
        }
        return;
      }
      // Column 0 is not multiplied.
      auto column = [&](long k, auto twiddled) __attribute__((always_inline)) {
        const double* t = tw + 2 * r * k;
        generic_dft<fwd, true>(
            radix, roots, (C1*)work,
            [&](int q) {
              C1 v = c1_load(src + 2 * (q * m + k));
              if (q == 0 || !decltype(twiddled)::value) return v;
              return c1_twiddle(v, w1_load<fwd>(t + 2 * q));
            },
            [&](int p, C1 y) { dst.c1(p * m + k, y); });
      };
      if (m > 0) column(0, std::false_type{});
      for (long k = 1; k < m; ++k) column(k, std::true_type{});
    });
  });
}

// The last pass of split data: the twiddle pass of one group into the two
// output arrays, with aligned stores where both allow them.
template <class Run>
ZEB_LANE_INLINE void to_split(double* re, double* im, Run run) {
  if (split_aligned(re, im))
    run(split_sink<true>{re, im});
  else
    run(split_sink<false>{re, im});
}

template <int R, bool fwd>
void twiddle_plain_out(const double* src, double* dst, int32_t m, int32_t count, const double* tw) {
  twiddle_pass<R, fwd>(src, plain_sink{{dst}}, m, count, tw);
}

}  // namespace

ZEB_BUILD_NS_END

// The extern "C" entries, both directions, of a two-level pass template
// `tmpl` named stem_r<r1>x<r0>_<dir> (zeb_dft_cmix_two_fn's form).
#define ZEB_TWO_LEVEL_ENTRY(stem, tmpl, r1, r0, dir, fwd)                                                    \
  extern "C" void ZEB_SFX(stem##_r##r1##x##r0##_##dir)(const double* src, double* dst, int32_t m1,          \
                                                       const double* tw1, const double* tw0) {              \
    ZEB_BUILD_NS::tmpl<r1, r0, fwd>(src, dst, m1, tw1, tw0);                                                \
  }
#define ZEB_TWO_LEVEL_ENTRIES(stem, tmpl, r1, r0) \
  ZEB_TWO_LEVEL_ENTRY(stem, tmpl, r1, r0, fwd, true) ZEB_TWO_LEVEL_ENTRY(stem, tmpl, r1, r0, bwd, false)

// An entry from split input: the loop loop<r, fwd> as name_r<r>_<dir>.
// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.
#define ZEB_SPLIT_FIRST_ENTRY(name, loop, r, dir, fwd)                                                 \
  extern "C" void ZEB_SFX(name##_r##r##_##dir)(const double* re, const double* im, int32_t s, double* out, \
                                              int32_t count, int32_t nlist, const int32_t* list) {        \
    ZEB_BUILD_NS::loop<r, fwd>(ZEB_BUILD_NS::split_source{re, im}, s, out, count, nlist, list);           \
  }
// The first pass of radix r from interleaved and from split input, both
// directions.
#define ZEB_MIXED_FIRST_DIR(r, dir, fwd)                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_r##r##_##dir)(const double* in, int32_t s, double* out, \
                                                            int32_t count, int32_t nlist,            \
                                                            const int32_t* list) {                   \
    ZEB_BUILD_NS::first_pass<r, fwd>(ZEB_BUILD_NS::cplx_source{in}, s, out, count, nlist, list);   \
  }                                                                                                 \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first, first_pass, r, dir, fwd)
#define ZEB_MIXED_FIRST(r, unused) ZEB_MIXED_FIRST_DIR(r, fwd, true) ZEB_MIXED_FIRST_DIR(r, bwd, false)
// The first passes from the two arrays of split input over four sub-blocks
// at neighbouring points at once, radix r, both directions.
#define ZEB_SPLIT_QUAD(r, unused)                                            \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, fwd, true) \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, bwd, false)

#endif
