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
  const int side = rb.side;
  const int64_t blocks = rb.blocks;
  const int32_t stride = rb.stride, len = rb.len;
  double* a = work;
  double* b = work + 2 * rb.square;
  constexpr int ahead = kReversalAhead;
  auto scatter = [&](int64_t c, const double* buf) {
    ZEB_SFX(zeb_dft_sup_scatter_rows)(q.out + q.unit * c, buf, stride, side, len, 0);
  };
  if (q.in != q.out && k < kPow2.blocked_copy_from) {
    // An output larger than the last-level cache is written past the
    // caches: its lines would be evicted before the sub-transforms come to
    // them, and a streamed line is not read from memory first.
    const bool stream = q.unit == 2 && ((uintptr_t)q.out & 31) == 0 && 16 * n > zeb_serv_cache_size(0);
    for (int64_t i = 0; i < blocks; ++i) {
      if (i + ahead < blocks) rb.request(q.in, table[i + ahead]);
      rb.gather(q.in, table[i], a);
      if (stream)
        ZEB_SFX(zeb_dft_sup_stream_rows)(q.out + 2 * side * i, a, stride, side, len);
      else
        scatter(side * i, a);
    }
    return;
  }
  if (q.in != q.out) copy(q.in, q.out, 8 * q.unit * n, kPow2.copy_piece);  // then permuted in place
  // Block i and its partner, once for each pair.
  auto next = [&](int64_t i) {
    while (i < blocks && side * i > table[i]) ++i;
    return i;
  };
  int64_t later = next(0);
  for (int s = 0; s < ahead && later < blocks; ++s) later = next(later + 1);
  for (int64_t i = next(0); i < blocks; i = next(i + 1)) {
    if (later < blocks) {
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

// The block passes of one level of order k at recursion depth d, its
// sub-transforms done.  The rows of a column block lie a sub-transform apart,
// a stride the hardware prefetcher does not follow: each block asks for the
// rows of the next one while its passes run.  Interleaved data is read by the
// first pass straight from its rows and written back by the final pass
// (interleaved at the outermost level), which spares a copy into the work
// area and one out of it per block; split data is gathered into the work area
// first and scattered from it after.
template <bool fwd, class Data>
void combine(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work) {
  const int k1 = kSupPow2.split_order[k], k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const int cols = 1 << (kSupPow2.column_order[k] - k1);
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t c0 = 0; c0 < len; c0 += cols) {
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

// One level of order k at recursion depth d on data in bit-reversed order:
// the sub-transforms, each scaled once, then the block passes.
template <bool fwd, class Data>
void level(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work) {
  const int k1 = kSupPow2.split_order[k], k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  if (depth > 2) __builtin_unreachable();  // the split tables nest three levels at most
  for (int64_t r = 0; r < rows; ++r) {
    const Data sub = data.at(r * len);
    if (k2 > kSupPow2.one_call_limit) {
      level<fwd>(p, sub, k2, depth + 1, work);
    } else {
      sub.template sub<fwd>(len, p->twiddle_table, work);
      if (scaled) sub.scale(p->scale, len);
    }
  }
  combine<fwd>(p, data, k, depth, work);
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
      combine<fwd>(p, out, k, 0, (double*)work);
      return;
    }
  }
  out.bit_reverse_from(in, k, p->bitrev_table, (double*)work);
  level<fwd>(p, out, k, 0, (double*)work);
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
