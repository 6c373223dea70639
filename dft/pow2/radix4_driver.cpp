// Map POW2_RADIX4, builds sse2.
// The driver of the radix-4 family for the orders above 10.  After one bit
// reversal of the whole array, an order with a split entry k1 runs the level
// step: 2^k1 sub-transforms of 2^k2 points in place (each a level step
// again, the blocked path, or radix-4 passes), then the columns four at a
// time: one 64-byte row of every block gathered into the work area with the
// level's twiddles, radix-4 passes of 2^k1 points on the columns (four
// adjacent ones in one call, their roots made ready once), and the row
// written back, so each row is read and written once per level.  An
// order without a split entry (11, alone or inside 20) is blocked: radix-4
// passes over 1024-point sub-blocks, joined by radix-2 block passes.  Split
// data runs the same steps through its storage (radix4_storage.h), its
// columns sixteen or eight at a time; only the gathered columns are
// interleaved.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/radix4_steps.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"
#include "dft/pow2/radix4_storage.h"

namespace {

constexpr const signed char* kSplit = zeb_sup_pow2_params_sse2.split_order;
// Sub-transforms up to this order run as radix-4 passes; the blocked path
// runs them over sub-blocks of this order, and joins at most 2^14 points.
constexpr int kPassesTo = 10, kBlockedTo = 14;

// Every blocked transform that a plan reaches fits one block: the path that
// would join blocks across a larger span has no table.
constexpr bool blocked_orders_fit() {
  for (int k = kPassesTo + 1; k <= 26; ++k) {
    const int k2 = k - kSplit[k];
    if (kSplit[k] == 0 && k > kBlockedTo) return false;
    if (kSplit[k] != 0 && k2 > kPassesTo && kSplit[k2] == 0 && k2 > kBlockedTo) return false;
  }
  return true;
}
static_assert(blocked_orders_fit(), "no blocked transform spans more than one block");

template <bool fwd>
void passes(const Interleaved& x, int64_t n, const void* tw) {
  (fwd ? ZEB_SFX(zeb_dft_cpow2_radix4_passes_fwd) : ZEB_SFX(zeb_dft_cpow2_radix4_passes_bwd))(x.d, (int32_t)n,
                                                                                              (const double*)tw);
}
template <bool fwd>
void passes(const Split& x, int64_t n, const void* tw) {
  split_radix4_passes(fwd, x.re, x.im, n, (const double*)tw);
}

template <bool fwd>
void scale(const zeb_dft_cpow2_plan* p, const Interleaved& x, int64_t n) {
  if (fwd ? p->forward_scaled : p->backward_scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, x.d, (int32_t)(2 * n));
}
template <bool fwd>
void scale(const zeb_dft_cpow2_plan* p, const Split& x, int64_t n) {
  if (!(fwd ? p->forward_scaled : p->backward_scaled)) return;
  ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, x.re, (int32_t)n);
  ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, x.im, (int32_t)n);
}

// Radix-2 stages joining nb/len adjacent transforms of len points: pair by
// pair, E[t] +- w O[t] with w = roots[r t] below Ls/2 and -i roots[r t'] above
// (t' = t - Ls/2), columns taken group/2 at a time from each half, two
// neighbours at once (one register of each split array).
template <bool fwd, class S>
void block_passes(const S& x, int64_t nb, int64_t len, const double* roots, int64_t group) {
  const int64_t cols = group / 2;
  for (int64_t ls = len; ls < nb; ls *= 2) {
    const int64_t r = nb / (2 * ls), half = ls / 2;
    for (int64_t c0 = 0; c0 < half; c0 += cols)
      for (int64_t p = 0; p < nb; p += 2 * ls) {
        const S e = x.from(p), o = x.from(p + ls);
        for (int64_t t = c0; t < c0 + cols; t += 2) {
          One a[2], b[2], lo[2], hi[2];
          o.get_run(t, lo, 2);
          o.get_run(t + half, hi, 2);
          e.get_run(t, a, 2);
          e.get_run(t + half, b, 2);
          for (int u = 0; u < 2; ++u) {
            const double* w = roots + 2 * r * (t + u);
            const __m128d wr = vec::load_dup(w), wi = vec::load_dup(w + 1);
            lo[u] = cmul<fwd>(lo[u], wr, wi);
            hi[u] = rot<fwd>(cmul<fwd>(hi[u], wr, wi));
          }
          const One ea[2] = {a[0] + lo[0], a[1] + lo[1]}, oa[2] = {a[0] - lo[0], a[1] - lo[1]};
          const One eb[2] = {b[0] + hi[0], b[1] + hi[1]}, ob[2] = {b[0] - hi[0], b[1] - hi[1]};
          e.put_run(t, ea, 2);
          o.put_run(t, oa, 2);
          e.put_run(t + half, eb, 2);
          o.put_run(t + half, ob, 2);
        }
      }
  }
}

