/* Which build's member of the support routines serves each processor class
 * (the maps of the family's algorithm list, algorithms.txt), the per-build
 * record of the movers' shapes and thresholds, and the records of the
 * power-of-two plan tables and of the block movers.  C and C++; the records are C++ only. */
#ifndef ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H
#define ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H

#include "dfti/dispatch_rows.h"
#include "dft/support/algorithm_list.h"

#ifdef __cplusplus
#include <stdint.h>

/* The three designs of the large copy's body. */
enum class zeb_copy_body { none, sse3, sse42, avx };

struct zeb_support_params {
  /* Points per group of the blocked split layout: L real parts, then L
   * imaginary parts (0 where the build has no blocked passes). */
  int block_lanes;
  /* The large copy: its design, the smallest byte count that may stream,
   * whether the leaf-2 cache size is shared out among the package's cores,
   * and the distance between the source bytes read ahead of each streamed
   * chunk. */
  zeb_copy_body copy_body;
  int64_t stream_from;
  bool cache_per_core;
  int touch_stride;
  /* Complex doubles per block of the conjugating copy. */
  int conj_block;
  /* Real twiddle tables: the order from which they take the two-level form,
   * and whether they pair consecutive indices (else interleaved pairs). */
  int real_two_level_order;
  bool real_paired;
};

constexpr zeb_support_params zeb_support_params_sse2 = {
    .block_lanes = 0, .copy_body = zeb_copy_body::none,
    .stream_from = 0, .cache_per_core = false, .touch_stride = 0, .conj_block = 0,
    .real_two_level_order = 18, .real_paired = false};
constexpr zeb_support_params zeb_support_params_sse3 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse3,
    .stream_from = 0x80000, .cache_per_core = true, .touch_stride = 128, .conj_block = 4,
    .real_two_level_order = 18, .real_paired = true};
constexpr zeb_support_params zeb_support_params_ssse3 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse42,
    .stream_from = 0x100000, .cache_per_core = false, .touch_stride = 64, .conj_block = 4,
    .real_two_level_order = 17, .real_paired = true};
constexpr zeb_support_params zeb_support_params_sse42 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse42,
    .stream_from = 0x100000, .cache_per_core = false, .touch_stride = 64, .conj_block = 8,
    .real_two_level_order = 19, .real_paired = true};
/* AVX streams only above 1 MiB (and above the largest cache). */
constexpr zeb_support_params zeb_support_params_avx = {
    .block_lanes = 4, .copy_body = zeb_copy_body::avx,
    .stream_from = 0x100001, .cache_per_core = false, .touch_stride = 0, .conj_block = 8,
    .real_two_level_order = 17, .real_paired = true};
constexpr zeb_support_params zeb_support_params_avx2 = zeb_support_params_avx;

/* How the whole-transform planner picks its first stage and its radices. */
enum class zeb_sup_stage_rule { avx, sse42, sse3 };

/* Orders of the large power-of-two transforms, indexed by order k. */
static constexpr int zeb_sup_max_table_order = 30;

struct zeb_sup_pow2_params {
  /* Largest order computed in one call (the whole-transform planner). */
  int one_call_limit;
  /* 16 x 2^one_call_limit: the work of one whole transform at the limit. */
  int single_level_work;
  /* From this order on the bit reversal runs block by block with the large
   * index table of this block order... */
  int large_bitrev_from;
  int block_order;
  /* ...and needs at least this work: two scratch blocks. */
  int work_floor;
  zeb_sup_stage_rule rule;
  /* Radix-2 stages combined by the blocked passes at order k (0: none), and
   * the order of one column block. */
  signed char split_order[zeb_sup_max_table_order + 1];
  signed char column_order[zeb_sup_max_table_order + 1];
};

/* The fast paths of a build's block gather and scatter (the general loop and
 * the reorder kernels are in every build). */
struct zeb_block_mover_params {
  /* 256-bit transpositions when both pointers are 32-byte aligned (gather
   * and scatter). */
  bool wide_aligned_paths;
  /* The 8-vector gather in 256-bit stores built by 128-bit inserts, at any
   * alignment. */
  bool wide_insert_gather;
  /* The row groups move an element in one 16-byte move, else in two 8-byte
   * moves. */
  bool vector_element_moves;
};

