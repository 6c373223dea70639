/* The fixed-length batch kernels of lengths 96 and 168: which builds have
 * them, and what each build's instance of the one source does differently. */
#ifndef ZEB_DFT_FIXED_FIXED_PARAMS_H
#define ZEB_DFT_FIXED_FIXED_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order: the two-pass and pair
 * kernels and the length-96 and length-168 candidates exist in the 256-bit
 * builds only. */
#define ZEB_FIXED_BUILDS none, none, none, none, avx, avx2
/* The fixed-size power-of-two candidates and their kernels: the SSE builds;
 * the length-2 pair of the SSE2 build serves the tables of all four. */
#define ZEB_FIXED_SIZE_BUILDS sse2, sse3, ssse3, sse42, none, none
#define ZEB_FIXED_SIZE_N2_BUILDS sse2, sse2, sse2, sse2, none, none
/* Length 4: one set of four serves the SSE2, SSE3 and SSSE3 tables, each
 * member standing in one of those builds; SSE4.2 has its own. */
#define ZEB_FIXED_SIZE_N4_OOP_FWD_BUILDS ssse3, ssse3, ssse3, sse42, none, none
#define ZEB_FIXED_SIZE_N4_OOP_BWD_BUILDS sse2, sse2, sse2, sse42, none, none
#define ZEB_FIXED_SIZE_N4_IP_FWD_BUILDS sse3, sse3, sse3, sse42, none, none
#define ZEB_FIXED_SIZE_N4_IP_BWD_BUILDS ssse3, ssse3, ssse3, sse42, none, none

#ifdef __cplusplus

struct zeb_fixed_params {
  /* Products fuse with the sum or difference that consumes them.  The other
   * build runs the very same operations with every product rounded, so its
   * results are this build's with each fused step split in two. */
  bool fused;
};

constexpr zeb_fixed_params zeb_fixed_params_avx = {.fused = false};
constexpr zeb_fixed_params zeb_fixed_params_avx2 = {.fused = true};

#endif

#endif
