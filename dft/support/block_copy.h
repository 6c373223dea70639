/* Strided vector movement between a caller's array and contiguous blocks,
 * and the strided scale of complex values.  Counts, strides and distances are
 * in complex-double (16-byte) elements. */
#ifndef ZEB_DFT_SUPPORT_BLOCK_COPY_H
#define ZEB_DFT_SUPPORT_BLOCK_COPY_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The vector block: n vectors of m elements, element i of vector j at
 * block[j ld + i]; in the strided array at [j distance + i stride].
 * Gather: block[j ld + i] = src[j distance + i stride] for j < n, i < m;
 * scatter: the inverse with the same seven arguments.  Nothing outside those
 * elements is read or written.
 * The reorder kernels are the packed case n = 4 or 8, ld = m, distance 1,
 * with the stride and m passed by address: gather kernels take (src,
 * &stride, &m, block), block 16-byte aligned and src 16-byte aligned or 8
 * bytes past; scatter bodies take (dst, &stride, &m, block), both 16-byte
 * aligned. */
#define ZEB_DECLARE_BLOCK_COPY(b)                                                                       \
  void zeb_dft_block_gather_##b(int64_t m, int64_t n, void* block, int64_t ld, const void* src,         \
                                int64_t stride, int64_t distance);                                      \
  void zeb_dft_block_scatter_##b(int64_t m, int64_t n, const void* block, int64_t ld, void* dst,        \
                                 int64_t stride, int64_t distance);                                     \
  void zeb_dft_block_gather4_body_##b(const void* src, const int64_t* stride, const int64_t* m,         \
                                      void* block);                                                     \
  void zeb_dft_block_gather8_body_##b(const void* src, const int64_t* stride, const int64_t* m,         \
                                      void* block);                                                     \
  void zeb_dft_block_scatter4_body_##b(void* dst, const int64_t* stride, const int64_t* m,              \
                                       const void* block);                                              \
  void zeb_dft_block_scatter8_body_##b(void* dst, const int64_t* stride, const int64_t* m,              \
                                       const void* block);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_BLOCK_COPY)

/* The 4- and 8-column reorder gathers under the column shuffles' names
 * (ZEB_SUP_ZBLOCK_SWAPPED_BUILDS swaps a and b in one build). */
#define ZEB_DECLARE_ZBLOCK_SHUFFLES(b)                                                                 \
  void zeb_dft_zblock_shuffle_a_##b(const void* src, const int64_t* stride, const int64_t* m, void* block); \
  void zeb_dft_zblock_shuffle_b_##b(const void* src, const int64_t* stride, const int64_t* m, void* block);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_ZBLOCK_SHUFFLES)

/* The same gather and scatter of vector blocks with every count and step in
 * doubles (8-byte elements). */
#define ZEB_DECLARE_D_STRIDED(b)                                                                        \
  void zeb_dft_d_strided_gather_##b(int64_t m, int64_t n, double* block, int64_t ld, const double* src, \
                                    int64_t stride, int64_t distance);                                  \
  void zeb_dft_d_strided_scatter_##b(int64_t m, int64_t n, const double* block, int64_t ld, double* dst, \
                                     int64_t stride, int64_t distance);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_D_STRIDED)

/* Multiplies *n complex values at stride *inc by the real *factor, in place. */
#define ZEB_DECLARE_SCALE_Z(b) \
  void zeb_dft_scale_z_strided_##b(const int64_t* n, const double* factor, void* x, const int64_t* inc);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_SCALE_Z)

#ifdef __cplusplus
}
#endif

#endif
