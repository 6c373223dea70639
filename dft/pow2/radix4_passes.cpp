// Map POW2_RADIX4, builds sse2.
// Radix-4 decimation-in-time passes in place over bit-reversed data, 4 to
// 4096 points, interleaved or split, and the one-call transforms of the
// middle orders that run them on natural-order input, reversing it in
// their first sweep's loads (split data in place, or over 1024 points,
// after the swap-pair bit reversal).  The triple table of the length holds
// (w^j, w^2j, w^3j), w = exp(-2 pi i/n), for j = 0 .. n/4; a stage of
// sub-length L reads triple j n/L.  The quarter of a group that holds the second sub-transform
// in bit-reversed order (b, at j + L/4) takes the doubled exponent.  Split
// data runs the same sums: the first sweep pairs up its points in
// registers, the later stages take positions j and j + 1 side by side
// (their real parts in one register, their imaginary parts in another), so
// both layouts give the same bits.  Where the roots are ready (the
// one-call transforms and the passes over many transforms), interleaved
// data runs the stages after the first sweep two a sweep, sixteen points
// held in registers between them: the same butterflies and products.
#include <immintrin.h>
#include <stdint.h>

#include <utility>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/radix4_steps.h"
#include "dft/support/prefetch_next.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"
#include "dft/pow2/radix4_storage.h"
#include "dft/pow2/ready_roots.h"
#include "dft/pow2/reversed_bits.h"
#include "dft/pow2/two_parts.h"

