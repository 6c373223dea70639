/* The fixed-length batch kernels of lengths 96 and 168: which builds have
 * them (the family's algorithm list, algorithms.txt), and what each build's
 * instance of the one source does differently. */
#ifndef ZEB_DFT_FIXED_FIXED_PARAMS_H
#define ZEB_DFT_FIXED_FIXED_PARAMS_H

#include "dft/fixed/algorithm_list.h"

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
