/* Serial block operations of the compute drivers: batches of neighbouring
 * transforms, columns of a dimension and one 2-D plane, each run through a
 * chain node's kernel with strided vectors gathered into aligned buffers.
 * Counts, strides and distances are in complex-double elements (the strided
 * gather and scatter: doubles).  Each returns 0, 1 when a buffer cannot be had, or
 * the first non-zero kernel status, which ends the call. */
#ifndef ZEB_DFT_PARALLEL_Z_BLOCKS_H
#define ZEB_DFT_PARALLEL_Z_BLOCKS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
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
                                  void* reserved, int32_t block_exponent, void* workspace);         \
  int zeb_dft_z_columns_block_strided_##b(const void* in, int64_t in_stride, void* out,             \
                                          int64_t out_stride, zeb_dft_kernel kernel,                \
                                          dfti_descriptor* node, int64_t count, int64_t in_distance, \
                                          int64_t out_distance, void* reserved,                      \
                                          int32_t block_exponent, void* workspace);                 \
  int zeb_dft_z_slab2d_##b(void* data, const int64_t* s1, const int64_t* s2, zeb_dft_kernel row_kernel, \
                           zeb_dft_kernel column_kernel, dfti_descriptor* row, void* workspace);    \
  int zeb_dft_z_slab2d_out_##b(void* in, void* out, const int64_t* s_in, const int64_t* d_in,       \
                               const int64_t* s_out, const int64_t* d_out, zeb_dft_kernel row_kernel, \
                               zeb_dft_kernel column_kernel, dfti_descriptor* row, void* workspace);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_Z_BLOCKS)

/* block[r * ld + j] = src[r * distance + j * stride] on doubles for r < rows,
 * j < count, and back (ZEB_ZSTRIDED_BUILDS); source and destination do not
 * overlap. */
#define ZEB_DECLARE_Z_STRIDED(b)                                                                   \
  void zeb_dft_z_strided_gather_##b(int64_t count, int64_t rows, double* block, int64_t ld,       \
                                    const double* src, int64_t stride, int64_t distance);         \
  void zeb_dft_z_strided_scatter_##b(int64_t count, int64_t rows, const double* block, int64_t ld, \
                                     double* dst, int64_t stride, int64_t distance);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_Z_STRIDED)

/* The strided complex vector copy, zeb_dft_z_vector_copy, is a dispatch row
 * (dfti/dispatch_rows.h). */

#ifdef __cplusplus
}
#endif

#endif