namespace {

// The butterfly of legs a, b', c', d' at i, i + q, i + 2q, i + 3q:
// (a + b') + (c' + d'), (a - b') -+ i (c' - d'), (a + b') - (c' + d'), ...
template <bool fwd, class S>
inline void butterfly(S x, int64_t i, int64_t q, One a, One b, One c, One d) {
  One y[4];
  dft4<fwd>(a, c, b, d, y);
  for (int o = 0; o < 4; ++o) x.put(i + o * q, y[o]);
}
template <bool fwd>
inline void butterfly(Split x, int64_t i, int64_t q, Two a, Two b, Two c, Two d) {
  Two y[4];
  dft4<fwd>(a, c, b, d, y);
  for (int o = 0; o < 4; ++o) {
    vec::stu(x.re + i + o * q, y[o].re);
    vec::stu(x.im + i + o * q, y[o].im);
  }
}
inline Two at2(Split x, int64_t i) { return {vec::ldu(x.re + i), vec::ldu(x.im + i)}; }

// The 4-point transforms of the first stage on v[0 .. 4m), in registers.
template <bool fwd, int m>
__attribute__((always_inline)) inline void first_stage(One* v) {
  for (int g = 0; g < 4 * m; g += 4) dft4<fwd>(v[g], v[g + 2], v[g + 1], v[g + 3], v + g);
}

// The first stage and sub-length 8 (odd orders) in one sweep: t and t + 4
// become E +- w O with w = 1, w8, -i, w8^3, the eighths read from triple n/8.
template <bool fwd, class Src, class S>
void stages_to_8(Src src, S x, int64_t end, const double* t8) {
  const Root w1 = root<fwd>(t8), w3 = root<fwd>(t8 + 4);
  for (int64_t g = 0; g < end; g += 8) {
    One v[8], y[8];
    src.get_run(g, v, 8);
    first_stage<fwd, 2>(v);
    const One o[4] = {v[4], cmul(v[5], w1), rot<fwd>(v[6]), cmul(v[7], w3)};
    for (int t = 0; t < 4; ++t) {
      y[t] = v[t] + o[t];
      y[t + 4] = v[t] - o[t];
    }
    x.put_run(g, y, 8);
  }
}

// The first stage and sub-length 16 (even orders) in one sweep, the roots
// of positions 1 to 3 from triples n/16, 2n/16 and 3n/16.
template <bool fwd, class Src, class S>
void stages_to_16(Src src, S x, int64_t n, int64_t end, const double* tw) {
  Root w[4][3];
  for (int j = 1; j < 4; ++j)
    for (int e = 0; e < 3; ++e) w[j][e] = root<fwd>(tw + 6 * j * (n / 16) + 2 * e);
  for (int64_t g = 0; g < end; g += 16) {
    One v[16], y[16];
    src.get_run(g, v, 16);
    first_stage<fwd, 4>(v);
    dft4<fwd>(v[0], v[8], v[4], v[12], y, 4);
    for (int j = 1; j < 4; ++j)
      dft4<fwd>(v[j], cmul(v[j + 8], w[j][0]), cmul(v[j + 4], w[j][1]), cmul(v[j + 12], w[j][2]), y + j, 4);
    x.put_run(g, y, 16);
  }
}

// Position j's three roots, for every group.  Inlined: the split passes
// run from two sources, and a call per position costs a tenth of a stage.
template <bool fwd, class S>
__attribute__((always_inline)) inline void position(S x, int64_t end, int64_t len, int64_t j, const double* t) {
  const int64_t q = len / 4;
  const Root w1 = root<fwd>(t), w2 = root<fwd>(t + 2), w3 = root<fwd>(t + 4);
  for (int64_t i = j; i < end; i += len)
    butterfly<fwd>(x, i, q, x.at(i), cmul(x.at(i + q), w2), cmul(x.at(i + 2 * q), w1), cmul(x.at(i + 3 * q), w3));
}

// Positions j and j + 1 of split data: each lane its own position's roots.
template <bool fwd>
__attribute__((always_inline)) inline void positions(Split x, int64_t end, int64_t len, int64_t j, const double* t, const double* u) {
  const int64_t q = len / 4;
  __m128d w[6];
  for (int e = 0; e < 6; ++e) w[e] = vec::set(t[e], u[e]);
  for (int64_t i = j; i < end; i += len)
    butterfly<fwd>(x, i, q, at2(x, i), cmul<fwd>(at2(x, i + q), w[2], w[3]), cmul<fwd>(at2(x, i + 2 * q), w[0], w[1]),
                   cmul<fwd>(at2(x, i + 3 * q), w[4], w[5]));
}

// Interleaved data: positions j0 .. j0 + 3 of every group, so each 64-byte
// line of a quarter is used whole while it is loaded.  Groups lie a power of
// two apart and share cache sets: going through them position by position
// would load every line four times.  Position 0 takes no product.  The
// stage reads x and writes y, which may be x.
template <bool fwd, bool first, bool next>
void four_positions(Interleaved x, Interleaved y, int64_t end, int64_t len, int64_t j0, const Root (*w)[3]) {
  const int64_t q = len / 4;
  zeb_next_lines_cursor<next> lines;  // a few lines of a batch's next vector at each step
  for (int64_t i = j0; i < end; i += len) {
    lines.step();
    if (first)
      butterfly<fwd>(y, i, q, x.at(i), x.at(i + q), x.at(i + 2 * q), x.at(i + 3 * q));
    for (int u = first; u < 4; ++u)
      butterfly<fwd>(y, i + u, q, x.at(i + u), cmul(x.at(i + u + q), w[u][1]), cmul(x.at(i + u + 2 * q), w[u][0]),
                     cmul(x.at(i + u + 3 * q), w[u][2]));
  }
  lines.done();
}

// Position j's three roots at sub-length len.
template <bool fwd>
inline void position_roots(Root* w, int64_t n, int64_t len, int64_t j, const double* tw) {
  for (int e = 0; e < 3; ++e) w[e] = root<fwd>(tw + j * 6 * (n / len) + 2 * e);
}

// The ready roots of the sub-lengths 4 Q and 16 Q that one sweep runs
// together (the rows of 4 Q, then those of 16 Q), from position j0: lo(u)
// those of position j0 + u at 4 Q, hi(a, u) those of j0 + u + a Q at 16 Q.
template <int64_t Q>
struct PairRoots {
  const Root (*rows)[3];
  const Root* lo(int u) const { return rows[u]; }
  const Root* hi(int a, int u) const { return rows[Q + a * Q + u]; }
};

// The 16 points j + a Q + b 4Q (a, b = 0 .. 3) from x at i = j, through
// the butterflies of sub-length 4 Q (one over a for each b, at position j)
// and then those of 16 Q (one over b for each a, at position j + a Q),
// held in registers between the two, to y: every butterfly and root product
// as the stages run one at a time.  Position 0 takes no product: at j = 0,
// none at 4 Q and none at a = 0.
template <bool fwd, bool zero, int64_t Q>
__attribute__((always_inline)) inline void sixteen(Interleaved x, Interleaved y, const PairRoots<Q>& w, int u) {
  constexpr int64_t L = 4 * Q;
  const Root* lo = w.lo(u);
  One v[16];
  for (int b = 0; b < 4; ++b) {
    const Interleaved p = x.from(b * L);
    if (zero)
      dft4<fwd>(p.at(0), p.at(2 * Q), p.at(Q), p.at(3 * Q), v + 4 * b);
    else
      dft4<fwd>(p.at(0), cmul(p.at(2 * Q), lo[0]), cmul(p.at(Q), lo[1]), cmul(p.at(3 * Q), lo[2]), v + 4 * b);
  }
  for (int a = 0; a < 4; ++a) {
    One o[4];
    if (zero && a == 0) {
      dft4<fwd>(v[0], v[8], v[4], v[12], o);
    } else {
      const Root* hi = w.hi(a, u);
      dft4<fwd>(v[a], cmul(v[a + 8], hi[0]), cmul(v[a + 4], hi[1]), cmul(v[a + 12], hi[2]), o);
    }
    for (int b = 0; b < 4; ++b) y.put(a * Q + b * L, o[b]);
  }
}

// Sub-lengths 4 Q and 16 Q (16 Q <= n) in one sweep over [0, end) from x
// to y, which may be x: positions j0 .. j0 + 3 of every group in turn, so
// each line is used whole while it is loaded (as four_positions).  The
// quarter Q is a constant, so the sixteen offsets are.
template <bool fwd, bool next, int64_t Q>
void two_stages(Interleaved x, Interleaved y, int64_t end, const Root (*ready)[3]) {
  for (int64_t j0 = 0; j0 < Q; j0 += 4) {
    const PairRoots<Q> w{ready + j0};
    zeb_next_lines_cursor<next> lines;
    for (int64_t g = j0; g < end; g += 16 * Q) {
      lines.step();
      if (j0 == 0) sixteen<fwd, true, Q>(x.from(g), y.from(g), w, 0);
      for (int u = j0 == 0; u < 4; ++u) sixteen<fwd, false, Q>(x.from(g + u), y.from(g + u), w, u);
    }
    lines.done();
  }
}

// Sub-lengths len and 4 len in one sweep, len from 32 to 256 (the ready
// roots reach 1024 points); false for any other len.
template <bool fwd, bool next>
bool two_stages(Interleaved x, Interleaved y, int64_t end, int64_t len, const Root (*ready)[3]) {
  switch (len) {
    case 32: two_stages<fwd, next, 8>(x, y, end, ready); return true;
    case 64: two_stages<fwd, next, 16>(x, y, end, ready); return true;
    case 128: two_stages<fwd, next, 32>(x, y, end, ready); return true;
    case 256: two_stages<fwd, next, 64>(x, y, end, ready); return true;
    default: return false;
  }
}

// Sub-length L from L/4.  Split data goes position by position, every group
// at each position so the position's roots are loaded once, position 1 alone
// and then two at a time (L/4 is even); interleaved data four positions at
// a time (L/4 is a multiple of 4), their roots made ready once, from x to
// y (split data stays in place).  The groups of [0, end) are transforms of
// n points or parts of them.  Interleaved data takes its roots from `ready`
// when not null: the stage's part of a StageRoots, made once for many
// transforms.
template <bool fwd, bool next = false, class S>
void radix4_stage(S x, S y, int64_t n, int64_t end, int64_t len, const double* tw, const Root (*ready)[3]) {
  const int64_t q = len / 4, stride = 6 * (n / len);
  if constexpr (S::split) {
    for (int64_t g = 0; g < end; g += len)
      butterfly<fwd>(x, g, q, x.at(g), x.at(g + q), x.at(g + 2 * q), x.at(g + 3 * q));
    position<fwd>(x, end, len, 1, tw + stride);
    for (int64_t j = 2; j < q; j += 2) positions<fwd>(x, end, len, j, tw + j * stride, tw + (j + 1) * stride);
    (void)ready;
  } else {
    for (int64_t j0 = 0; j0 < q; j0 += 4) {
      Root made[4][3];
      if (!ready)
        for (int u = 0; u < 4; ++u) position_roots<fwd>(made[u], n, len, j0 + u, tw);
      const Root(*w)[3] = ready ? ready + j0 : made;
      if (j0 == 0)
        four_positions<fwd, true, next>(x, y, end, len, j0, w);
      else
        four_positions<fwd, false, next>(x, y, end, len, j0, w);
    }
  }
}

constexpr int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }


// The caller's 2^K points (interleaved or split, S) read in bit-reversed
// order by the first sweep, which so does the reversal in its loads: group g
// of m points takes point rev(g + t) = rev(t) n/m + rev(g/m), the m points
// of a column.  The order is a constant, so the loads' offsets are.
template <int K, class S>
struct Reversed {
  S d;
  __attribute__((always_inline)) void get_run(int64_t g, One* v, int m) const {
    const int bits = order_of(m), rows = K - bits;
    const S col = d.from((int64_t)reversed_bits((uint64_t)(g >> bits), rows));
    for (int t = 0; t < m; ++t) v[t] = col.at((int64_t)(reversed_bits((uint64_t)t, bits) << rows));
  }
};

// The sub-length after the first sweep of n-point passes.
constexpr int64_t first_length(int64_t n) { return n == 4 ? 4 : order_of(n) % 2 != 0 ? 8 : 16; }

// The passes over [0, end), transforms of n points: the first sweep from src
// to the last stage's output when it is the only one, else to work; the
// other stages in place in work, the last from work to out.  The three
// differ for interleaved data only; split data has them all one.  The
// roots of the stages after the first sweep come from `ready` when not null,
// stage by stage from the shortest.
template <bool fwd, bool next = false, class Src, class S>
void passes(Src src, S work, S out, int64_t n, int64_t end, const double* tw, const Root (*ready)[3] = nullptr) {
  const int64_t first_len = first_length(n);
  const S to = first_len == n ? out : work;
  if (n == 4) {
    One v[4];
    src.get_run(0, v, 4);
    first_stage<fwd, 1>(v);
    to.put_run(0, v, 4);
  } else if (first_len == 8) {
    stages_to_8<fwd>(src, to, end, tw + 6 * (n / 8));
  } else {
    stages_to_16<fwd>(src, to, n, end, tw);
  }
  const Root(*w)[3] = ready;
  int64_t len = 4 * first_len;
  // Interleaved data with ready roots: an odd count of stages runs the
  // shortest on its own, where its roots serve many groups, then two stages
  // a sweep while they are within the ready tables.
  if constexpr (!S::split) {
    if (w && len < n && order_of(n / len) % 4 == 0) {
      radix4_stage<fwd, next>(work, work, n, end, len, tw, w);
      w += len / 4;
      len *= 4;
    }
    for (; w && len < n && two_stages<fwd, next>(work, 4 * len == n ? out : work, end, len, w);
         w += 5 * len / 4, len *= 16) {
    }
  }
  for (; len <= n; w = w ? w + len / 4 : w, len *= 4)
    radix4_stage<fwd, next>(work, len == n ? out : work, n, end, len, tw, w);
}
template <bool fwd, class S>
void passes(S x, int64_t n, const double* tw) {
  passes<fwd>(x, x, x, n, n, tw);
}

