// Map POW2_DRIVER, builds sse3 ssse3 sse42 avx.
// The blocked driver of the large power-of-two orders: a decimation-in-time
// transform arranged for caches.  The whole array is put into bit-reversed
// order block by block, 2^k1 contiguous sub-transforms run with the
// build's sub-transform kernel (or are split again), and each level combines
// them with radix-8 and radix-4 passes over blocks of columns, which pass
// through the work area, so every bit of a level is combined while the
// block stays in cache and the level's twiddles stream strictly forwards.
// The builds differ in their blocked layout (quad-split for AVX,
// pair-blocked for the SSE builds), their split and column-block orders
// (the support layer's table), the reversal's block side and when an
// out-of-place call copies its input first.  Out of place, the quad-split
// builds may instead reverse the input into a cached area of outermost
// sub-transforms and transform them from there into the output.  Split
// data runs the same levels through a storage policy.
#include <stdint.h>
#include <xmmintrin.h>

#include <type_traits>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/bitrev.h"
#include "dft/support/blocked_passes.h"
#include "dft/support/large_copy.h"
#include "dft/support/prefetch_next.h"
#include "dft/support/rows.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

static_assert(kPow2.one_call_to == kSupPow2.one_call_limit, "sub-transforms end where the one-call orders end");

// Every level combines at least four radix-2 stages, so its first pass is
// never its last and its last is the final radix-4 pass.
constexpr bool levels_end_in_final_passes() {
  for (int k = 0; k <= zeb_sup_max_table_order; ++k)
    if (kSupPow2.split_order[k] != 0 && kSupPow2.split_order[k] < 4) return false;
  return true;
}
static_assert(levels_end_in_final_passes(), "a level's first and final passes are different passes");

// Blocks the bit reversal asks for ahead of the one it moves.
constexpr int kReversalAhead = 2;

// The forward or the backward members of the routines a direction calls.
template <bool fwd>
struct dir {
  static constexpr auto r4 = fwd ? ZEB_SFX(zeb_dft_sup_block_r4_fwd) : ZEB_SFX(zeb_dft_sup_block_r4_bwd);
  static constexpr auto r8 = fwd ? ZEB_SFX(zeb_dft_sup_block_r8_fwd) : ZEB_SFX(zeb_dft_sup_block_r8_bwd);
  static constexpr auto r4_from = fwd ? ZEB_SFX(zeb_dft_sup_block_r4_from_fwd) : ZEB_SFX(zeb_dft_sup_block_r4_from_bwd);
  static constexpr auto r8_from = fwd ? ZEB_SFX(zeb_dft_sup_block_r8_from_fwd) : ZEB_SFX(zeb_dft_sup_block_r8_from_bwd);
  // Data already in bit-reversed order, transformed in place into the blocked layout.
  static void sub(double* data, int64_t n, const void* tw, void* work) {
    if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
      (fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_subkernel_fwd, POW2_QUAD_KERNEL)
           : ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_subkernel_bwd, POW2_QUAD_KERNEL))(data, n, tw, work);
    else
      (fwd ? ZEB_PAIR_PARTNER(fwd) : ZEB_PAIR_PARTNER(bwd))(data, n, tw, work, 0);
  }
  // Split data in bit-reversed order, transformed in place into natural order.
  static void split_sub(double* re, double* im, int64_t n, const void* tw, void* work) {
    if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
      (fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_split_subkernel_fwd, POW2_QUAD_KERNEL)
           : ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_split_subkernel_bwd, POW2_QUAD_KERNEL))(re, im, n, tw, work);
    else
      (fwd ? ZEB_PAIR_SPLIT_PARTNER(fwd) : ZEB_PAIR_SPLIT_PARTNER(bwd))(re, im, n, tw, work);
  }
};

