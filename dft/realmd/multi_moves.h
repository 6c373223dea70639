/* The block moves of the packed interleaved batch: B' = 6, 7 or 8
 * neighbouring transforms (one double apart) between the user's array and
 * B' rows of a row buffer.  gather (input, &stride, &elements, row pitch,
 * rows): row j element k = input[k stride + j]; scatter (output, &stride,
 * &elements, row pitch, rows): output[k stride + j] = row j element k.
 * Plain 64-bit copies, built once for every processor: the members are
 * the ones the maps (realmd_params.h) name. */
#ifndef ZEB_DFT_REALMD_MULTI_MOVES_H
#define ZEB_DFT_REALMD_MULTI_MOVES_H

#include <stdint.h>

#include "dft/realmd/realmd_params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* X(width, suffix) for every member the maps name. */
#define ZEB_RMD_MULTI_GATHERS(X)                                                           \
  ZEB_MAP_EACH_BUILD(X, 6, ZEB_RMD_MULTI_GATHER6_BUILDS) ZEB_MAP_EACH_BUILD(X, 7, ZEB_RMD_MULTI_GATHER7_BUILDS) \
  ZEB_MAP_EACH_BUILD(X, 8, ZEB_RMD_MULTI_GATHER8_BUILDS)
#define ZEB_RMD_MULTI_SCATTERS(X)                                                            \
  ZEB_MAP_EACH_BUILD(X, 6, ZEB_RMD_MULTI_SCATTER6_BUILDS) ZEB_MAP_EACH_BUILD(X, 7, ZEB_RMD_MULTI_SCATTER7_BUILDS) \
  ZEB_MAP_EACH_BUILD(X, 8, ZEB_RMD_MULTI_SCATTER8_BUILDS)

#define ZEB_RMD_DECLARE_MULTI_GATHER(k, b)                                                                     \
  void zeb_dft_rmd_d_multi_gather##k##_##b(const double* in, const int64_t* stride, const int64_t* elements, \
                                           int64_t pitch, double* rows);
#define ZEB_RMD_DECLARE_MULTI_SCATTER(k, b)                                                                 \
  void zeb_dft_rmd_d_multi_scatter##k##_##b(double* out, const int64_t* stride, const int64_t* elements, \
                                            int64_t pitch, const double* rows);
ZEB_RMD_MULTI_GATHERS(ZEB_RMD_DECLARE_MULTI_GATHER)
ZEB_RMD_MULTI_SCATTERS(ZEB_RMD_DECLARE_MULTI_SCATTER)

#ifdef __cplusplus
}
#endif

#endif
