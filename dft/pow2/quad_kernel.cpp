// Map POW2_QUAD_KERNEL, builds avx.
// The one-call power-of-two transform on the quad-split layout: a first pass
// that gathers the input through the bit-reversal index table, radix-8 and
// radix-4 decimation-in-time twiddle passes in place in the work area (those
// of sub-transforms up to 1024 points block by block while the block stays
// in the first-level cache), and a last pass that writes interleaved pairs.
// Both directions read the same table of forward roots.  Split data runs the
// same passes: only the first pass's loads and the last pass's stores
// differ, so both storages give the same bits.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/quad_plan.h"
#include "dft/pow2/quad_twiddles.h"
#include "dft/support/lazy_table.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/prefetch_next.h"
#include "service/build/build.h"
#include "service/build/vec256.h"
#include "service/team_phase.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/quad_butterflies.h"
#include "dft/support/trig_constants.h"
#include "dft/pow2/reversed_bits.h"

namespace {

// One unit in the last place below sqrt(1/2): the value the passes' eighth
// turns are made with.
const double kEighth = kSinPi4;

// Complex position p (a multiple of 4) of the quad-split area.
inline Quad load_quad(const double* w, int64_t p) {
  return {vec4::ld(w + 2 * p), vec4::ld(w + 2 * p + 4)};
}
// q held in registers: each part is read by two products or a sum and a
// difference, and folded into its users it is loaded once for each.
inline Quad in_registers(Quad q) { return {vec4::in_register(q.re), vec4::in_register(q.im)}; }
inline void store_quad(double* w, int64_t p, Quad q) {
  vec4::st(w + 2 * p, q.re);
  vec4::st(w + 2 * p + 4, q.im);
}
inline void store_quad_any(double* w, int64_t p, Quad q) {
  vec4::stu(w + 2 * p, q.re);
  vec4::stu(w + 2 * p + 4, q.im);
}
// Four interleaved values at any double address and back.
inline Quad load_pairs(const double* x) {
  const v4d lo = vec4::ldu_lows(x), hi = vec4::ldu_highs(x);
  return {vec4::evens(lo, hi), vec4::odds(lo, hi)};
}
inline void store_pairs(double* x, Quad q) {
  const v4d lo = vec4::evens(q.re, q.im), hi = vec4::odds(q.re, q.im);
  vec4::stu_lows(x, lo, hi);
  vec4::stu_highs(x + 4, lo, hi);
}
// The same from a group in lane order 0, 2, 1, 3: no exchange of halves.
inline void store_pairs_swapped(double* x, Quad q) {
  vec4::stu(x, vec4::evens(q.re, q.im));
  vec4::stu(x + 4, vec4::odds(q.re, q.im));
}
// The last two radix-4 passes of 1024 points stay two sweeps of the area:
// fused, a step holds twice the groups there are registers for, and the
// spills cost as many loads and stores as the sweep they save.  The passes
// are bound by their loads and stores as much as by their additions.

// y[0] .. y[3] in the lane order of the area: 0, 2, 1, 3 when swapped.
template <bool swapped, class T>
struct lane_ordered {
  T g[4];
  explicit lane_ordered(const T* y) : g{y[0], y[swapped ? 2 : 1], y[swapped ? 1 : 2], y[3]} {}
};

// Lane l of y[0] .. y[3] as one group at position at[l], l = 0 .. 3: a
// 4 x 4 transposition whose low 128-bit halves are stored where they
// belong and whose high halves are joined by one exchange of halves per
// group (a half exchange costs as much as an addition and shares its
// units: one per group instead of one per stored high half).
inline void store_transposed(double* w, const Quad* y, const int64_t* at) {
  const v4d r0 = vec4::evens(y[0].re, y[1].re), r1 = vec4::odds(y[0].re, y[1].re);
  const v4d r2 = vec4::evens(y[2].re, y[3].re), r3 = vec4::odds(y[2].re, y[3].re);
  const v4d i0 = vec4::evens(y[0].im, y[1].im), i1 = vec4::odds(y[0].im, y[1].im);
  const v4d i2 = vec4::evens(y[2].im, y[3].im), i3 = vec4::odds(y[2].im, y[3].im);
  vec4::stu_lows(w + 2 * at[0], r0, r2);
  vec4::stu_lows(w + 2 * at[0] + 4, i0, i2);
  vec4::stu_lows(w + 2 * at[1], r1, r3);
  vec4::stu_lows(w + 2 * at[1] + 4, i1, i3);
  vec4::stu(w + 2 * at[2], vec4::highs_permuted(r0, r2));
  vec4::stu(w + 2 * at[2] + 4, vec4::highs_permuted(i0, i2));
  vec4::stu(w + 2 * at[3], vec4::highs_permuted(r1, r3));
  vec4::stu(w + 2 * at[3] + 4, vec4::highs_permuted(i1, i3));
}

// Four values of two columns side by side as interleaved pairs, y[0] .. y[3]:
// the first column's group at lo from low halves, the second's at hi
// joined from high halves by one exchange of halves per vector.
inline void store_pair_groups(double* lo, double* hi, const Pair* y) {
  const v4d r01 = vec4::evens(y[0].v, y[1].v), r23 = vec4::evens(y[2].v, y[3].v);
  const v4d i01 = vec4::odds(y[0].v, y[1].v), i23 = vec4::odds(y[2].v, y[3].v);
  vec4::stu_lows(lo, r01, r23);
  vec4::stu_lows(lo + 4, i01, i23);
  vec4::stu(hi, vec4::highs_permuted(r01, r23));
  vec4::stu(hi + 4, vec4::highs_permuted(i01, i23));
}

// a times the stored root (cos, -sin) forward, times its conjugate backward.
// Each part of the root is a memory operand of the two products that use
// it: a load of its own would take two more registers, which the radix-8
// steps would have to spill.
template <bool fwd>
inline Quad twiddle(Quad a, const double* t) {
  const v4d c = vec4::ld(t), s = vec4::ld(t + 4);
  if (fwd)
    return {vec4::sub(vec4::mul(a.re, c), vec4::mul(a.im, s)),
            vec4::add(vec4::mul(a.re, s), vec4::mul(a.im, c))};
  return {vec4::add(vec4::mul(a.re, c), vec4::mul(a.im, s)),
          vec4::sub(vec4::mul(a.im, c), vec4::mul(a.re, s))};
}

template <int R, bool fwd>
inline void butterfly(const Quad* a, Quad* y) {
  if (R == 4)
    dft4<fwd>(a[0], a[1], a[2], a[3], y);
  else
    dft8<fwd>(a, y, vec4::dup(kEighth));
}

// Where a pass writes the group of four values from point p: back into the
// area, or (the last pass) to the output in the quad-split layout, as
// interleaved pairs or into split arrays.  The caller's data may have any
// alignment.
struct to_area {
  double* w;
  void put(int64_t p, Quad q) const { store_quad(w, p, q); }
};
struct to_quads {
  double* out;
  void put(int64_t p, Quad q) const { store_quad_any(out, p, q); }
};
// f times q with the products and sums of the array utilities' complex
// multiply (xr yr - xi yi, xr yi + xi yr, x = f).
inline Quad product(Quad f, Quad q) {
  return {vec4::sub(vec4::mul(f.re, q.re), vec4::mul(f.im, q.im)),
          vec4::add(vec4::mul(f.re, q.im), vec4::mul(f.im, q.re))};
}
// The last pass of Bluestein's forward transform: each value times the
// filter's spectrum on its way out, as pairs.  The filter is read in the
// same streams as the stores.
struct to_filtered_pairs {
  double* out;
  const double* filter;
  void put(int64_t p, Quad q) const { store_pairs(out + 2 * p, product(load_pairs(filter + 2 * p), q)); }
};
// The last pass of Bluestein's backward transform: the first l values
// times the chirp, as pairs into the output of l values; the rest of the
// padded vector is never read and is not stored.
struct to_chirped_pairs {
  double* out;
  const double* chirp;
  int64_t l;
  void put(int64_t p, Quad q) const {
    if (p + 4 <= l) {
      store_pairs(out + 2 * p, product(load_pairs(chirp + 2 * p), q));
    } else if (p < l) {
      alignas(32) double re[4], im[4];
      vec4::st(re, q.re);
      vec4::st(im, q.im);
      for (int64_t i = p; i < l; ++i) {
        const double cr = chirp[2 * i], ci = chirp[2 * i + 1], wr = re[i - p], wi = im[i - p];
        out[2 * i] = cr * wr - ci * wi;
        out[2 * i + 1] = cr * wi + ci * wr;
      }
    }
  }
};
template <bool swapped>
struct to_pairs {
  double* out;
  void put(int64_t p, Quad q) const {
    if (swapped)
      store_pairs_swapped(out + 2 * p, q);
    else
      store_pairs(out + 2 * p, q);
  }
};
// The sub-transforms of a blocked driver that reads its input straight:
// quad-split groups into the output, scaled or not, streamed past the
// caches when the output is on a 32-byte boundary.  A group is 64 bytes and
// the last pass writes each leg's groups in address order, so the streamed
// lines are written whole.
template <bool stream, bool scaled>
struct to_quads_from_area {
  double* out;
  v4d f;
  void put(int64_t p, Quad q) const {
    if (scaled) q = {vec4::mul(q.re, f), vec4::mul(q.im, f)};
    if (stream) {
      vec4::stream(out + 2 * p, q.re);
      vec4::stream(out + 2 * p + 4, q.im);
    } else {
      store_quad_any(out, p, q);
    }
  }
};
struct to_split {
  double *re, *im;
  void put(int64_t p, Quad q) const {
    vec4::stu(re + p, q.re);
    vec4::stu(im + p, q.im);
  }
};

// Where the first pass reads: four values from point p as a group, or the
// values at p and p + 1 as interleaved pairs; interleaved or split input.
// quads: the radix-8 first pass reads groups of four (a split group is two
// plain loads; interleaved ones take shuffles, so those read pairs).
struct from_pairs {
  static constexpr bool quads = false;
  static constexpr bool upper_half_zero = false;
  const double* in;
  Quad quad(int64_t p) const { return load_pairs(in + 2 * p); }
  Pair pair(int64_t p) const { return Pair{vec4::ldu(in + 2 * p)}; }
};
// Bluestein's padded vector: interleaved values whose second half is zero,
// as the chirp-z length n is at least 2l - 1 for l values.  The radix-4
// first pass takes those as zero registers instead of loading them, so
// they need not be written either; the sums with them are made as they
// were.
struct from_padded : from_pairs {
  static constexpr bool upper_half_zero = true;
};
struct from_split {
  static constexpr bool quads = true;
  static constexpr bool upper_half_zero = false;
  const double *re, *im;
  Quad quad(int64_t p) const { return {vec4::ldu(re + p), vec4::ldu(im + p)}; }
};

// A twiddle pass of radix R producing sub-transforms of length len over the
// points [0, n) of the area w: leg p of each butterfly sits p len/R further
// on and holds phase bitrev(p), so it is multiplied by the root of exponent
// bitrev(p); output t goes to leg t.  Returns the twiddles after the pass's
// block.  A length kLen other than 0 is the pass's length as a constant of
// the code (fixed_pass).
template <int R, bool fwd, class Sink>
__attribute__((always_inline)) inline void pass_step(double* w, Sink out, int64_t m, int64_t q, const double* t) {
  constexpr int bits = R == 4 ? 2 : 3;
  Quad a[R], y[R];
  // A radix-4 step keeps its legs in registers; a radix-8 one has more
  // values live than there are registers, and reading its legs again
  // costs less than spilling them.
  a[0] = R == 4 ? in_registers(load_quad(w, m)) : load_quad(w, m);
  for (int p = 1; p < R; ++p) {
    const int j = (int)reversed_bits(p, bits);
    const Quad x = load_quad(w, m + p * q);
    a[j] = twiddle<fwd>(R == 4 ? in_registers(x) : x, t + 8 * (j - 1));
  }
  butterfly<R, fwd>(a, y);
  for (int o = 0; o < R; ++o) out.put(m + o * q, y[o]);
}

template <int R, bool fwd, bool next, class Sink, int64_t kLen = 0>
const double* pass(double* w, Sink out, int64_t n, int64_t len_, const double* tw) {
  const int64_t len = kLen ? kLen : len_;
  const int64_t q = len / R;
  zeb_next_lines_cursor<next, 1> lines;  // a line of a batch's next vector at each step
  for (int64_t base = 0; base < n; base += len) {
    const double* t = tw;
    for (int64_t m = base; m < base + q; m += 4, t += 8 * (R - 1)) {
      lines.step();
      pass_step<R, fwd>(w, out, m, q, t);
    }
  }
  lines.done();
  return tw + (q / 4) * 8 * (R - 1);
}

// The passes of the interleaved transforms up to 1024 points with their
// lengths as constants: each leg is a constant offset from one pointer,
// where a length known at run time needs a pointer per leg, more registers
// than a radix-8 step has left.  Each is a function of its own, since
// inlined into the kernel its registers are allocated worse.
template <int R, bool fwd, bool next, class Sink, int64_t kLen>
__attribute__((noinline)) const double* fixed_pass(double* w, Sink out, int64_t n, const double* tw) {
  return pass<R, fwd, next, Sink, kLen>(w, out, n, kLen, tw);
}

template <bool fwd, bool next = false, class Sink>
const double* run_pass(int r, double* w, Sink out, int64_t n, int64_t len, const double* tw) {
  return r == 4 ? pass<4, fwd, next>(w, out, n, len, tw) : pass<8, fwd, next>(w, out, n, len, tw);
}

// First pass, radix 4: four columns b .. b + 3 at once; each column's four
// outputs become one quad-split group, column b + l at at[l].  Split input
// is taken one column per lane and the groups are a 4 x 4 transposition;
// interleaved input as two pairs of columns side by side, whose outputs
// need only exchanges within register halves to become groups (the
// butterfly's sums are the same lane by lane in both forms).  Columns j and
// j + n/32 read neighbouring groups b and b + 4, so the two are taken one
// after the other: a 64-byte line comes in once for both.
template <bool fwd, class Source>
void first_radix4(Source in, double* w, int64_t n, const int32_t* e, int64_t j0 = 0, int64_t j1 = -1) {
  const int64_t h = n / 2, qt = n / 4;
  const auto column = [&](int64_t j, int64_t b) {
    const int64_t at[4] = {4 * j, 4 * j + h, 4 * j + qt, 4 * j + h + qt};
    if constexpr (Source::quads) {
      Quad y[4];
      dft4<fwd>(in.quad(b), in.quad(b + qt), in.quad(b + h), in.quad(b + h + qt), y);
      store_transposed(w, y, at);
    } else {
      for (int c = 0; c < 4; c += 2) {
        Pair y[4];
        const Pair none{vec4::zero()};
        if constexpr (Source::upper_half_zero)
          dft4<fwd>(in.pair(b + c), in.pair(b + c + qt), none, none, y);
        else
          dft4<fwd>(in.pair(b + c), in.pair(b + c + qt), in.pair(b + c + h), in.pair(b + c + h + qt), y);
        store_pair_groups(w + 2 * at[c], w + 2 * at[c + 1], y);
      }
    }
  };
  // Groups j and j + n/32 in one loop step, with no division or remainder
  // to find them; group 0 reads from 0 without the table.  The steps j0 ..
  // j1 - 1 of the n/32 (j1 of -1: all).
  const int64_t half = n / 32, last = j1 < 0 ? half : j1;
  int64_t j = j0;
  if (j == 0) {
    column(0, 0);
    if (half > 0) column(half, 2 * (int64_t)e[4 * half]);
    j = 1;
  }
  for (; j < last; ++j) {
    column(j, 2 * (int64_t)e[4 * j]);
    column(j + half, 2 * (int64_t)e[4 * (j + half)]);
  }
}

// First pass, radix 8: columns b and b + 1 side by side as interleaved
// pairs; each column's eight outputs become two quad-split groups.  A
// source of quads takes columns b .. b + 3 at once, one per lane (column
// b + 2 is column b of j + n/32), and a 4 x 4 transposition turns each
// column's outputs into groups.  The butterfly's sums are the same lane by
// lane in both forms.  A length kN other than 0 is n as a constant of the
// code (the eight inputs of a step at constant offsets, as in fixed_pass).
// A source of quads may take the steps j0 .. j1 - 1 of the n/32 alone (j1
// of -1: all).
template <bool fwd, bool swapped, bool next, class Source, int64_t kN = 0>
void first_radix8(Source in, double* w, int64_t n_, const int32_t* e, int64_t j0 = 0, int64_t j1 = -1) {
  const int64_t n = kN ? kN : n_;
  const int64_t e8 = n / 8;
  const v4d c = vec4::dup(kEighth);
  zeb_next_lines_cursor<next, 1> lines;
  if constexpr (Source::quads) {
    for (int64_t j = j0; j < (j1 < 0 ? n / 32 : j1); ++j) {
      const int64_t b = j == 0 ? 0 : (int64_t)e[4 * j];
      const int64_t at[4] = {8 * j, n / 2 + 8 * j, n / 4 + 8 * j, 3 * n / 4 + 8 * j};
      Quad a[8], y[8];
      for (int u = 0; u < 8; ++u) a[u] = in.quad(b + u * e8);
      dft8<fwd>(a, y, c);
      const int64_t at4[4] = {at[0] + 4, at[1] + 4, at[2] + 4, at[3] + 4};
      store_transposed(w, lane_ordered<swapped, Quad>(y).g, at);
      store_transposed(w, lane_ordered<swapped, Quad>(y + 4).g, at4);
    }
  } else {
    // Pairs are taken in input order and each is written to the group j
    // with e[4 j] = b (e[i] = 2 bitrev(i), so j = e[b / 2] / 8, and the
    // group starts 16 j = 2 e[b / 2] doubles into the area): the eight
    // input streams then run forward, which the hardware prefetcher
    // follows, where taking j in order would read them in bit-reversed
    // order.  The exchanges that make groups of the pairs are a quarter of
    // the pass, work that other forms of it move but cannot remove.
    for (int64_t i = 0; i < n / 16; ++i) {
      lines.step();
      double* const g = w + 2 * (int64_t)e[i];  // b = 2 i
      Pair a[8], y[8];
      // Each input feeds a sum and a difference: loaded once, not twice.
      for (int u = 0; u < 8; ++u) a[u] = Pair{vec4::in_register(in.pair(2 * i + u * e8).v)};
      dft8<fwd>(a, y, c);
      for (int half = 0; half < 2; ++half)
        store_pair_groups(g + 8 * half, g + n + 8 * half, lane_ordered<swapped, Pair>(y + 4 * half).g);
    }
  }
  lines.done();
}

// The first pass of the transforms up to 1024 points, a function of its own
// as fixed_pass.
template <bool fwd, bool swapped, bool next, class Source, int64_t kN>
__attribute__((noinline)) void fixed_first_radix8(Source in, double* w, const int32_t* e) {
  first_radix8<fwd, swapped, next, Source, kN>(in, w, kN, e);
}

// The passes of one 1024-point block from sub-transforms of the first pass's
// length up; the twiddles after them.
template <bool fwd>
const double* block_passes(const zeb_quad_passes& plan, double* block, const double* tw) {
  int64_t len = plan.first;
  for (int i = 0; i < plan.in_block; ++i) {
    len *= plan.radix[i];
    tw = run_pass<fwd>(plan.radix[i], block, to_area{block}, 1024, len, tw);
  }
  return tw;
}

// The passes over the whole area after the in-block ones, and the last pass.
template <bool fwd, bool next = false, class Sink>
void whole_passes(const zeb_quad_passes& plan, double* w, Sink out, int64_t n, const double* tw) {
  int64_t len = plan.first;
  int i = 0;
  for (; i < plan.in_block; ++i) len *= plan.radix[i];
  for (; i < plan.count - 1; ++i) {
    len *= plan.radix[i];
    tw = run_pass<fwd, next>(plan.radix[i], w, to_area{w}, n, len, tw);
  }
  run_pass<fwd, next>(plan.radix[i], w, out, n, len * plan.radix[i], tw);
}

inline int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }

// The area w holds 16 n bytes on a 32-byte boundary.  With a batch's next
// vector named, the radix-8 first pass and the passes over the whole area
// ask for its lines, one at each step (prefetch_next.h).
template <bool fwd, bool next = false, class Source, class Sink>
void kernel(Source in, Sink out, int64_t n, const double* tw, const int32_t* e, double* w) {
  const zeb_quad_passes plan = zeb_quad_pass_plan(order_of(n));
  if (plan.first == 8)
    first_radix8<fwd, false, next>(in, w, n, e);
  else
    first_radix4<fwd>(in, w, n, e);
  const double* after = tw;
  for (int64_t b = 0; b < n && plan.in_block > 0; b += 1024) after = block_passes<fwd>(plan, w + 2 * b, tw);
  whole_passes<fwd, next>(plan, w, out, n, after);
}

// Steps lo .. hi - 1 of a radix-R pass of length len over the whole area:
// step u is step u mod (len / 4R) of sub-transform u / (len / 4R).
template <int R, bool fwd, class Sink>
void pass_steps(double* w, Sink out, int64_t len, const double* tw, int64_t lo, int64_t hi) {
  const int64_t q = len / R, per = q / 4;
  for (int64_t u = lo; u < hi; ++u) {
    const int64_t base = (u / per) * len, m = u % per;
    pass_step<R, fwd>(w, out, base + 4 * m, q, tw + m * 8 * (R - 1));
  }
}
template <bool fwd, class Sink>
void run_pass_steps(int r, double* w, Sink out, int64_t len, const double* tw, int64_t lo, int64_t hi) {
  if (r == 4)
    pass_steps<4, fwd>(w, out, len, tw, lo, hi);
  else
    pass_steps<8, fwd>(w, out, len, tw, lo, hi);
}