// The large copy takes a 32-bit count: longer arrays go in pieces of at most
// 1 GiB.
void copy(const double* in, double* out, int64_t bytes, int64_t piece) {
  constexpr int64_t kLongest = int64_t(1) << 30;
  if (piece > kLongest) piece = kLongest;
  for (int64_t done = 0; done < bytes; done += piece)
    ZEB_SFX(zeb_dft_sup_copy)((const char*)in + done, (char*)out + done,
                              (int32_t)(bytes - done < piece ? bytes - done : piece));
}

// One array as the bit reversal moves it: an element is `unit` doubles (2:
// a complex value; 1: one part of split data); rows move as 16-byte units.
struct plane {
  const double* in;
  double* out;
  int unit;
};

// The blocks of the blocked bit reversal over k bits from its large index
// table: the array as S rows of N/S (S = 2^h), block i the columns S i ..
// S i + S - 1 in every row.
struct reversal_blocks {
  int side;
  int64_t square, blocks;
  int32_t stride, len;  // in 16-byte units
  const int32_t* table;
  const int32_t* pairs;
  int unit;
  reversal_blocks(int k, const int32_t* t, int u)
      : side(1 << kSupPow2.block_order),
        square(int64_t(side) * side),
        blocks((int64_t(1) << k) / square),
        stride((int32_t)(((int64_t(1) << k) / side) * u / 2)),
        len(side * u / 2),
        table(t),
        pairs(t + blocks),
        unit(u) {}
  // Asks for the rows of the block at column c into the second-level cache.
  void request(const double* from, int64_t c) const {
    zeb_prefetch_rows_l2(from + unit * c, side, int64_t{16} * stride, int64_t{16} * len);
  }
  // The block at column c into buf, reversed as an S^2-point vector.
  void gather(const double* from, int64_t c, double* buf) const {
    ZEB_SFX(zeb_dft_sup_gather_rows)(from + unit * c, buf, stride, side, len);
    if (unit == 2)
      ZEB_SFX(zeb_dft_sup_bitrev_block_z)(buf, square, pairs);
    else
      ZEB_SFX(zeb_dft_sup_bitrev_block_split)(buf, square, pairs);
  }
};

// The blocks [first, end) of the blocked reversal straight from q.in to
// q.out: block i goes to the columns S i .. S i + S - 1.  An output larger
// than the last-level cache is written past the caches: its lines would be
// evicted before the sub-transforms come to them, and a streamed line is
// not read from memory first.
void reverse_blocks(const plane& q, const reversal_blocks& rb, int64_t first, int64_t end, double* a) {
  const int64_t n = rb.square * rb.blocks;
  const bool stream = q.unit == 2 && ((uintptr_t)q.out & 31) == 0 && 16 * n > zeb_serv_cache_size(0);
  for (int64_t i = first; i < end; ++i) {
    if (i + kReversalAhead < end) rb.request(q.in, rb.table[i + kReversalAhead]);
    rb.gather(q.in, rb.table[i], a);
    if (stream)
      ZEB_SFX(zeb_dft_sup_stream_rows)(q.out + 2 * rb.side * i, a, rb.stride, rb.side, rb.len);
    else
      ZEB_SFX(zeb_dft_sup_scatter_rows)(q.out + q.unit * rb.side * i, a, rb.stride, rb.side, rb.len, 0);
  }
}

// The same in place, over the blocks [first, end): block i and its partner
// are swapped where i is the first of the two, so that ranges which
// together cover every block move each pair once.
void swap_blocks(const plane& q, const reversal_blocks& rb, int64_t first, int64_t end, double* a, double* b) {
  const int side = rb.side;
  const int32_t* table = rb.table;
  auto scatter = [&](int64_t c, const double* buf) {
    ZEB_SFX(zeb_dft_sup_scatter_rows)(q.out + q.unit * c, buf, rb.stride, side, rb.len, 0);
  };
  auto next = [&](int64_t i) {
    while (i < end && side * i > table[i]) ++i;
    return i;
  };
  int64_t later = next(first);
  for (int s = 0; s < kReversalAhead && later < end; ++s) later = next(later + 1);
  for (int64_t i = next(first); i < end; i = next(i + 1)) {
    if (later < end) {
      rb.request(q.out, side * later);
      if (side * later != table[later]) rb.request(q.out, table[later]);
      later = next(later + 1);
    }
    const int64_t c = side * i, p = table[i];
    rb.gather(q.out, c, a);
    if (c == p) {
      scatter(c, a);
      continue;
    }
    rb.gather(q.out, p, b);
    scatter(p, a);
    scatter(c, b);
  }
}

