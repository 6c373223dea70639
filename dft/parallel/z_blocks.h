/* Serial block operations of the compute drivers: batches of neighbouring
 * transforms, columns of a dimension and one 2-D plane, each run through a
 * chain node's kernel with strided vectors gathered into aligned buffers.
 * Counts, strides and distances are in complex-double elements (the d_
 * operations: doubles).  Each returns 0, 1 when a buffer cannot be had, or
 * the first non-zero kernel status, which ends the call. */
#ifndef ZEB_DFT_PARALLEL_Z_BLOCKS_H
#define ZEB_DFT_PARALLEL_Z_BLOCKS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_DECLARE_Z_BLOCKS(b)                                                                      \
  int zeb_dft_z_batch_block_out_##b(dfti_descriptor* node, void* in, void* out,               \
                                    zeb_dft_kernel kernel, int64_t count, void* workspace);         \
  int zeb_dft_z_batch_block_##b(dfti_descriptor* node, void* data, zeb_dft_kernel kernel,           \
                                int64_t count, void* workspace);                                    \
  int zeb_dft_z_columns_block_##b(void* data, int64_t stride, zeb_dft_kernel kernel,                \
                                  dfti_descriptor* node, int64_t count, int64_t distance,           \
                                  void* unused, int64_t block_exponent, void* workspace);           \
  int zeb_dft_z_slab2d_##b(void* data, const int64_t* s0, const int64_t* s1, zeb_dft_kernel k0,     \
                           zeb_dft_kernel k1, dfti_descriptor* head, void* workspace);              \
  int zeb_dft_z_slab2d_out_##b(void* in, void* out, const int64_t* is0, const int64_t* is1,   \
                               const int64_t* os0, const int64_t* os1, zeb_dft_kernel k0,           \
                               zeb_dft_kernel k1, dfti_descriptor* head, void* workspace);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_Z_BLOCKS)

/* block[i * ld + j] = src[i * distance + j * stride] on doubles, and back
 * (ZEB_DSTRIDED_BUILDS). */
#define ZEB_DECLARE_D_STRIDED(b)                                                                   \
  void zeb_dft_d_strided_gather_##b(int64_t m, int64_t v, double* block, int64_t ld,              \
                                    const double* src, int64_t stride, int64_t distance);         \
  void zeb_dft_d_strided_scatter_##b(int64_t m, int64_t v, const double* block, int64_t ld,       \
                                     double* dst, int64_t stride, int64_t distance);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_D_STRIDED)

#ifdef __cplusplus
}
#endif

#endif
