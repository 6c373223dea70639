/* The per-build parameters of the general plan object's scalar mixed-radix
 * drivers and pass kernels: which build's member serves each processor class
 * (the maps of its algorithm list, algorithms.txt) and one record per build.
 *
 * Every member of a kernel does the same scalar double arithmetic in the same
 * grouping, so where one build's instance serves several builds the others
 * keep none of their own. */
#ifndef ZEB_DFT_PLAN_PLAN_PARAMS_H
#define ZEB_DFT_PLAN_PLAN_PARAMS_H

#include "dft/plan/algorithm_list.h"

#ifdef __cplusplus

struct zeb_mr_params {
  /* Odd radices above this have no butterfly of their own: the plan gives
   * them a generic table and rows of r twiddles, and the generic kernels
   * take them. */
  int generic_above;
};

constexpr zeb_mr_params zeb_mr_params_sse2 = {.generic_above = 5};
constexpr zeb_mr_params zeb_mr_params_sse3 = {.generic_above = 13};
constexpr zeb_mr_params zeb_mr_params_ssse3 = zeb_mr_params_sse3;
constexpr zeb_mr_params zeb_mr_params_sse42 = zeb_mr_params_sse3;
constexpr zeb_mr_params zeb_mr_params_avx = zeb_mr_params_sse3;

/* Blocks of at most this many points take all their remaining passes in one
 * go; larger ones are split depth first.  The plan's block counts are made
 * for the same bound. */
constexpr int zeb_mr_block_points = 500;

ZEB_BUILD_RECORD(kMr, zeb_mr_params, ZEB_MR_BUILDS)

#endif

#endif
