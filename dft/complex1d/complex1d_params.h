/* The per-build parameters of the complex descriptor family: its class maps
 * (from its algorithm list, algorithms.txt) and one record per build.  The
 * maps it shares with lower layers are theirs: the primitive's
 * (dft/primitive/prim_params.h), the whole-transform power-of-two kernels
 * (ZEB_POW2_WHOLE_BUILDS), the strided scales (ZEB_SCALE_BUILDS) and the
 * strided double moves (ZEB_ZSTRIDED_BUILDS). */
#ifndef ZEB_DFT_COMPLEX1D_COMPLEX1D_PARAMS_H
#define ZEB_DFT_COMPLEX1D_COMPLEX1D_PARAMS_H

#include "dft/parallel/parallel_params.h"
#include "dft/pow2/pow2_params.h"
#include "dft/primitive/prim_params.h"
#include "dft/support/support_params.h"
#include "dft/complex1d/algorithm_list.h"
#include "service/build/build_map.h"

#ifdef __cplusplus

struct zeb_complex1d_params {
  /* Alignment in bytes of the split-batch candidate's staging buffers. */
  int split_align;
  /* The column passes of multi-dimensional batches take blocks of 4 vectors
   * for the shapes where those stay in cache (else always 8). */
  bool small_column_blocks;
  /* Non-power-of-two nodes first try the kernel-object engine's batch plans. */
  bool engine_step;
};

constexpr zeb_complex1d_params zeb_complex1d_params_sse2 = {
    .split_align = 16,
    .small_column_blocks = true,
    .engine_step = false};
constexpr zeb_complex1d_params zeb_complex1d_params_sse3 = zeb_complex1d_params_sse2;
constexpr zeb_complex1d_params zeb_complex1d_params_ssse3 = zeb_complex1d_params_sse2;
constexpr zeb_complex1d_params zeb_complex1d_params_sse42 = {
    .split_align = 16,
    .small_column_blocks = true,
    .engine_step = true};
constexpr zeb_complex1d_params zeb_complex1d_params_avx = {
    .split_align = 32,
    .small_column_blocks = false,
    .engine_step = false};
constexpr zeb_complex1d_params zeb_complex1d_params_avx2 = zeb_complex1d_params_avx;

ZEB_BUILD_RECORD(kComplex1d, zeb_complex1d_params, ZEB_COMPLEX1D_PARAMS_BUILDS)
#define ZEB_KAMC(name) ZEB_MEMBER(name, ZEB_KAMC_BUILDS)
#define ZEB_KAMC_WORK_SIZE ZEB_MEMBER(zeb_dft_kamc_work_size, ZEB_KAMC_WORK_SIZE_BUILDS)
#define ZEB_DIMS_COPY ZEB_MEMBER(zeb_dft_dims_copy, ZEB_Z1D_DIMS_COPY_BUILDS)
#define ZEB_SCALE(name) ZEB_MEMBER(name, ZEB_SCALE_BUILDS)
#define ZEB_ZSTRIDED(name) ZEB_MEMBER(name, ZEB_ZSTRIDED_BUILDS)

#endif

#endif