// Bit reversal in the first sweep's loads.  In place, the sweep writes a
// buffer on the stack that the later stages work in, the last writing the
// data; a transform of up to 16 points is loaded whole before it is stored.
// The later stages take the order's ready roots: made on each call, those
// of a stage with few groups would cost about as much as its products.
constexpr int64_t kGatherTo = int64_t{1} << kReadyRootsTo;
// With a batch's next vector named, the stages ask for its lines
// (prefetch_next.h).
template <bool fwd, int K, bool next>
void reversed_passes(const double* in, double* out, const double* tw) {
  constexpr int64_t n = int64_t{1} << K;
  const Reversed<K, Interleaved> src{{const_cast<double*>(in)}};
  const Root(*ready)[3] = ready_roots(fwd, K) + ready_first_rows(K);
  if (in != out || n <= 16) return passes<fwd, next>(src, Interleaved{out}, Interleaved{out}, n, n, tw, ready);
  alignas(64) double buffer[2 * n];
  passes<fwd, next>(src, Interleaved{buffer}, Interleaved{out}, n, n, tw, ready);
}
template <bool fwd, int K>
void reversed_passes(const double* in, double* out, const double* tw) {
  if constexpr (K == 6)
    radix4_passes_64(fwd, in, out);
  else if (zeb_next_lines_named())
    reversed_passes<fwd, K, true>(in, out, tw);
  else
    reversed_passes<fwd, K, false>(in, out, tw);
}
template <bool fwd, int... K>
void reversed_passes(const double* in, double* out, int64_t n, const double* tw, std::integer_sequence<int, K...>) {
  static void (*const order[])(const double*, double*, const double*) = {reversed_passes<fwd, K + 2>...};
  order[order_of(n) - 2](in, out, tw);
}
template <bool fwd>
void reversed_passes(const double* in, double* out, int64_t n, const double* tw) {
  reversed_passes<fwd>(in, out, n, tw, std::make_integer_sequence<int, order_of(kGatherTo) - 1>{});
}