// kernel on split data shared by a team: each pass is a phase of units
// (64 first-pass columns, a 1024-point block, 64 butterfly steps), taken
// by the members as service/team_phase.h deals them, and a pass starts
// once the one before is done, since it reads what that one wrote all over
// the area; the last is awaited too.  Each step is one that kernel runs,
// so the values are those of kernel.
constexpr int64_t kTeamUnit = 64;

int32_t team_phases(int64_t n, int64_t* units) {
  const zeb_quad_passes plan = zeb_quad_pass_plan(order_of(n));
  const auto of = [](int64_t lines) { return (lines + kTeamUnit - 1) / kTeamUnit; };
  int32_t k = 0;
  units[k++] = of(n / 32);
  int i = 0;
  if (plan.in_block > 0) {
    units[k++] = n / 1024;
    i = plan.in_block;
  }
  for (; i < plan.count; ++i) units[k++] = of(n / (4 * plan.radix[i]));
  return k;
}

template <bool fwd>
void team_kernel(from_split in, to_split out, int64_t n, const double* tw, const int32_t* e, double* w, int64_t t,
                 const zeb_serv_team_phase* phases) {
  const zeb_quad_passes plan = zeb_quad_pass_plan(order_of(n));
  const zeb_serv_team_phase* ph = phases;
  // The units member t takes of the next phase, as ranges of `lines` lines
  // `per` to a unit; then the wait for the phase's end.
  const auto phase = [&](int64_t lines, int64_t per, const auto& body) {
    for (int64_t u; zeb_serv_team_phase_take(ph, t, &u); zeb_serv_team_phase_finish(ph))
      body(u * per, u * per + per < lines ? u * per + per : lines);
    zeb_serv_team_phase_await(ph++);
  };
  phase(n / 32, kTeamUnit, [&](int64_t lo, int64_t hi) {
    if (plan.first == 8)
      first_radix8<fwd, false, false>(in, w, n, e, lo, hi);
    else
      first_radix4<fwd>(in, w, n, e, lo, hi);
  });
  int64_t len = plan.first;
  const double* at = tw;
  int i = 0;
  if (plan.in_block > 0) {
    phase(n / 1024, 1, [&](int64_t b, int64_t) { block_passes<fwd>(plan, w + 2 * 1024 * b, tw); });
    for (; i < plan.in_block; ++i) {
      len *= plan.radix[i];
      at += (len / plan.radix[i] / 4) * 8 * (plan.radix[i] - 1);
    }
  }
  for (; i < plan.count; ++i) {
    const int r = plan.radix[i];
    len *= r;
    phase(n / (4 * r), kTeamUnit, [&](int64_t lo, int64_t hi) {
      if (i + 1 < plan.count)
        run_pass_steps<fwd>(r, w, to_area{w}, len, at, lo, hi);
      else
        run_pass_steps<fwd>(r, w, out, len, at, lo, hi);
    });
    at += (len / r / 4) * 8 * (r - 1);
  }
}

