/* The block moves of the packed interleaved batch: B' = 6, 7 or 8
 * neighbouring transforms (one double apart) between the user's array and
 * B' rows of a row buffer.  gather (input, &stride, &elements, row pitch,
 * rows): row j element k = input[k stride + j]; scatter (output, &stride,
 * &elements, row pitch, rows): output[k stride + j] = row j element k.
 * Plain 64-bit copies, built once for every processor; the maps below name
 * the member each class's worker uses (classes 0 to 5). */
#ifndef ZEB_DFT_REALMD_MULTI_MOVES_H
#define ZEB_DFT_REALMD_MULTI_MOVES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_RMD_MULTI_GATHERS(X) X(6, avx2) X(6, avx) X(7, avx2) X(7, sse42) X(7, ssse3) X(8, avx2) X(8, sse42) X(8, sse2)
#define ZEB_RMD_MULTI_SCATTERS(X) X(6, avx2) X(6, ssse3) X(7, avx) X(7, ssse3) X(8, sse42) X(8, sse2)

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

/* Members by class (sse2, sse3, ssse3, sse42, avx, avx2). */
#define ZEB_RMD_MULTI_GATHER6_BUILDS  avx,   avx,   avx,   avx,   avx,   avx2
#define ZEB_RMD_MULTI_GATHER7_BUILDS  ssse3, ssse3, ssse3, sse42, sse42, avx2
#define ZEB_RMD_MULTI_GATHER8_BUILDS  sse2,  sse2,  sse2,  sse42, sse42, avx2
#define ZEB_RMD_MULTI_SCATTER6_BUILDS ssse3, ssse3, ssse3, avx2,  avx2,  avx2
#define ZEB_RMD_MULTI_SCATTER7_BUILDS ssse3, ssse3, ssse3, avx,   avx,   avx
#define ZEB_RMD_MULTI_SCATTER8_BUILDS sse2,  sse2,  sse2,  sse42, sse42, sse42

#endif
