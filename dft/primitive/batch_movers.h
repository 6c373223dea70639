/* Movers of the split-storage batch drivers: gather strided split vectors
 * into a contiguous block, scatter them back, scale a split vector.  Strides
 * and distances count doubles and may be negative. */
#ifndef ZEB_DFT_PRIMITIVE_BATCH_MOVERS_H
#define ZEB_DFT_PRIMITIVE_BATCH_MOVERS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* contiguous[j a + i] = strided[i b + j s] for j < k, i < n (gather), and
 * the reverse (scatter); bit patterns copied unchanged. */
#define ZEB_BATCH_DECLARE(b)                                                                         \
  void zeb_dft_batch_gather_##b(int64_t n, int64_t k, double* c_re, double* c_im, int64_t a,       \
                                const double* s_re, const double* s_im, int64_t stride, int64_t dist); \
  void zeb_dft_batch_scatter_##b(int64_t n, int64_t k, const double* c_re, const double* c_im,      \
                                 int64_t a, double* s_re, double* s_im, int64_t stride, int64_t dist); \
  void zeb_dft_batch_scale_##b(int64_t n, double x, double* re, double* im);
ZEB_FOR_EACH_BUILD(ZEB_BATCH_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
