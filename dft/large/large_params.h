/* The per-build parameters of the two-factor split (dft/large/): one record
 * per build, the build's own read as kBig2f.  Every build defines the
 * family's members, so there is no map. */
#ifndef ZEB_DFT_LARGE_LARGE_PARAMS_H
#define ZEB_DFT_LARGE_LARGE_PARAMS_H

#include <stdint.h>

#include "dft/large/algorithm_list.h"

struct zeb_big2f_params {
  /* Columns per group of the buffered mode. */
  int64_t group_width;
  /* The direct mode's p q + s fused (one rounding) rather than rounded
   * product, then sum; the block kernels' complex products likewise. */
  bool fused;
  /* The block kernels move every value as two 8-byte halves rather than as
   * one unaligned 16-byte value. */
  bool half_moves;
};

constexpr zeb_big2f_params zeb_big2f_params_sse2 = {.group_width = 8, .fused = false, .half_moves = false};
constexpr zeb_big2f_params zeb_big2f_params_sse3 = {.group_width = 8, .fused = false, .half_moves = true};
constexpr zeb_big2f_params zeb_big2f_params_ssse3 = {.group_width = 8, .fused = false, .half_moves = true};
constexpr zeb_big2f_params zeb_big2f_params_sse42 = {.group_width = 8, .fused = false, .half_moves = false};
constexpr zeb_big2f_params zeb_big2f_params_avx = {.group_width = 8, .fused = false, .half_moves = false};
/* AVX2: four columns a group, fused products. */
constexpr zeb_big2f_params zeb_big2f_params_avx2 = {.group_width = 4, .fused = true, .half_moves = false};

ZEB_BUILD_RECORD(kBig2f, zeb_big2f_params, ZEB_BIG2F_PARAMS_BUILDS)

#endif
