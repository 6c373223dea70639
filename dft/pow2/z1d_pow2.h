/* Whole-transform power-of-two kernels of the SSE builds, lengths 2 to 1024,
 * with the node's forward or backward scale applied when it is not 1.0; the
 * 256-, 512- and 1024-point kernels read the twiddle table that the builder
 * of their length stored in the node's twiddle_buffer.  The 64-point kernel
 * has a batch loop of the node call's shape (descriptor.h) for unscaled
 * nodes. */
#ifndef ZEB_DFT_POW2_Z1D_POW2_H
#define ZEB_DFT_POW2_Z1D_POW2_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_POW2_KERNELS(b, n)                                                                \
  int32_t zeb_dft_z1d_pow2_n##n##_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work); \
  int32_t zeb_dft_z1d_pow2_n##n##_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_POW2_DECLARE(b)                                                                          \
  ZEB_POW2_KERNELS(b, 2) ZEB_POW2_KERNELS(b, 4) ZEB_POW2_KERNELS(b, 8) ZEB_POW2_KERNELS(b, 16)        \
  ZEB_POW2_KERNELS(b, 32) ZEB_POW2_KERNELS(b, 64) ZEB_POW2_KERNELS(b, 128) ZEB_POW2_KERNELS(b, 256)   \
  ZEB_POW2_KERNELS(b, 512) ZEB_POW2_KERNELS(b, 1024)                                                 \
  int zeb_dft_z1d_pow2_twiddles_n256_##b(dfti_descriptor* node);                                     \
  int zeb_dft_z1d_pow2_twiddles_n512_##b(dfti_descriptor* node);                                     \
  int zeb_dft_z1d_pow2_twiddles_n1024_##b(dfti_descriptor* node);                                     \
  void zeb_dft_z1d_pow2_n64_batch_fwd_##b(const double* in, double* out, int64_t count, int64_t in_step,  \
                                          int64_t out_step, int32_t stream);                             \
  void zeb_dft_z1d_pow2_n64_batch_bwd_##b(const double* in, double* out, int64_t count, int64_t in_step,  \
                                          int64_t out_step, int32_t stream);
ZEB_FOR_EACH_BUILD(ZEB_POW2_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
