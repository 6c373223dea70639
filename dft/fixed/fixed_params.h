/* The fixed-length batch kernels of lengths 96 and 168: which builds have
 * them, and what each build's instance of the one source does differently. */
#ifndef ZEB_DFT_FIXED_FIXED_PARAMS_H
#define ZEB_DFT_FIXED_FIXED_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order: the two-pass and pair
 * kernels and the length-96 and length-168 candidates exist in the 256-bit
 * builds only. */
#define ZEB_FIXED_BUILDS none, none, none, none, avx, avx2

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
