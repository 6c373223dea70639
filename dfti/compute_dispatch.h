/* Compute-time dispatch points of the serial batch drivers, which the
 * parallel drivers run on their threads: each calls the member of the build
 * serving the processor's class.  count transforms, the k-th at k distances
 * from the given addresses; the work area is the calling thread's slice. */
#ifndef ZEB_DFTI_COMPUTE_DISPATCH_H
#define ZEB_DFTI_COMPUTE_DISPATCH_H

#include <stdint.h>

#include "dfti/descriptor.h"

/* The builds whose serial packed-format drivers serve each class, in class
 * order: the SSE2 and SSE3 classes share members. */
#define ZEB_REAL_PACKED_FWD_OUT_BUILDS     sse3, sse3,     ssse3,    sse42,    avx,      avx2
#define ZEB_REAL_PACKED_BWD_OUT_BUILDS     sse2, sse2,     ssse3,    sse42,    avx,      avx2
#define ZEB_REAL_PACKED_FWD_IN_BUILDS      sse2, sse2,     ssse3,    sse42,    avx,      avx2
#define ZEB_REAL_PACKED_BWD_IN_BUILDS      sse3, sse3,     ssse3,    sse42,    avx,      avx2
/* The builds of the strided complex vector copy. */
#define ZEB_ZCOPY_BUILDS                   sse3, sse3,     sse3,     sse42,    avx,      avx

#ifdef __cplusplus
extern "C" {
#endif

/* Complex, interleaved or split. */
int zeb_dft_compute_forward_z_out_dispatch(dfti_descriptor* d, void* in, void* out, int64_t count, void* work);
int zeb_dft_compute_backward_z_out_dispatch(dfti_descriptor* d, void* in, void* out, int64_t count, void* work);
int zeb_dft_compute_forward_z_dispatch(dfti_descriptor* d, void* data, int64_t count, void* work);
int zeb_dft_compute_backward_z_dispatch(dfti_descriptor* d, void* data, int64_t count, void* work);

/* Real, conjugate-even storage (the in-place ones take two views of the
 * one array). */
int32_t zeb_dft_compute_forward_dz_out_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                void* work);
int32_t zeb_dft_compute_forward_dz_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count, void* work);
int32_t zeb_dft_compute_backward_zd_out_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                 void* work);
int32_t zeb_dft_compute_backward_zd_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count,
                                             void* work);

/* Real, packed formats. */
int32_t zeb_dft_compute_forward_d_out_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count,
                                               void* work);
int32_t zeb_dft_compute_backward_d_out_dispatch(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                void* work);
int32_t zeb_dft_compute_forward_d_dispatch(dfti_descriptor* d, double* data, int64_t count, void* work);
int32_t zeb_dft_compute_backward_d_dispatch(dfti_descriptor* d, double* data, int64_t count, void* work);

/* Copies n complex doubles, y[i * incy] = x[i * incx] (integers by
 * reference), through the member of zeb_dft_z_vector_copy serving the class. */
void zeb_dft_zcopy2_strided_dispatch(const int64_t* n, const double* x, const int64_t* incx, double* y,
                                     const int64_t* incy);

#ifdef __cplusplus
}
#endif

#endif
