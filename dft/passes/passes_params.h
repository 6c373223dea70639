/* The per-build parameters of the mixed-radix passes and array utilities:
 * which build's member serves each processor class (the maps of the
 * family's algorithm list, algorithms.txt), one record of layout rules per
 * build, and the twiddle-table layout that the planner writes and the
 * passes read.  C++. */
#ifndef ZEB_DFT_PASSES_PASSES_PARAMS_H
#define ZEB_DFT_PASSES_PASSES_PARAMS_H

#include "dft/passes/algorithm_list.h"

/* This build's set of radices with their own passes (ZEB_CMIX_*_RADICES_<set>):
 * the short lists of the build the list's PASSES_SHORT_RADICES names. */
#define ZEB_PASSES_RADIX_SET \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_PASSES_SHORT_RADICES_BUILDS), SIMD, SSE2)

#ifdef __cplusplus

struct zeb_passes_params {
  /* Sub-transforms of even length keep each pair of points 2q, 2q + 1 as
   * (re 2q, re 2q + 1, im 2q, im 2q + 1); otherwise plain (re, im) points. */
  bool paired;
  /* Odd radices above this run through the generic passes, from a direct
   * table, and their stage twiddles start at power 0 (else at power 1). */
  int generic_above;
  /* Radix 3 and 5 stages over odd lengths read a table of column pairs that
   * skips column 0. */
  bool odd_pair_tables;
  /* The pointwise complex product of a build without the support layer's
   * loops in 128-bit vectors of its own (else the compiler's loop). */
  bool vector_mul_z;
};

constexpr zeb_passes_params zeb_passes_params_sse2 = {
    .paired = false, .generic_above = 5, .odd_pair_tables = false, .vector_mul_z = true};
constexpr zeb_passes_params zeb_passes_params_sse3 = {
    .paired = true, .generic_above = 13, .odd_pair_tables = true, .vector_mul_z = false};
constexpr zeb_passes_params zeb_passes_params_ssse3 = zeb_passes_params_sse3;
constexpr zeb_passes_params zeb_passes_params_sse42 = zeb_passes_params_sse3;
constexpr zeb_passes_params zeb_passes_params_avx = {
    .paired = true, .generic_above = 13, .odd_pair_tables = false, .vector_mul_z = false};

/* Sub-transforms of at most this many points run all their stages in one
 * sweep; larger ones are split and computed depth first.  The planner counts
 * the groups of each stage by the same bound. */
constexpr long zeb_passes_block_points = 500;

/* The layout of a stage's twiddle table: pairs of columns
 * (re a, re a+1, im a, im a+1) or plain (re, im) entries, from power 1 or 0
 * of each column; odd_pair: pairs from column 1 on, column 0 left zero. */
enum class zeb_passes_layout { pair_from1, pair_from0, odd_pair, plain_from1, plain_from0 };

/* The layout of a radix-r stage over m-point sub-transforms; real_odd marks
 * the planner's odd real lengths, which keep plain tables. */
constexpr zeb_passes_layout zeb_passes_stage_layout(const zeb_passes_params& p, int r, long m, bool real_odd) {
  using L = zeb_passes_layout;
  const bool from0 = r > p.generic_above;
  if (p.paired && m % 2 == 0) return from0 ? L::pair_from0 : L::pair_from1;
  if (p.odd_pair_tables && (r == 3 || r == 5) && !real_odd) return L::odd_pair;
  return from0 ? L::plain_from0 : L::plain_from1;
}

ZEB_BUILD_RECORD(kPasses, zeb_passes_params, ZEB_PASSES_BUILDS)
/* The radix lists of this build's own passes. */
#define ZEB_CMIX_FIRST_RADICES(X, a) \
  ZEB_CAT(ZEB_CMIX_FIRST_RADICES_, ZEB_PASSES_RADIX_SET)(X, a)
#define ZEB_CMIX_TWIDDLE_RADICES(X, a) \
  ZEB_CAT(ZEB_CMIX_TWIDDLE_RADICES_, ZEB_PASSES_RADIX_SET)(X, a)
/* The pairs of neighbouring levels this build runs as one pass. */
#define ZEB_CMIX_TWO_LEVEL_PAIRS(X, a) \
  ZEB_CAT(ZEB_CMIX_TWO_LEVEL_PAIRS_, ZEB_PASSES_RADIX_SET)(X, a)
/* The small plans this build computes by one routine each. */
#define ZEB_CMIX_SMALL_PLANS(X, a) \
  ZEB_CAT(ZEB_CMIX_SMALL_PLANS_, ZEB_PASSES_RADIX_SET)(X, a)

#endif

#endif