// A blocked transform of n <= 2^14 bit-reversed points.
template <bool fwd, class S>
void blocked(const zeb_dft_cpow2_plan* p, const S& x, int64_t n) {
  constexpr int64_t sub = int64_t{1} << kPassesTo;
  for (int64_t b = n - sub; b >= 0; b -= sub) {
    passes<fwd>(x.from(b), sub, p->twiddle_table);
    scale<fwd>(p, x.from(b), sub);
  }
  block_passes<fwd>(x, n, sub, (const double*)p->block_twiddles, 128);
}

// The largest level row count of the split table.
constexpr int max_level_order() {
  int m = 0;
  for (int k = kPassesTo + 1; k <= 26; ++k) m = kSplit[k] > m ? kSplit[k] : m;
  return m;
}
constexpr bool rows_hold_two_groups() {
  for (int k = kPassesTo + 1; k <= 26; ++k)
    if (kSplit[k] != 0 && k - kSplit[k] < 3) return false;
  return true;
}
static_assert(rows_hold_two_groups(), "a level's rows hold the eight columns split data gathers at least");

// A level's columns after its rows: each row's run of the group gathered
// with the level's twiddles, radix-4 passes down the columns, the run
// written back.  Block b of column c sits at col[c][b] (columns 0 to 3 in
// the work area, the others in spill); the level table runs on from group
// to group, four values a block.
template <int cols, bool fwd, class S>
void column_groups(const zeb_dft_cpow2_plan* p, const S& x, int64_t rows, int64_t a, int depth, double* work,
                   double* spill, const StageRoots* ready) {
  Interleaved col[cols];
  for (int c = 0; c < cols; ++c) col[c] = {c < 4 ? work + 2 * c * rows : spill + 2 * (c - 4) * rows};
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t t0 = 0; t0 < a; t0 += cols, tw += 2 * cols * rows) {
    One v[cols];
    for (int64_t b = 0; b < rows; ++b) {
      x.get_run(b * a + t0, v, cols);
      for (int c = 0; c < cols; ++c) col[c].put(b, cmul<fwd>(v[c], tw + 8 * (c / 4 * rows + b) + 2 * (c % 4)));
    }
    for (int c = 0; c < cols; c += 4)
      radix4_passes_many(fwd, col[c].d, rows, 4, (const double*)p->column_twiddles[depth], ready);
    for (int64_t b = 0; b < rows; ++b) {
      for (int c = 0; c < cols; ++c) v[c] = col[c].at(b);
      x.put_run(b * a + t0, v, cols);
    }
  }
}

// Sixteen rows (order 12) take their columns' whole 16-point transforms in
// two sweeps over a group's lines rather than three: the level's twiddles
// and the 4-point first stage on the way into the work area, the 16-point
// stage on the way back to the rows, with the sums and products of the
// passes.  The rows lie 4 KiB apart and fill one cache set, so each sweep
// still takes a row's four columns (one line) at a time.
template <bool fwd>
void sixteen_row_columns(const zeb_dft_cpow2_plan* p, const Interleaved& x, int64_t a, int depth, double* work) {
  constexpr int64_t rows = 16;
  const double* ct = (const double*)p->column_twiddles[depth];
  Root w[4][3];
  for (int j = 1; j < 4; ++j)
    for (int e = 0; e < 3; ++e) w[j][e] = root<fwd>(ct + 6 * j + 2 * e);
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t t0 = 0; t0 < a; t0 += 4, tw += 8 * rows) {
    for (int64_t g = 0; g < rows; g += 4) {
      One v[4][4];
      for (int r = 0; r < 4; ++r) {
        x.get_run((g + r) * a + t0, v[r], 4);
        for (int c = 0; c < 4; ++c) v[r][c] = cmul<fwd>(v[r][c], tw + 8 * (g + r) + 2 * c);
      }
      for (int c = 0; c < 4; ++c) {
        One y[4];
        dft4<fwd>(v[0][c], v[2][c], v[1][c], v[3][c], y);
        Interleaved{work + 2 * (c * rows + g)}.put_run(0, y, 4);
      }
    }
    for (int j = 0; j < 4; ++j) {
      One y[4][4];
      for (int c = 0; c < 4; ++c) {
        const Interleaved col{work + 2 * c * rows};
        One out[4];
        if (j == 0)
          dft4<fwd>(col.at(0), col.at(8), col.at(4), col.at(12), out);
        else
          dft4<fwd>(col.at(j), cmul(col.at(j + 8), w[j][0]), cmul(col.at(j + 4), w[j][1]),
                    cmul(col.at(j + 12), w[j][2]), out);
        for (int o = 0; o < 4; ++o) y[o][c] = out[o];
      }
      for (int o = 0; o < 4; ++o) x.put_run((j + 4 * o) * a + t0, y[o], 4);
    }
  }
}