// The length of the sub-transforms pass i of a plan produces.
constexpr int64_t length_after(const zeb_quad_passes& p, int i) {
  int64_t len = p.first;
  for (int j = 0; j <= i; ++j) len *= p.radix[j];
  return len;
}

// The passes from pass i on of the transform of order K in the area with
// its middle lanes swapped: every group holds its points in lane order 0,
// 2, 1, 3 and the twiddles follow it (the first pass has a radix of 8).
template <bool fwd, bool next, int K, int i = 0, class Sink>
void fixed_passes(double* w, Sink out, const double* tw) {
  constexpr zeb_quad_passes plan = zeb_quad_pass_plan(K);
  constexpr int r = plan.radix[i];
  constexpr int64_t n = int64_t{1} << K, len = length_after(plan, i);
  if constexpr (i + 1 < plan.count)
    fixed_passes<fwd, next, K, i + 1>(w, out, fixed_pass<r, fwd, next, to_area, len>(w, to_area{w}, n, tw));
  else
    fixed_pass<r, fwd, next, Sink, len>(w, out, n, tw);
}

// kernel for the orders whose area has its middle lanes swapped, every pass
// with its radix and length as constants of the code: no plan is worked out
// and no pass is chosen at run time, which matters most at the shortest of
// these orders.
template <bool fwd, bool next, int K, class Source, class Sink>
void fixed_kernel(Source in, Sink out, const double* tw, const int32_t* e, double* w) {
  fixed_first_radix8<fwd, true, next, Source, int64_t{1} << K>(in, w, e);
  fixed_passes<fwd, next, K>(w, out, tw);
}