// Every element to its bit-reversed position over k bits.  Below the
// blocked orders through the index table; from them on, view the array as S
// rows of N/S (S = 2^h): the block of columns S i .. S i + S - 1, reversed
// as an S^2-point vector, belongs in the columns of its partner block.
// Partners lie a bit reversal apart, an order the hardware prefetcher does
// not follow, so each step asks for the rows of the blocks it moves two
// steps on, into the second-level cache (the rows share first-level sets).
void bit_reverse(const plane& q, int k, const int32_t* table, double* work) {
  const int64_t n = int64_t(1) << k;
  if (k < kSupPow2.large_bitrev_from) {
    const auto in_place = q.unit == 2 ? ZEB_SFX(zeb_dft_sup_bitrev_z_inplace) : ZEB_SFX(zeb_dft_sup_bitrev_d_inplace);
    if (q.in == q.out) {
      in_place(q.out, n, table);
    } else if (k < kPow2.plain_copy_from) {
      (q.unit == 2 ? ZEB_SFX(zeb_dft_sup_bitrev_z_outplace) : ZEB_SFX(zeb_dft_sup_bitrev_d_outplace))(q.in, q.out, n,
                                                                                                     table);
    } else {
      copy(q.in, q.out, 8 * q.unit * n, 8 * q.unit * n);
      in_place(q.out, n, table);
    }
    return;
  }
  const reversal_blocks rb(k, table, q.unit);
  double* a = work;
  double* b = work + 2 * rb.square;
  if (q.in != q.out && k < kPow2.blocked_copy_from) {
    reverse_blocks(q, rb, 0, rb.blocks, a);
    return;
  }
  if (q.in != q.out) copy(q.in, q.out, 8 * q.unit * n, kPow2.copy_piece);  // then permuted in place
  swap_blocks(plane{q.out, q.out, q.unit}, rb, 0, rb.blocks, a, b);
}