template <bool fwd>
void one_call(const double* in, double* out, int64_t n, const double* tw, const int32_t* pairs) {
  if (n <= kGatherTo) return reversed_passes<fwd>(in, out, n, tw);
  if (in == out)
    ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(out, (int32_t)n, pairs);
  else
    ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(in, out, (int32_t)n, pairs);
  passes<fwd>(Interleaved{out}, n, tw);
}

// Split data out of place, its parts apart from the output's: the
// reversal in the first sweep's loads, as for interleaved data.
template <bool fwd, int K>
void reversed_passes(const double* ir, const double* ii, double* or_, double* oi, const double* tw) {
  const Reversed<K, Split> src{{const_cast<double*>(ir), const_cast<double*>(ii)}};
  const Split out{or_, oi};
  passes<fwd>(src, out, out, int64_t{1} << K, int64_t{1} << K, tw);
}
template <bool fwd, int... K>
void reversed_passes(const double* ir, const double* ii, double* or_, double* oi, int64_t n, const double* tw,
                     std::integer_sequence<int, K...>) {
  static void (*const order[])(const double*, const double*, double*, double*, const double*) = {
      reversed_passes<fwd, K + 2>...};
  order[order_of(n) - 2](ir, ii, or_, oi, tw);
}

template <bool fwd>
void one_call(const double* ir, const double* ii, double* or_, double* oi, int64_t n, const double* tw,
              const int32_t* pairs) {
  const bool apart = ir != or_ && ir != oi && ii != or_ && ii != oi;
  if (apart && n >= 4 && n <= kGatherTo)
    return reversed_passes<fwd>(ir, ii, or_, oi, n, tw, std::make_integer_sequence<int, order_of(kGatherTo) - 1>{});
  // Each part on its own, so one may be in place and the other not.
  if (ir == or_)
    bitrev_part_inplace(or_, n, pairs);
  else
    bitrev_part_outplace(ir, or_, n, pairs);
  if (ii == oi)
    bitrev_part_inplace(oi, n, pairs);
  else
    bitrev_part_outplace(ii, oi, n, pairs);
  passes<fwd>(Split{or_, oi}, n, tw);
}

}  // namespace

void radix4_stage_roots(bool fwd, StageRoots* r, int64_t n, const double* triples) {
  int64_t at = 0;
  for (int64_t len = 4 * first_length(n); len <= n; len *= 4)
    for (int64_t j = 0; j < len / 4; ++j, ++at)
      (fwd ? position_roots<true> : position_roots<false>)(r->w[at], n, len, j, triples);
}

void radix4_passes_many(bool fwd, double* data, int64_t n, int64_t count, const double* triples,
                        const StageRoots* ready) {
  const Interleaved x{data};
  if (fwd)
    passes<true>(x, x, x, n, n * count, triples, ready ? ready->w : nullptr);
  else
    passes<false>(x, x, x, n, n * count, triples, ready ? ready->w : nullptr);
}

void split_radix4_passes(bool fwd, double* re, double* im, int64_t n, const double* triples) {
  if (fwd)
    passes<true>(Split{re, im}, n, triples);
  else
    passes<false>(Split{re, im}, n, triples);
}

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_radix4_passes_fwd)(double* data, int32_t n, const double* triples) {
  passes<true>(Interleaved{data}, n, triples);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_radix4_passes_bwd)(double* data, int32_t n, const double* triples) {
  passes<false>(Interleaved{data}, n, triples);
}
// The middle orders' one-call shape, so the compute entries run them like
// the other builds' one-call transforms; the work area is not used.
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_fwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* pairs, void*) {
  one_call<true>(in, out, n, (const double*)tw, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_bwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* pairs, void*) {
  one_call<false>(in, out, n, (const double*)tw, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_fwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* pairs, void*) {
  one_call<true>(ir, ii, or_, oi, n, (const double*)tw, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_bwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* pairs, void*) {
  one_call<false>(ir, ii, or_, oi, n, (const double*)tw, pairs);
}