// The twiddles of a one-call order up to 10 for the area with its middle
// lanes swapped, from the built-in quarter-wave table the plans of these
// orders read: the same values as the plan's table, in that lane order.
// The plan's own table keeps the plain order, which the split transforms
// and the real transforms' half-length one read, and its block has room
// for one table only.  One table per order, made when a plan of that order
// is committed (zeb_dft_cpow2_swapped_twiddles), so a first call finds it
// made; out of line: inlined, it made its callers save registers.
constexpr int kSwappedFrom = kPow2.codelet_orders + 1, kSwappedTo = 10;
constexpr int64_t table_doubles(int k) {
  const zeb_quad_passes p = zeb_quad_pass_plan(k);
  int64_t len = p.first, d = 0;
  for (int i = 0; i < p.count; ++i) {
    len *= p.radix[i];
    d += 2 * (p.radix[i] - 1) * (len / p.radix[i]);
  }
  return d;
}
template <int K>
struct swapped_table {
  alignas(32) double values[table_doubles(K)];
  __attribute__((noinline, cold)) swapped_table() {
    quad_twiddles(K, twiddle::Quarter{zeb_dft_sup_sine_table_1024, 10}, values, true);
  }
};
template <int K>
inline const double* swapped_twiddles() {
  return made_once<swapped_table<K>>().values;
}