// The caller's data as the driver moves it, point p on: interleaved values,
// whose sub-transforms stay in the blocked layout until the outermost
// level's scatter turns them back into pairs; or two split arrays, kept in
// natural order between the levels.  Rows gather into and scatter from the
// blocked layout of the block passes.
struct pairs_data {
  double* d;
  pairs_data at(int64_t p) const { return {d + 2 * p}; }
  // The column block of rows `stride` points apart from here: its first
  // pass reads it in place (rows 2 stride doubles apart)...
  const double* first_rows(double*, int64_t stride, int64_t, int64_t, int64_t* rs) const {
    *rs = 2 * stride;
    return d;
  }
  // ...and its final pass writes it back from the work area.
  template <bool fwd>
  void last(double* work, int64_t stride, int32_t m, int32_t cols, bool outermost, const double* tw) const {
    (fwd ? ZEB_SFX(zeb_dft_sup_block_r4_last_to_fwd) : ZEB_SFX(zeb_dft_sup_block_r4_last_to_bwd))(
        work, d, 2 * stride, m, cols, outermost, tw);
  }
  void bit_reverse_from(const pairs_data& in, int k, const int32_t* table, double* work) const {
    bit_reverse(plane{in.d, d, 2}, k, table, work);
  }
  void request(int64_t stride, int64_t rows, int64_t len) const {
    zeb_prefetch_rows_l2(d, rows, 16 * stride, 16 * len);
  }
  template <bool fwd>
  void sub(int64_t len, const void* tw, double* work) const { dir<fwd>::sub(d, len, tw, work); }
  void scale(double f, int64_t len) const { ZEB_SFX(zeb_dft_prim_scale_vector)(f, d, (int32_t)(2 * len)); }
};
struct split_data {
  double *re, *im;
  // The column block gathered into the work area for its first pass, and
  // its final pass there, scattered back.
  const double* first_rows(double* work, int64_t stride, int64_t rows, int64_t cols, int64_t* rs) const {
    gather(work, stride, rows, cols);
    *rs = 2 * cols;
    return work;
  }
  template <bool fwd>
  void last(double* work, int64_t stride, int32_t m, int32_t cols, bool, const double* tw) const {
    dir<fwd>::r4(work, work, m, 1, tw);
    scatter(work, stride, 4 * m / cols, cols, false);
  }
  split_data at(int64_t p) const { return {re + p, im + p}; }
  // Each part on its own, so one may be in place and the other not.
  void bit_reverse_from(const split_data& in, int k, const int32_t* table, double* work) const {
    bit_reverse(plane{in.re, re, 1}, k, table, work);
    bit_reverse(plane{in.im, im, 1}, k, table, work);
  }
  void gather(double* buf, int64_t stride, int64_t rows, int64_t len) const {
    ZEB_SFX(zeb_dft_sup_split_gather_rows)(re, im, buf, (int32_t)stride, (int32_t)rows, (int32_t)len);
  }
  void scatter(const double* buf, int64_t stride, int64_t rows, int64_t len, bool) const {
    ZEB_SFX(zeb_dft_sup_split_scatter_rows)(re, im, buf, (int32_t)stride, (int32_t)rows, (int32_t)len);
  }
  void request(int64_t stride, int64_t rows, int64_t len) const {
    zeb_prefetch_rows_l2(re, rows, 8 * stride, 8 * len);
    zeb_prefetch_rows_l2(im, rows, 8 * stride, 8 * len);
  }
  template <bool fwd>
  void sub(int64_t len, const void* tw, double* work) const { dir<fwd>::split_sub(re, im, len, tw, work); }
  void scale(double f, int64_t len) const {
    ZEB_SFX(zeb_dft_prim_scale_vector)(f, re, (int32_t)len);
    ZEB_SFX(zeb_dft_prim_scale_vector)(f, im, (int32_t)len);
  }
};

// The doubles of level twiddles each column block of a level of order k
// reads, pass by pass as combine_blocks steps through them.
int64_t block_twiddle_doubles(int k) {
  const int k1 = kSupPow2.split_order[k];
  int64_t h = int64_t(1) << (kSupPow2.column_order[k] - k1), doubles = 0;
  for (int left = k1; left > 0;) {
    const int r = zeb_sup_level_radix(left);
    doubles += 2 * (left == 2 ? 1 : r - 1) * h;
    h *= r;
    left -= r == 8 ? 3 : 2;
  }
  return doubles;
}

// The column blocks of a level of order k.
int64_t column_blocks(int k) { return int64_t(1) << (k - kSupPow2.column_order[k]); }

