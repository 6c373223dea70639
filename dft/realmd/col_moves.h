/* The column gathers and scatters between the rows of an array at unit
 * element stride and a column buffer (column c at c M complex values):
 * gather (rows, &row distance, &M, buffer), scatter (rows, &row distance in
 * doubles, &M, buffer, column node, which is not used).  Only the 2k
 * doubles of each row that hold the block are read or written.  Widths 5
 * to 8 serve the packed column worker (row distance in doubles); the
 * gather of 2 (row distance in complex values) and the scatters of 4, 2
 * and 1 the conjugate-even backward column worker, which moves its other
 * widths through the block movers.  The members are plain copies built
 * once for every processor; a build's column workers call the members its
 * maps (realmd_params.h) name. */
#ifndef ZEB_DFT_REALMD_COL_MOVES_H
#define ZEB_DFT_REALMD_COL_MOVES_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "dft/realmd/realmd_params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* X(width, suffix) for every member the maps name. */
#define ZEB_RMD_COL_GATHERS(X)                                                                             \
  ZEB_MAP_EACH_BUILD(X, 8, ZEB_RMD_COL_GATHER8_BUILDS) ZEB_MAP_EACH_BUILD(X, 7, ZEB_RMD_COL_GATHER7_BUILDS) \
  ZEB_MAP_EACH_BUILD(X, 6, ZEB_RMD_COL_GATHER6_BUILDS) ZEB_MAP_EACH_BUILD(X, 5, ZEB_RMD_COL_GATHER5_BUILDS)
#define ZEB_RMD_COL_SCATTERS(X)                                                                              \
  ZEB_MAP_EACH_BUILD(X, 8, ZEB_RMD_COL_SCATTER8_BUILDS) ZEB_MAP_EACH_BUILD(X, 7, ZEB_RMD_COL_SCATTER7_BUILDS) \
  ZEB_MAP_EACH_BUILD(X, 6, ZEB_RMD_COL_SCATTER6_BUILDS) ZEB_MAP_EACH_BUILD(X, 5, ZEB_RMD_COL_SCATTER5_BUILDS)
#define ZEB_RMD_ZD_COL_GATHERS(X) ZEB_MAP_EACH_BUILD(X, 2, ZEB_RMD_ZD_COL_GATHER2_BUILDS)
#define ZEB_RMD_ZD_COL_SCATTERS(X)                                                                                 \
  ZEB_MAP_EACH_BUILD(X, 4, ZEB_RMD_ZD_COL_SCATTER4_BUILDS) ZEB_MAP_EACH_BUILD(X, 2, ZEB_RMD_ZD_COL_SCATTER2_BUILDS) \
  ZEB_MAP_EACH_BUILD(X, 1, ZEB_RMD_ZD_COL_SCATTER1_BUILDS)

#define ZEB_RMD_DECLARE_COL_GATHER(k, b) \
  void zeb_dft_rmd_d_cols_gather##k##_##b(const double* rows, const int64_t* dist, const int64_t* m, double* buf);
#define ZEB_RMD_DECLARE_COL_SCATTER(k, b)                                                                  \
  void zeb_dft_rmd_d_cols_scatter##k##_##b(double* rows, const int64_t* dist, const int64_t* m, const double* buf, \
                                           dfti_descriptor* node);
#define ZEB_RMD_DECLARE_ZD_COL_GATHER(k, b) \
  void zeb_dft_rmd_zd_cols_gather##k##_##b(const double* rows, const int64_t* dist, const int64_t* m, double* buf);
#define ZEB_RMD_DECLARE_ZD_COL_SCATTER(k, b)                                                                \
  void zeb_dft_rmd_zd_cols_scatter##k##_##b(double* rows, const int64_t* dist, const int64_t* m, const double* buf, \
                                            dfti_descriptor* node);
ZEB_RMD_COL_GATHERS(ZEB_RMD_DECLARE_COL_GATHER)
ZEB_RMD_COL_SCATTERS(ZEB_RMD_DECLARE_COL_SCATTER)
ZEB_RMD_ZD_COL_GATHERS(ZEB_RMD_DECLARE_ZD_COL_GATHER)
ZEB_RMD_ZD_COL_SCATTERS(ZEB_RMD_DECLARE_ZD_COL_SCATTER)

#ifdef __cplusplus
}
#endif

#endif
