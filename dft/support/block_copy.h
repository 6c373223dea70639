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

/* block[i * ld + j] = src[i * distance + j * stride], i < v, j < m. */
#define ZEB_DECLARE_BLOCK_COPY(b)                                                              \
  void zeb_dft_block_gather_##b(int64_t m, int64_t v, void* block, int64_t ld, const void* src, \
                                int64_t stride, int64_t distance);                             \
  void zeb_dft_block_scatter_##b(int64_t m, int64_t v, const void* block, int64_t ld, void* dst, \
                                 int64_t stride, int64_t distance);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_BLOCK_COPY)

/* Multiplies *n complex values at stride *inc by the real *factor, in place. */
#define ZEB_DECLARE_SCALE_Z(b) \
  void zeb_dft_scale_z_strided_##b(const int64_t* n, const double* factor, void* x, const int64_t* inc);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_SCALE_Z)

#ifdef __cplusplus
}
#endif

#endif