// Interleaved data out of place uses an output on a 32-byte boundary as the
// area.  Up to 1024 points the area's middle lanes are swapped, so the last
// pass makes pairs without exchanges of register halves.
template <bool fwd, bool next>
void kernel_pairs_in(int k, const double* in, double* out, int64_t n, const double* tw, const int32_t* e,
                     double* w) {
  static_assert(kSwappedFrom == 7 && kSwappedTo == 10, "one case for each swapped order");
  const from_pairs x{in};
  const to_pairs<true> y{out};
  switch (k) {
    case 7: return fixed_kernel<fwd, next, 7>(x, y, swapped_twiddles<7>(), e, w);
    case 8: return fixed_kernel<fwd, next, 8>(x, y, swapped_twiddles<8>(), e, w);
    case 9: return fixed_kernel<fwd, next, 9>(x, y, swapped_twiddles<9>(), e, w);
    case 10: return fixed_kernel<fwd, next, 10>(x, y, swapped_twiddles<10>(), e, w);
    default: return kernel<fwd, next>(x, to_pairs<false>{out}, n, tw, e, w);
  }
}
template <bool fwd>
void kernel_pairs(const double* in, double* out, int64_t n, const double* tw, const int32_t* e, double* work) {
  double* w = (in != out && ((uintptr_t)out & 31) == 0) ? out : work;
  if (zeb_next_lines_named())
    kernel_pairs_in<fwd, true>(order_of(n), in, out, n, tw, e, w);
  else
    kernel_pairs_in<fwd, false>(order_of(n), in, out, n, tw, e, w);
}

