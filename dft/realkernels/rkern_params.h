/* The per-build order ranges of the real power-of-two sub-object.  The
 * half-length transform takes the complex record's own ranges (one order
 * less), so only the codelet range and the largest order are the family's. */
#ifndef ZEB_DFT_REALKERNELS_RKERN_PARAMS_H
#define ZEB_DFT_REALKERNELS_RKERN_PARAMS_H

#include "dft/pow2/pow2_params.h"
#include "dft/realkernels/algorithm_list.h"

#ifdef __cplusplus

struct zeb_rkern_params {
  /* Orders up to this are a header and a real codelet: the AVX build takes
   * 32 points as a 16-point complex codelet and the split step. */
  int codelet_to;
  /* Largest order: one above the complex record's. */
  int max_order;
  /* Orders up to this run forward with the split step on the half-length
   * transform's split arrays (ZEB_RKERN_LANES_BUILDS) where the half length
   * is one kernel call.  Since the interleaved one-call transform stores its
   * last pass with no exchange of register halves, the split arrays only
   * keep even with it at 256 and 512 points and lose at 1024, whose extra
   * 8 KB of arrays crowd the first-level cache. */
  int lanes_to;
};

constexpr zeb_rkern_params zeb_rkern_params_sse2 = {.codelet_to = 5, .max_order = zeb_pow2_params_sse2.max_order + 1,
                                                    .lanes_to = 0};
constexpr zeb_rkern_params zeb_rkern_params_sse3 = {.codelet_to = 5, .max_order = zeb_pow2_params_sse3.max_order + 1,
                                                    .lanes_to = 0};
constexpr zeb_rkern_params zeb_rkern_params_ssse3 = {.codelet_to = 5, .max_order = zeb_pow2_params_ssse3.max_order + 1,
                                                    .lanes_to = 0};
constexpr zeb_rkern_params zeb_rkern_params_sse42 = {.codelet_to = 5, .max_order = zeb_pow2_params_sse42.max_order + 1,
                                                    .lanes_to = 0};
constexpr zeb_rkern_params zeb_rkern_params_avx = {.codelet_to = 4, .max_order = zeb_pow2_params_avx.max_order + 1,
                                                  .lanes_to = 9};

ZEB_BUILD_RECORD(kRkern, zeb_rkern_params, ZEB_RKERN_BUILDS)

#endif

#endif