// Doubles of the stack buffer that holds split data's columns beyond the
// work area's four: twelve columns of up to 256 rows, eight of any level.
constexpr int64_t kSpill = 2 * 12 << 8;
static_assert(2 * 4 << max_level_order() <= kSpill, "the buffer holds four columns of every level");

// Interleaved data takes four columns, one 64-byte line a row, in the work
// area.  Split data takes sixteen where the buffer holds them, else eight,
// so each row gives whole lines of each array.  Its rows lie a multiple of
// 4 KiB apart, and callers commonly put the imaginary array a multiple of
// the second-level cache's way size after the real one: a group's lines of
// both arrays then fall in the same few sets, which a group of eight fills
// to the last way, so the lines are gone when the group is written back.
// Sixteen columns take half as many groups, each line pair once.  Kept out
// of line, so the buffer is not in every frame of the recursion.
template <bool fwd, class S>
__attribute__((noinline)) void columns(const zeb_dft_cpow2_plan* p, const S x, int64_t rows, int64_t a, int depth,
                                       double* work) {
  if constexpr (!S::split)
    if (rows == 16) return sixteen_row_columns<fwd>(p, x, a, depth, work);
  StageRoots ready;
  radix4_stage_roots(fwd, &ready, rows, (const double*)p->column_twiddles[depth]);
  if constexpr (S::split) {
    alignas(64) double spill[kSpill];
    if (a >= 16 && 2 * 12 * rows <= kSpill) return column_groups<16, fwd>(p, x, rows, a, depth, work, spill, &ready);
    column_groups<8, fwd>(p, x, rows, a, depth, work, spill, &ready);
  } else {
    column_groups<4, fwd>(p, x, rows, a, depth, work, nullptr, &ready);
  }
}
static_assert(int64_t{1} << max_level_order() <= StageRoots::kMaxPoints, "every level's column roots fit");

// The blocks of a level that run as passes, one after another, each while
// it is in the level-1 cache, their stages' roots made ready once.
template <bool fwd>
__attribute__((noinline)) void pass_blocks(const zeb_dft_cpow2_plan* p, const Interleaved x, int64_t rows,
                                           int64_t a) {
  StageRoots ready;
  const double* tw = (const double*)p->twiddle_table;
  radix4_stage_roots(fwd, &ready, a, tw);
  for (int64_t b = 0; b < rows; ++b) {
    radix4_passes_many(fwd, x.from(b * a).d, a, 1, tw, &ready);
    scale<fwd>(p, x.from(b * a), a);
  }
}

template <bool fwd, class S>
void level(const zeb_dft_cpow2_plan* p, const S& x, int k, int depth, double* work) {
  const int k1 = kSplit[k], k2 = k - k1;
  const int64_t rows = int64_t{1} << k1, a = int64_t{1} << k2;
  if (depth > 2) __builtin_unreachable();  // the plan has level tables for three levels
  if constexpr (!S::split) {
    if (a <= StageRoots::kMaxPoints) {
      pass_blocks<fwd>(p, x, rows, a);
      return columns<fwd>(p, x, rows, a, depth, work);
    }
  }
  for (int64_t b = 0; b < rows; ++b) {
    const S blk = x.from(b * a);
    if (k2 > kPassesTo && kSplit[k2] != 0) {
      level<fwd>(p, blk, k2, depth + 1, work);
    } else if (k2 > kPassesTo) {
      blocked<fwd>(p, blk, a);
    } else {
      passes<fwd>(blk, a, p->twiddle_table);
      scale<fwd>(p, blk, a);
    }
  }
  columns<fwd>(p, x, rows, a, depth, work);
}