// First pass of the sub-transform kernel over one 1024-point block of data
// already in bit-reversed order: four butterflies of four consecutive points
// at a time, their legs brought into lanes by a 4 x 4 transposition.
template <bool fwd, class Source>
void first_radix4_natural(Source data, int64_t block, double* w) {
  for (int64_t m = 0; m < 1024; m += 16) {
    Quad g[4], l[4], y[4];
    for (int j = 0; j < 4; ++j) g[j] = data.quad(block + m + 4 * j);
    vec4::transpose(g[0].re, g[1].re, g[2].re, g[3].re, l[0].re, l[1].re, l[2].re, l[3].re);
    vec4::transpose(g[0].im, g[1].im, g[2].im, g[3].im, l[0].im, l[1].im, l[2].im, l[3].im);
    dft4<fwd>(l[0], l[2], l[1], l[3], y);  // positions 1 and 2 hold phases 2 and 1
    vec4::transpose(y[0].re, y[1].re, y[2].re, y[3].re, g[0].re, g[1].re, g[2].re, g[3].re);
    vec4::transpose(y[0].im, y[1].im, y[2].im, y[3].im, g[0].im, g[1].im, g[2].im, g[3].im);
    for (int j = 0; j < 4; ++j) store_quad(w, m + 4 * j, g[j]);
  }
}

// The area w holds 16 n bytes on a 32-byte boundary.
template <bool fwd, class Source, class Sink>
void subkernel(Source data, Sink out, int64_t n, const double* tw, double* w) {
  const zeb_quad_passes plan = zeb_quad_pass_plan(order_of(n));
  const double* after = tw;
  for (int64_t b = 0; b < n; b += 1024) {
    first_radix4_natural<fwd>(data, b, w + 2 * b);
    after = block_passes<fwd>(plan, w + 2 * b, tw);
  }
  whole_passes<fwd>(plan, w, out, n, after);
}

// Interleaved data on a 32-byte boundary is its own area; the result stays
// in the quad-split layout for the driver's level passes.  Split data ends
// in natural order, which the split driver's row gathers read.
template <bool fwd>
void subkernel_pairs(double* data, int64_t n, const double* tw, double* work) {
  double* w = ((uintptr_t)data & 31) == 0 ? data : work;
  subkernel<fwd>(from_pairs{data}, to_quads{data}, n, tw, w);
}

// An area on a 32-byte boundary in bit-reversed order transformed in place,
// its last pass writing to out.
template <bool fwd>
void subkernel_to(double* area, double* out, int64_t n, const double* tw, const double* scale) {
  const bool stream = ((uintptr_t)out & 31) == 0;
  const v4d f = vec4::dup(scale ? *scale : 1.0);
  const from_pairs src{area};
  if (stream && scale)
    subkernel<fwd>(src, to_quads_from_area<true, true>{out, f}, n, tw, area);
  else if (stream)
    subkernel<fwd>(src, to_quads_from_area<true, false>{out, f}, n, tw, area);
  else if (scale)
    subkernel<fwd>(src, to_quads_from_area<false, true>{out, f}, n, tw, area);
  else
    subkernel<fwd>(src, to_quads_from_area<false, false>{out, f}, n, tw, area);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" const double* ZEB_SFX(zeb_dft_cpow2_swapped_twiddles)(int32_t k) {
  static_assert(kSwappedFrom == 7 && kSwappedTo == 10, "one case for each swapped order");
  switch (k) {
    case 7: return swapped_twiddles<7>();
    case 8: return swapped_twiddles<8>();
    case 9: return swapped_twiddles<9>();
    case 10: return swapped_twiddles<10>();
    default: return nullptr;
  }
}

