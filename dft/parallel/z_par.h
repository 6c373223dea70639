/* The complex parallel compute drivers and the per-build thread bodies their
 * regions run.  Counts, strides and distances are in complex elements; the
 * bodies read them through pointers to the calling region's variables. */
#ifndef ZEB_DFT_PARALLEL_Z_PAR_H
#define ZEB_DFT_PARALLEL_Z_PAR_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Compute a committed interleaved complex descriptor on a team: the batch
 * split over the threads, or each transform of two or more dimensions
 * spread over a team.  3 for a null data pointer, else the first non-zero
 * status of a thread or transform, else 0. */
int32_t zeb_dft_compute_forward_z_out_par(dfti_descriptor** d, void* in, void* out);
int32_t zeb_dft_compute_backward_z_out_par(dfti_descriptor** d, void* in, void* out);
int32_t zeb_dft_compute_forward_z_par(dfti_descriptor** d, void* data);
int32_t zeb_dft_compute_backward_z_par(dfti_descriptor** d, void* data);

/* Thread bodies.  rows: count rows of the top node's length, row j at
 * data + j * distance, elements at the stride; columns: count columns of
 * the second node's length, column j at data + j * distance.  The three
 * 2-D bodies write their status into *status; the others return it.
 * dd_first: the 2-D planes of count consecutive indices of the last
 * dimension; dd_inner: every line along dimension *dim inside count
 * consecutive indices of the split dimension (the last one, or the one
 * before it when *dim is the last). */
#define ZEB_DECLARE_Z_PAR_THREADS(b)                                                                             \
  void zeb_dft_par_2d_rows_thread_##b(void* data, const int64_t* stride, const int64_t* distance,               \
                                      const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* top,         \
                                      int32_t* status, void* work);                                              \
  void zeb_dft_par_2d_rows_out_thread_##b(void* in, void* out, const int64_t* in_stride,                        \
                                          const int64_t* in_distance, const int64_t* out_stride,                \
                                          const int64_t* out_distance, const int64_t* count,                    \
                                          zeb_dft_kernel kernel, dfti_descriptor* top, int32_t* status,         \
                                          void* work);                                                           \
  void zeb_dft_par_2d_columns_thread_##b(void* data, const int64_t* distance, const int64_t* stride,            \
                                         const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* top,      \
                                         int32_t* status, void* work);                                           \
  int32_t zeb_dft_par_dd_first_thread_##b(void* data, const int64_t* count, zeb_dft_kernel k0,                  \
                                          zeb_dft_kernel k1, dfti_descriptor* top, void* work);                 \
  int32_t zeb_dft_par_dd_first_out_thread_##b(void* in, void* out, const int64_t* count, zeb_dft_kernel k0,     \
                                              zeb_dft_kernel k1, dfti_descriptor* top, void* work);             \
  int32_t zeb_dft_par_dd_inner_thread_##b(void* data, const int64_t* count, const int64_t* dim,                 \
                                          dfti_descriptor* top, zeb_dft_kernel kernel, dfti_descriptor* node,    \
                                          void* work);                                                           \
  int32_t zeb_dft_par_dd_inner_out_thread_##b(void* data, const int64_t* count, const int64_t* dim,             \
                                              dfti_descriptor* top, zeb_dft_kernel kernel,                       \
                                              dfti_descriptor* node, void* work);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_Z_PAR_THREADS)

#ifdef __cplusplus
}
#endif

#endif
