/* The per-build parameters of the general plan object's scalar mixed-radix
 * drivers and pass kernels: which build's member serves each processor class
 * (maps, see service/build/build_map.h) and one record per build.
 *
 * Every member of a kernel does the same scalar double arithmetic in the same
 * grouping, so where one build's instance serves several builds the others
 * keep none of their own. */
#ifndef ZEB_DFT_PLAN_PLAN_PARAMS_H
#define ZEB_DFT_PLAN_PLAN_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order. */
/* The drivers and the radix-3 and radix-5 kernels; the AVX build serves AVX2. */
#define ZEB_MR_BUILDS                   sse2, sse3,  ssse3, sse42, avx,  avx
/* The radix-7, 11 and 13 kernels: SSE2 sends those factors to the generic ones. */
#define ZEB_MR_R7_R13_BUILDS            none, sse3,  ssse3, sse42, avx,  avx
/* Radix-2 twiddled passes, both directions. */
#define ZEB_MR_R2_BUILDS                sse2, ssse3, ssse3, ssse3, avx,  avx
/* Radix-4 twiddled passes, forward and backward. */
#define ZEB_MR_R4_FWD_BUILDS            sse2, sse42, sse42, sse42, avx,  avx
#define ZEB_MR_R4_BWD_BUILDS            sse2, sse3,  sse3,  sse3,  avx,  avx
/* Generic-radix first passes, forward and backward. */
#define ZEB_MR_GEN_FIRST_FWD_BUILDS     sse2, sse42, sse42, sse42, avx,  avx
#define ZEB_MR_GEN_FIRST_BWD_BUILDS     sse2, ssse3, ssse3, ssse3, avx,  avx
/* Generic-radix twiddled passes, forward and backward. */
#define ZEB_MR_GEN_TWIDDLE_FWD_BUILDS   sse2, sse3,  ssse3, ssse3, avx,  avx
#define ZEB_MR_GEN_TWIDDLE_BWD_BUILDS   sse2, sse3,  sse42, sse42, avx,  avx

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

#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
constexpr zeb_mr_params kMr = ZEB_MEMBER(zeb_mr_params, ZEB_MR_BUILDS);
static_assert((kMr.generic_above >= 13) == ZEB_BUILD_HAS(ZEB_MR_R7_R13_BUILDS),
              "radices 7 to 13 have their own kernels exactly where the plan gives them short rows");
ZEB_BUILD_NS_END
#endif

#endif

#endif