// The block passes of column blocks [first, end) of one level of order k at
// recursion depth d, its sub-transforms done.  The rows of a column block
// lie a sub-transform apart, a stride the hardware prefetcher does not
// follow: each block asks for the rows of the next one while its passes
// run.  Interleaved data is read by the first pass straight from its rows
// and written back by the final pass (interleaved at the outermost level),
// which spares a copy into the work area and one out of it per block; split
// data is gathered into the work area first and scattered from it after.
template <bool fwd, class Data>
void combine_blocks(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work, int64_t first,
                    int64_t end) {
  const int k1 = kSupPow2.split_order[k], k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const int cols = 1 << (kSupPow2.column_order[k] - k1);
  const double* tw = (const double*)p->level_twiddles[depth] + first * block_twiddle_doubles(k);
  for (int64_t c0 = first * cols; c0 < end * cols; c0 += cols) {
    const Data block = data.at(c0);
    int64_t rs = 0;
    const double* src = block.first_rows(work, len, rows, cols, &rs);
    int64_t h = cols, g = rows;
    for (int off = 0; off < k1;) {
      const int left = k1 - off;
      if (left == 2) {
        block.template last<fwd>(work, len, (int32_t)h, cols, depth == 0, tw);
        tw += 2 * h;
        off += 2;
      } else if (left == 4 || left == 6) {
        g /= 4;
        dir<fwd>::r4_from(src, rs, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * 3 * h;
        h *= 4;
        off += 2;
      } else {
        g /= 8;
        dir<fwd>::r8_from(src, rs, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * 7 * h;
        h *= 8;
        off += 3;
      }
      if (off <= 3 && c0 + cols < len) data.at(c0 + cols).request(len, rows, cols);
      src = work;
      rs = 2 * h;
    }
  }
}

template <bool fwd, class Data>
void level(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work);

// Sub-transform r of a level of order k at depth d, scaled once (or split
// again).
template <bool fwd, class Data>
void sub_transform(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, int64_t r, double* work) {
  const int k2 = k - kSupPow2.split_order[k];
  const int64_t len = int64_t(1) << k2;
  const Data sub = data.at(r * len);
  if (k2 > kSupPow2.one_call_limit) {
    level<fwd>(p, sub, k2, depth + 1, work);
  } else {
    sub.template sub<fwd>(len, p->twiddle_table, work);
    if (fwd ? p->forward_scaled : p->backward_scaled) sub.scale(p->scale, len);
  }
}

// One level of order k at recursion depth d on data in bit-reversed order:
// the sub-transforms, then the block passes.
template <bool fwd, class Data>
void level(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work) {
  if (depth > 2) __builtin_unreachable();  // the split tables nest three levels at most
  for (int64_t r = 0; r < (int64_t(1) << kSupPow2.split_order[k]); ++r) sub_transform<fwd>(p, data, k, depth, r, work);
  combine_blocks<fwd>(p, data, k, depth, work, 0, column_blocks(k));
}

// Bytes of the cached area of the outermost sub-transforms out of place
// (0: none): S of them, as the blocked reversal completes them.
int64_t area_bytes(int k) {
  const int k1 = kSupPow2.split_order[k], k2 = k - k1;
  if (k1 < kSupPow2.block_order || k2 > kSupPow2.one_call_limit) return 0;
  const int64_t bytes = (int64_t{16} << k2) << kSupPow2.block_order;
  return bytes <= kPow2.cached_area_bytes ? bytes : 0;
}

// Out of place, the blocked reversal and the outermost sub-transforms in
// one sweep: the blocks that complete S sub-transforms (the columns of one
// sub-transform in each of the S rows) go into the cached area, not to the
// output, and the sub-transforms run from there, their last pass streaming
// into the output.  The output is then neither read from memory before the
// reversal writes it nor written and read back before the sub-transforms:
// one read and one write sweep less.
template <bool fwd>
void reverse_into_subs(const zeb_dft_cpow2_plan* p, const double* in, double* out, int k, double* work,
                       double* area) {
  const reversal_blocks rb(k, p->bitrev_table, 2);
  const int k2 = k - kSupPow2.split_order[k];
  const int64_t len = int64_t(1) << k2, per_area = len / rb.side, fills = rb.blocks / per_area;
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  const auto sub = fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_subkernel_to_fwd, POW2_QUAD_KERNEL)
                        : ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_subkernel_to_bwd, POW2_QUAD_KERNEL);
  for (int64_t f = 0; f < fills; ++f) {
    for (int64_t i = f * per_area; i < (f + 1) * per_area; ++i) {
      if (i + kReversalAhead < rb.blocks) rb.request(in, rb.table[i + kReversalAhead]);
      rb.gather(in, rb.table[i], work);
      ZEB_SFX(zeb_dft_sup_scatter_rows)(area + 2 * rb.side * (i - f * per_area), work, (int32_t)len, rb.side,
                                        rb.len, 0);
    }
    // Area row r holds sub-transform r fills + f.
    for (int r = 0; r < rb.side; ++r)
      sub(area + 2 * r * len, out + 2 * (r * fills + f) * len, len, p->twiddle_table, scaled ? &p->scale : nullptr);
  }
  _mm_sfence();
}