extern "C" void ZEB_SFX(zeb_dft_cpow2_subkernel_to_fwd)(double* area, double* out, int64_t n, const void* tw,
                                                        const double* scale) {
  subkernel_to<true>(area, out, n, (const double*)tw, scale);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_subkernel_to_bwd)(double* area, double* out, int64_t n, const void* tw,
                                                        const double* scale) {
  subkernel_to<false>(area, out, n, (const double*)tw, scale);
}

extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_fwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* bitrev, void* work) {
  kernel_pairs<true>(in, out, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_bwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* bitrev, void* work) {
  kernel_pairs<false>(in, out, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_fwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* bitrev,
                                                        void* work) {
  kernel<true>(from_split{ir, ii}, to_split{or_, oi}, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_bwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* bitrev,
                                                        void* work) {
  kernel<false>(from_split{ir, ii}, to_split{or_, oi}, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_split_kernel_team_phases)(int64_t n, int64_t* units) {
  return team_phases(n, units);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_team_fwd)(const double* ir, const double* ii, double* or_,
                                                             double* oi, int64_t n, const void* tw,
                                                             const int32_t* bitrev, void* work, int64_t member,
                                                             const zeb_serv_team_phase* phases) {
  team_kernel<true>(from_split{ir, ii}, to_split{or_, oi}, n, (const double*)tw, bitrev, (double*)work, member,
                    phases);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_team_bwd)(const double* ir, const double* ii, double* or_,
                                                             double* oi, int64_t n, const void* tw,
                                                             const int32_t* bitrev, void* work, int64_t member,
                                                             const zeb_serv_team_phase* phases) {
  team_kernel<false>(from_split{ir, ii}, to_split{or_, oi}, n, (const double*)tw, bitrev, (double*)work, member,
                     phases);
}
// Bluestein's convolution by the one-call transform of an order past the
// swapped ones, in place on w with area as the transform's own: the
// forward transform, which takes the padded vector's second half as zero
// and whose last pass multiplies each value by the filter's spectrum on its
// way out (a sweep over the padded vector less), then the backward one.
// The values are those of the one-call transforms with the product made in
// a sweep of its own.
extern "C" void ZEB_SFX(zeb_dft_cpow2_filtered_convolve)(double* w, const double* filter, int64_t n, const void* tw,
                                                         const int32_t* bitrev, double* area) {
  kernel<true>(from_padded{{w}}, to_filtered_pairs{w, filter}, n, (const double*)tw, bitrev, area);
  kernel<false>(from_pairs{w}, to_pairs<false>{w}, n, (const double*)tw, bitrev, area);
}

// The interleaved compute's convolution the same way, from w whose second
// half is zero and never read: the backward transform's last pass writes
// chirp times its first l values to out, the only values the convolution
// keeps.  The values are those of the zero fill, transforms and product
// made each in a sweep of its own.
extern "C" void ZEB_SFX(zeb_dft_cpow2_chirp_convolve)(double* w, double* out, const double* chirp, int64_t l,
                                                      const double* filter, int64_t n, const void* tw,
                                                      const int32_t* bitrev, double* area) {
  kernel<true>(from_padded{{w}}, to_filtered_pairs{w, filter}, n, (const double*)tw, bitrev, area);
  kernel<false>(from_pairs{w}, to_chirped_pairs{out, chirp, l}, n, (const double*)tw, bitrev, area);
}

extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_to_split_fwd)(const double* in, double* re, double* im, int64_t n,
                                                           const void* tw, const int32_t* bitrev, double* area) {
  kernel<true>(from_pairs{in}, to_split{re, im}, n, (const double*)tw, bitrev, area);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_subkernel_fwd)(double* data, int64_t n, const void* tw, void* work) {
  subkernel_pairs<true>(data, n, (const double*)tw, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_subkernel_bwd)(double* data, int64_t n, const void* tw, void* work) {
  subkernel_pairs<false>(data, n, (const double*)tw, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_subkernel_fwd)(double* re, double* im, int64_t n, const void* tw,
                                                           void* work) {
  subkernel<true>(from_split{re, im}, to_split{re, im}, n, (const double*)tw, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_subkernel_bwd)(double* re, double* im, int64_t n, const void* tw,
                                                           void* work) {
  subkernel<false>(from_split{re, im}, to_split{re, im}, n, (const double*)tw, (double*)work);
}

// The sub-transform kernel of split data under its callers' name.
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_tw_fwd)(double* re, double* im, int32_t n, const void* tw,
                                                           void* work) {
  subkernel<true>(from_split{re, im}, to_split{re, im}, n, (const double*)tw, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_tw_bwd)(double* re, double* im, int32_t n, const void* tw,
                                                           void* work) {
  subkernel<false>(from_split{re, im}, to_split{re, im}, n, (const double*)tw, (double*)work);
}