template <bool fwd, class S>
void transform(const zeb_dft_cpow2_plan* p, const S& x, int k, void* work) {
  if (kSplit[k] != 0)
    level<fwd>(p, x, k, 0, (double*)work);
  else
    blocked<fwd>(p, x, int64_t{1} << k);
}

template <bool fwd>
void driver(const zeb_dft_cpow2_plan* p, const double* in, double* out, int k, void* work) {
  const int64_t n = int64_t{1} << k;
  if (in == out)
    ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(out, (int32_t)n, p->bitrev_table);
  else
    ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(in, out, (int32_t)n, p->bitrev_table);
  transform<fwd>(p, Interleaved{out}, k, work);
}

// Each part reversed on its own, so one may be in place and the other not.
template <bool fwd>
void driver(const zeb_dft_cpow2_plan* p, const double* ir, const double* ii, double* or_, double* oi, int k,
            void* work) {
  const int64_t n = int64_t{1} << k;
  for (int part = 0; part < 2; ++part) {
    const double* in = part ? ii : ir;
    double* out = part ? oi : or_;
    if (in == out)
      bitrev_part_inplace(out, n, p->bitrev_table);
    else
      bitrev_part_outplace(in, out, n, p->bitrev_table);
  }
  transform<fwd>(p, Split{or_, oi}, k, work);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out, int32_t k,
                                                  void* work) {
  driver<true>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out, int32_t k,
                                                  void* work) {
  driver<false>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<true>(p, ir, ii, or_, oi, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<false>(p, ir, ii, or_, oi, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k, int32_t depth,
                                                      void* work) {
  level<true>(p, Interleaved{data}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k, int32_t depth,
                                                      void* work) {
  level<false>(p, Interleaved{data}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_block_passes_fwd)(double* data, int32_t nb, int32_t len, const double* roots,
                                                        int32_t group) {
  block_passes<true>(Interleaved{data}, nb, len, roots, group);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_block_passes_bwd)(double* data, int32_t nb, int32_t len, const double* roots,
                                                        int32_t group) {
  block_passes<false>(Interleaved{data}, nb, len, roots, group);
}

// The steps of the split driver under their own names: the recursive step
// on both arrays in bit-reversed order, the radix-2 block passes joining
// nb / len adjacent transforms, the bit reversal of one array (the split
// transforms' own names and the primitive's), and the radix-4 passes of n
// bit-reversed points.
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* re, double* im,
                                                            int32_t k, int32_t depth, void* work) {
  level<true>(p, Split{re, im}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* re, double* im,
                                                            int32_t k, int32_t depth, void* work) {
  level<false>(p, Split{re, im}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_block_passes_fwd)(double* re, double* im, int32_t nb, int32_t len,
                                                              const double* roots, int32_t group) {
  block_passes<true>(Split{re, im}, nb, len, roots, group);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_block_passes_bwd)(double* re, double* im, int32_t nb, int32_t len,
                                                              const double* roots, int32_t group) {
  block_passes<false>(Split{re, im}, nb, len, roots, group);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_bitrev_outplace)(const double* in, double* out, int32_t n,
                                                             const int32_t* pairs) {
  bitrev_part_outplace(in, out, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_bitrev_inplace)(double* data, int32_t n, const int32_t* pairs) {
  bitrev_part_inplace(data, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_bitrev_outplace)(const double* in, double* out, int32_t n,
                                                        const int32_t* pairs) {
  bitrev_part_outplace(in, out, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_bitrev_inplace)(double* data, int32_t n, const int32_t* pairs) {
  bitrev_part_inplace(data, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_radix_passes_fwd)(double* re, double* im, int32_t n,
                                                              const double* triples) {
  split_radix4_passes(true, re, im, n, triples);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_radix_passes_bwd)(double* re, double* im, int32_t n,
                                                              const double* triples) {
  split_radix4_passes(false, re, im, n, triples);
}