constexpr zeb_block_mover_params zeb_block_mover_params_avx2 = {
    .wide_aligned_paths = true, .wide_insert_gather = false, .vector_element_moves = true};
constexpr zeb_block_mover_params zeb_block_mover_params_avx = {
    .wide_aligned_paths = false, .wide_insert_gather = true, .vector_element_moves = true};
constexpr zeb_block_mover_params zeb_block_mover_params_sse42 = {
    .wide_aligned_paths = false, .wide_insert_gather = false, .vector_element_moves = true};
constexpr zeb_block_mover_params zeb_block_mover_params_ssse3 = {
    .wide_aligned_paths = false, .wide_insert_gather = false, .vector_element_moves = false};
constexpr zeb_block_mover_params zeb_block_mover_params_sse3 = zeb_block_mover_params_ssse3;
constexpr zeb_block_mover_params zeb_block_mover_params_sse2 = zeb_block_mover_params_ssse3;

/* The SSE2 build has no blocked passes; it keeps only the split orders. */
struct zeb_sup_pow2_params_sse2_t {
  signed char split_order[zeb_sup_max_table_order + 1];
};

namespace zeb_sup_detail {
struct orders {
  signed char v[zeb_sup_max_table_order + 1];
};
/* v[k] = value for from <= k <= to, over a copy of base. */
constexpr orders fill(orders base, int from, int to, int value) {
  for (int k = from; k <= to; ++k) base.v[k] = static_cast<signed char>(value);
  return base;
}
template <int N>
constexpr void copy(signed char (&to)[N], const orders& from) {
  for (int k = 0; k < N; ++k) to[k] = from.v[k];
}
constexpr zeb_sup_pow2_params make(int limit, int kt, int h, int floor, zeb_sup_stage_rule rule,
                                   orders split, orders column) {
  zeb_sup_pow2_params p{limit, 16 << limit, kt, h, floor, rule, {}, {}};
  copy(p.split_order, split);
  copy(p.column_order, column);
  return p;
}
}  // namespace zeb_sup_detail

constexpr zeb_sup_pow2_params zeb_sup_pow2_params_avx = zeb_sup_detail::make(
    17, 18, 5, 0x8000, zeb_sup_stage_rule::avx,
    zeb_sup_detail::fill(zeb_sup_detail::fill({}, 18, 21, 4), 22, 30, 8),
    zeb_sup_detail::fill(zeb_sup_detail::fill({}, 18, 21, 9), 22, 30, 13));
constexpr zeb_sup_pow2_params zeb_sup_pow2_params_sse42 = zeb_sup_detail::make(
    16, 18, 5, 0x8000, zeb_sup_stage_rule::sse42,
    zeb_sup_detail::fill(zeb_sup_detail::fill({}, 17, 18, 6), 19, 30, 8),
    zeb_sup_detail::fill(zeb_sup_detail::fill({}, 17, 18, 10), 19, 30, 13));
constexpr zeb_sup_pow2_params zeb_sup_pow2_params_ssse3 = zeb_sup_detail::make(
    16, 18, 5, 0x8000, zeb_sup_stage_rule::sse42,
    zeb_sup_detail::fill(zeb_sup_detail::fill(zeb_sup_detail::fill({}, 17, 19, 6), 20, 20, 7), 21, 30, 8),
    zeb_sup_detail::fill(zeb_sup_detail::fill(zeb_sup_detail::fill({}, 17, 19, 10), 20, 20, 11), 21, 30, 13));
constexpr zeb_sup_pow2_params zeb_sup_pow2_params_sse3 = zeb_sup_detail::make(
    14, 19, 6, 0x20000, zeb_sup_stage_rule::sse3,
    zeb_sup_detail::fill(zeb_sup_detail::fill(zeb_sup_detail::fill({}, 15, 18, 4), 19, 20, 6), 21, 30, 8),
    zeb_sup_detail::fill(
        zeb_sup_detail::fill(zeb_sup_detail::fill(zeb_sup_detail::fill({}, 15, 15, 8), 16, 18, 10), 19, 20, 13),
        21, 30, 14));
