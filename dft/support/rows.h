/* Row gathers and scatters of the large power-of-two drivers: a block of
 * `rows` equally spaced rows of `len` units copied to a contiguous buffer
 * (row r at unit r len) and back.  Units are 16 bytes (a complex double, or
 * two doubles of one split array) for the plain pair, and one double of the
 * real and one of the imaginary array for the split pair, which keeps the
 * buffer in the blocked split layout: groups of L points as L real parts,
 * then L imaginary parts (L = 4 in the AVX build, 2 in the SSE builds).
 * Strides count units (the split pair: doubles).  dft/support/
 * support_params.h names the builds (ZEB_SUP_ROWS_BUILDS). */
#ifndef ZEB_DFT_SUPPORT_ROWS_H
#define ZEB_DFT_SUPPORT_ROWS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* scatter with convert 1 writes each buffer group of the blocked split
 * layout as L interleaved complex values; convert 0 copies units.  stream
 * copies units past the caches, to a 32-byte aligned dst with an even
 * stride and len a multiple of L, and ends with a store fence. */
#define ZEB_SUP_DECLARE_ROWS(b)                                                                          \
  void zeb_dft_sup_gather_rows_##b(const double* src, double* dst, int32_t stride, int32_t rows,        \
                                   int32_t len);                                                        \
  void zeb_dft_sup_scatter_rows_##b(double* dst, const double* src, int32_t stride, int32_t rows,       \
                                    int32_t len, int32_t convert);                                      \
  void zeb_dft_sup_stream_rows_##b(double* dst, const double* src, int32_t stride, int32_t rows,        \
                                   int32_t len);                                                        \
  void zeb_dft_sup_split_gather_rows_##b(const double* re, const double* im, double* dst, int32_t stride, \
                                         int32_t rows, int32_t len);                                    \
  void zeb_dft_sup_split_scatter_rows_##b(double* re, double* im, const double* src, int32_t stride,    \
                                          int32_t rows, int32_t len);
ZEB_FOR_EACH_BUILD(ZEB_SUP_DECLARE_ROWS)
/* The AVX build's split row gather and scatter under the block passes'
 * names. */
void zeb_dft_sup_avx_k34(const double* re, const double* im, double* work, int32_t stride, int32_t n_rows,
                         int32_t len);
void zeb_dft_sup_avx_k35(double* re, double* im, const double* work, int32_t stride, int32_t n_rows, int32_t len);

#ifdef __cplusplus
}
#endif

#endif
