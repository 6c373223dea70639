/* The real descriptor layer: the per-build plan step behind the generic real
 * commit, its threading set-up, the node kernels, the compute entries and
 * the serial compute drivers.  Every family has one member per build. */
#ifndef ZEB_DFT_REAL1D_D1D_H
#define ZEB_DFT_REAL1D_D1D_H

#include <stdint.h>

#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_D1D_FOR_BUILDS(X) X(sse2) X(sse3) X(ssse3) X(sse42) X(avx) X(avx2)

#define ZEB_D1D_DECLARE(b)                                                                              \
  int32_t zeb_dft_d1d_commit_##b(dfti_descriptor* d);                                                  \
  int32_t zeb_dft_d1d_inner_plan_##b(dfti_descriptor* node, dfti_descriptor* d);                       \
  int32_t zeb_dft_d1d_generic_plan_##b(dfti_descriptor* node, dfti_descriptor* d, int32_t index);      \
  int32_t zeb_dft_d1d_inner_complex_plan_##b(dfti_descriptor* node, dfti_descriptor* d);               \
  int32_t zeb_dft_d1d_thread_setup_##b(dfti_descriptor* d, int32_t dynamic);                           \
  int32_t zeb_dft_d1d_thread_estimate_##b(dfti_descriptor* d);                                         \
  extern int32_t (*const zeb_dft_d1d_thread_limiters_##b[6])(dfti_descriptor * d);                     \
  int32_t zeb_dft_d1d_generic_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);         \
  int32_t zeb_dft_d1d_generic_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);         \
  int32_t zeb_dft_d1d_compute_fwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*);      \
  int32_t zeb_dft_d1d_compute_bwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*);      \
  int32_t zeb_dft_d1d_compute_fwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);         \
  int32_t zeb_dft_d1d_compute_bwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);         \
  int32_t zeb_dft_compute_forward_dz_out_##b(dfti_descriptor* d, double* in, double* out, int64_t count, \
                                             void* work);                                              \
  int32_t zeb_dft_compute_forward_dz_##b(dfti_descriptor* d, double* in, double* out, int64_t count,   \
                                         void* work);                                                  \
  int32_t zeb_dft_compute_backward_zd_out_##b(dfti_descriptor* d, double* in, double* out,             \
                                              int64_t count, void* work);                              \
  int32_t zeb_dft_compute_backward_zd_##b(dfti_descriptor* d, double* in, double* out, int64_t count,  \
                                          void* work);

ZEB_D1D_FOR_BUILDS(ZEB_D1D_DECLARE)

/* The packed-format drivers: the SSE3 and SSE2 classes share one member of
 * each role, named with one or the other suffix. */
#define ZEB_D1D_DECLARE_PACKED(b)                                                                      \
  int32_t zeb_dft_compute_forward_d_out_##b(dfti_descriptor* d, double* in, double* out, int64_t count, \
                                            void* work);                                               \
  int32_t zeb_dft_compute_backward_d_out_##b(dfti_descriptor* d, double* in, double* out,              \
                                             int64_t count, void* work);                               \
  int32_t zeb_dft_compute_forward_d_##b(dfti_descriptor* d, double* data, int64_t count, void* work);   \
  int32_t zeb_dft_compute_backward_d_##b(dfti_descriptor* d, double* data, int64_t count, void* work);
ZEB_D1D_DECLARE_PACKED(avx2)
ZEB_D1D_DECLARE_PACKED(avx)
ZEB_D1D_DECLARE_PACKED(sse42)
ZEB_D1D_DECLARE_PACKED(ssse3)
int32_t zeb_dft_compute_forward_d_out_sse3(dfti_descriptor* d, double* in, double* out, int64_t count,
                                           void* work);
int32_t zeb_dft_compute_backward_d_out_sse2(dfti_descriptor* d, double* in, double* out, int64_t count,
                                            void* work);
int32_t zeb_dft_compute_forward_d_sse2(dfti_descriptor* d, double* data, int64_t count, void* work);
int32_t zeb_dft_compute_backward_d_sse3(dfti_descriptor* d, double* data, int64_t count, void* work);

/* The cache limiter, shared by every build's limiter list. */
int32_t zeb_dft_d1d_cache_thread_limit(dfti_descriptor* d);

/* Direct power-of-two node kernels of the SSE builds, N = 2, 4, ..., 64. */
#define ZEB_D1D_DECLARE_DIRECT_N(b, n)                                                       \
  int32_t zeb_dft_d_fwd_n##n##_##b(void* in, void* out, dfti_descriptor* node, void* work); \
  int32_t zeb_dft_d_bwd_n##n##_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_D1D_DECLARE_DIRECT(b)                                                            \
  ZEB_D1D_DECLARE_DIRECT_N(b, 2) ZEB_D1D_DECLARE_DIRECT_N(b, 4) ZEB_D1D_DECLARE_DIRECT_N(b, 8) \
  ZEB_D1D_DECLARE_DIRECT_N(b, 16) ZEB_D1D_DECLARE_DIRECT_N(b, 32) ZEB_D1D_DECLARE_DIRECT_N(b, 64) \
  int32_t zeb_dft_d1d_pow2_fwd_select_##b(dfti_descriptor* node);                             \
  int32_t zeb_dft_d1d_pow2_bwd_select_##b(dfti_descriptor* node);
ZEB_D1D_DECLARE_DIRECT(sse42)
ZEB_D1D_DECLARE_DIRECT(ssse3)
ZEB_D1D_DECLARE_DIRECT(sse3)
ZEB_D1D_DECLARE_DIRECT(sse2)

#ifdef __cplusplus
}
#endif

#endif