constexpr zeb_sup_pow2_params_sse2_t zeb_sup_pow2_params_sse2 = [] {
  zeb_sup_pow2_params_sse2_t p{};
  zeb_sup_detail::copy(
      p.split_order,
      zeb_sup_detail::fill(
          zeb_sup_detail::fill(
              zeb_sup_detail::fill(
                  zeb_sup_detail::fill(
                      zeb_sup_detail::fill(
                          zeb_sup_detail::fill(zeb_sup_detail::fill(zeb_sup_detail::fill({}, 12, 12, 4), 13, 13, 5),
                                               14, 14, 6),
                          15, 16, 7),
                      17, 17, 8),
                  18, 20, 9),
              21, 22, 8),
          23, 30, 9));
  return p;
}();
/* The SSE2 build's one-call limit: above it the split planner. */
static constexpr int zeb_sup_pow2_sse2_one_call_limit = 10;

/* First-stage order of the whole transform of order k (2 or 3). */
static constexpr int zeb_sup_first_stage_order(zeb_sup_stage_rule rule, int k) {
  switch (rule) {
    case zeb_sup_stage_rule::avx:
      return (k == 4 || k > 10) ? 2 : 3;
    case zeb_sup_stage_rule::sse42:
      return (k == 4 || k == 5 || k == 7 || k == 8 || k == 10) ? 2 : 3;
    case zeb_sup_stage_rule::sse3:
      return (k == 4 || k == 6) ? 2 : 3;
  }
  return 3;
}

/* Radix (4 or 8) of the stage that starts at order off of a whole transform
 * of order k. */
static constexpr int zeb_sup_stage_radix(zeb_sup_stage_rule rule, int k, int off) {
  const int rem = k - off;
  switch (rule) {
    case zeb_sup_stage_rule::avx: {
      if (rem == 2 || rem == 4) return 4;
      if (k < 11) return 8;
      if (k % 2 == 0) return 4;
      const bool eight = k == 11 ? off < 5 : k == 13 ? true : k >= 15 ? off != 8 : false;
      return eight ? 8 : 4;
    }
    case zeb_sup_stage_rule::sse42:
      return (rem == 2 || rem == 4 || rem == 5 || rem == 7) ? 4 : 8;
    case zeb_sup_stage_rule::sse3:
      return (rem == 2 || rem == 4) ? 4 : 8;
  }
  return 4;
}

/* Radix of a level's pass with rem radix-2 stages still to combine. */
static constexpr int zeb_sup_level_radix(int rem) { return (rem == 2 || rem == 4 || rem == 6) ? 4 : 8; }

/* Of the plan-table records: W is one whole transform, and the floor two
 * scratch blocks of the blocked bit reversal. */
constexpr bool zeb_sup_pow2_sizes_agree(const zeb_sup_pow2_params& p) {
  return p.single_level_work == 16 << p.one_call_limit && p.work_floor == 2 * 16 << (2 * p.block_order);
}
static_assert(zeb_sup_pow2_sizes_agree(zeb_sup_pow2_params_sse3) && zeb_sup_pow2_sizes_agree(zeb_sup_pow2_params_ssse3) &&
                  zeb_sup_pow2_sizes_agree(zeb_sup_pow2_params_sse42) &&
                  zeb_sup_pow2_sizes_agree(zeb_sup_pow2_params_avx),
              "the work sizes of the plan tables agree with their orders");

ZEB_BUILD_RECORD(kSupport, zeb_support_params, ZEB_SUPPORT_PARAMS_BUILDS)
ZEB_BUILD_RECORD(kBlockMovers, zeb_block_mover_params, ZEB_BLOCK_MOVER_BUILDS)
/* The SSE2 build's plan tables have a record of their own, of another type. */
ZEB_BUILD_RECORD(kSupPow2, zeb_sup_pow2_params, ZEB_SUP_POW2_TABLE_BUILDS)

#endif

#endif