template <bool fwd, class Data>
void driver(const zeb_dft_cpow2_plan* p, const Data& in, const Data& out, int k, void* work) {
  // The cached area is the quad-split builds'.
  if constexpr (ZEB_HAS_POW2_QUAD_KERNEL && std::is_same<Data, pairs_data>::value) {
    const int64_t bytes = in.d != out.d ? area_bytes(k) : 0;
    double* area = bytes ? (double*)zeb_serv_thread_buffer_alloc((uint64_t)bytes, 64) : nullptr;
    if (area) {
      reverse_into_subs<fwd>(p, in.d, out.d, k, (double*)work, area);
      zeb_serv_thread_buffer_free(area);
      combine_blocks<fwd>(p, out, k, 0, (double*)work, 0, column_blocks(k));
      return;
    }
  }
  out.bit_reverse_from(in, k, p->bitrev_table, (double*)work);
  level<fwd>(p, out, k, 0, (double*)work);
}

// The driver on a team: the reversal's blocks (of each part of split
// data), the sub-transforms and the column blocks are the units of three
// phases, and each unit is computed as the one-thread driver computes it, so
// the values are the driver's.  Out of place every block moves straight
// from the input, whatever the order.  A unit is a few thousand points, so
// that taking one costs little beside its work.
constexpr int32_t kTeamPhases = 3;
constexpr int64_t kReversalUnit = 8;
constexpr int64_t kColumnUnitPoints = 4096;

struct team_units {
  int64_t per_plane, subs, per_unit, column_units;
  explicit team_units(int k)
      : per_plane(((int64_t(1) << k) / (int64_t(1) << (2 * kSupPow2.block_order)) + kReversalUnit - 1) /
                  kReversalUnit),
        subs(int64_t(1) << kSupPow2.split_order[k]),
        per_unit((kColumnUnitPoints >> kSupPow2.column_order[k]) > 1 ? kColumnUnitPoints >> kSupPow2.column_order[k]
                                                                       : 1),
        column_units((column_blocks(k) + per_unit - 1) / per_unit) {}
};

// Whether the team runs order k: a blocked order whose reversal goes block
// by block, and for interleaved data out of place, one whose driver does
// not reverse into the cached area (its sub-transforms write the output
// from there).
bool team_runs(int k) {
  return k > kSupPow2.one_call_limit && k <= zeb_sup_max_table_order && kSupPow2.split_order[k] != 0 &&
         k >= kSupPow2.large_bitrev_from;
}
bool pairs_team_runs(int k, bool in_place) {
  if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
    if (!in_place && area_bytes(k) != 0) return false;
  return team_runs(k);
}

// The planes the reversal moves: the two parts of split data, or the pairs.
plane plane_of(const split_data& in, const split_data& out, int64_t i) {
  return i == 0 ? plane{in.re, out.re, 1} : plane{in.im, out.im, 1};
}
plane plane_of(const pairs_data& in, const pairs_data& out, int64_t) { return plane{in.d, out.d, 2}; }
constexpr int64_t planes_of(const split_data&) { return 2; }
constexpr int64_t planes_of(const pairs_data&) { return 1; }

