/* Unrolled whole-transform power-of-two kernels of the SSE builds, lengths
 * 2 to 1024, every one of the node kernel shape (dfti/descriptor.h):
 * forward and backward, the unaligned twins of 32 points and up (reached
 * from their aligned kernels), the twiddle-table builders of the two-pass
 * lengths 256, 512 and 1024, the scale routines of 256 and 2048 doubles,
 * and the batch loops of the one-pass kernels (2 to 128 points, entry k of
 * a table for 2^k, entry 0 null) for unscaled nodes. */
#ifndef ZEB_DFT_POW2_UNROLLED_H
#define ZEB_DFT_POW2_UNROLLED_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A batch loop of the node call's shape: count unscaled transforms from
 * in + t in_step to out + t out_step (doubles), any alignment, the output
 * by streaming stores when stream is set (16-byte aligned output). */
typedef void (*zeb_dft_z1d_pow2_batch)(const double* in, double* out, int64_t count, int64_t in_step,
                                       int64_t out_step, int32_t stream);

#define ZEB_UNROLLED_KERNELS(b, n)                                                                       \
  int32_t zeb_dft_z1d_pow2_n##n##_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);       \
  int32_t zeb_dft_z1d_pow2_n##n##_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_UNROLLED_TWINS(b, n)                                                                         \
  int32_t zeb_dft_z1d_pow2_n##n##_unaligned_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work); \
  int32_t zeb_dft_z1d_pow2_n##n##_unaligned_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_UNROLLED_DECLARE(b)                                                                               \
  ZEB_UNROLLED_KERNELS(b, 2) ZEB_UNROLLED_KERNELS(b, 4) ZEB_UNROLLED_KERNELS(b, 8) ZEB_UNROLLED_KERNELS(b, 16) \
  ZEB_UNROLLED_KERNELS(b, 32) ZEB_UNROLLED_KERNELS(b, 64) ZEB_UNROLLED_KERNELS(b, 128)                       \
  ZEB_UNROLLED_KERNELS(b, 256) ZEB_UNROLLED_KERNELS(b, 512) ZEB_UNROLLED_KERNELS(b, 1024)                    \
  ZEB_UNROLLED_TWINS(b, 32) ZEB_UNROLLED_TWINS(b, 64) ZEB_UNROLLED_TWINS(b, 128) ZEB_UNROLLED_TWINS(b, 256)    \
  ZEB_UNROLLED_TWINS(b, 512) ZEB_UNROLLED_TWINS(b, 1024)                                                     \
  int zeb_dft_z1d_pow2_twiddles_n256_##b(dfti_descriptor* node);                                             \
  int zeb_dft_z1d_pow2_twiddles_n512_##b(dfti_descriptor* node);                                             \
  int zeb_dft_z1d_pow2_twiddles_n1024_##b(dfti_descriptor* node);                                            \
  void zeb_dft_scale_d256_##b(double* p, int64_t step, double factor, int64_t count);                        \
  void zeb_dft_scale_d2048_##b(double* p, int64_t step, double factor, int64_t count);                       \
  extern const zeb_dft_z1d_pow2_batch zeb_dft_z1d_pow2_batch_fwd_##b[8];                                     \
  extern const zeb_dft_z1d_pow2_batch zeb_dft_z1d_pow2_batch_bwd_##b[8];
ZEB_FOR_EACH_BUILD(ZEB_UNROLLED_DECLARE)
/* zeb_dft_scale_d256_sse2 under its second name. */
void zeb_dft_scale256(double* p, int64_t step, double factor, int64_t count);

#ifdef __cplusplus
}
#endif

#endif