template <bool fwd, class Data>
void team_driver(const zeb_dft_cpow2_plan* p, const Data& in, const Data& out, int k, char* work, int64_t stride,
                 int64_t t, const zeb_serv_team_phase* phases) {
  // A member past the team the units were dealt to has no area: it waits
  // for the end.
  if (t >= phases->team) {
    zeb_serv_team_phase_await(phases + kTeamPhases - 1);
    return;
  }
  double* w = (double*)(work + t * stride);
  const team_units u(k);
  const reversal_blocks rb(k, p->bitrev_table, plane_of(in, out, 0).unit);
  const auto phase = [&](const zeb_serv_team_phase* ph, const auto& body) {
    for (int64_t unit; zeb_serv_team_phase_take(ph, t, &unit); zeb_serv_team_phase_finish(ph)) body(unit);
    zeb_serv_team_phase_await(ph);
  };
  phase(phases, [&](int64_t unit) {
    const plane q = plane_of(in, out, unit / u.per_plane);
    const int64_t first = unit % u.per_plane * kReversalUnit;
    const int64_t end = first + kReversalUnit < rb.blocks ? first + kReversalUnit : rb.blocks;
    if (q.in == q.out) {
      swap_blocks(q, rb, first, end, w, w + 2 * rb.square);
    } else {
      reverse_blocks(q, rb, first, end, w);
      // Streamed rows are seen by the member that takes their sub-transform.
      _mm_sfence();
    }
  });
  phase(phases + 1, [&](int64_t r) { sub_transform<fwd>(p, out, k, 0, r, w); });
  const int64_t blocks = column_blocks(k);
  phase(phases + 2, [&](int64_t unit) {
    const int64_t first = unit * u.per_unit;
    combine_blocks<fwd>(p, out, k, 0, w, first, first + u.per_unit < blocks ? first + u.per_unit : blocks);
  });
}

template <class Data>
int32_t team_phases(const Data& any, int k, int64_t* units) {
  const team_units u(k);
  units[0] = planes_of(any) * u.per_plane;
  units[1] = u.subs;
  units[2] = u.column_units;
  return kTeamPhases;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<true>(p, pairs_data{(double*)in}, pairs_data{out}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<false>(p, pairs_data{(double*)in}, pairs_data{out}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<true>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<false>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<true>(p, pairs_data{data}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<false>(p, pairs_data{data}, k, depth, (double*)work);
}
// The recursive step on split data already in bit-reversed order: the
// sub-transforms (each scaled once, or split again) and the block passes
// of order k at depth d.
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* re, double* im,
                                                            int32_t k, int32_t depth, void* work) {
  level<true>(p, split_data{re, im}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* re, double* im,
                                                            int32_t k, int32_t depth, void* work) {
  level<false>(p, split_data{re, im}, k, depth, (double*)work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_csplit_pow2_driver_team_phases)(int32_t k, int64_t* units) {
  return team_runs(k) ? team_phases(split_data{}, k, units) : 0;
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_team_fwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                             const double* ii, double* or_, double* oi, int32_t k,
                                                             void* work, int64_t stride, int64_t member,
                                                             const zeb_serv_team_phase* phases) {
  team_driver<true>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, (char*)work, stride, member,
                    phases);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_team_bwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                             const double* ii, double* or_, double* oi, int32_t k,
                                                             void* work, int64_t stride, int64_t member,
                                                             const zeb_serv_team_phase* phases) {
  team_driver<false>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, (char*)work, stride, member,
                     phases);
}
extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_driver_team_phases)(int32_t k, int32_t in_place, int64_t* units) {
  return pairs_team_runs(k, in_place != 0) ? team_phases(pairs_data{}, k, units) : 0;
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_team_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                       int32_t k, void* work, int64_t stride, int64_t member,
                                                       const zeb_serv_team_phase* phases) {
  team_driver<true>(p, pairs_data{(double*)in}, pairs_data{out}, k, (char*)work, stride, member, phases);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_team_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                       int32_t k, void* work, int64_t stride, int64_t member,
                                                       const zeb_serv_team_phase* phases) {
  team_driver<false>(p, pairs_data{(double*)in}, pairs_data{out}, k, (char*)work, stride, member, phases);
}
