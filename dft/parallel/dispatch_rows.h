/* The complex parallel drivers' thread bodies, reached through dispatch
 * points, one row each (service/dispatch.h): return type, base name,
 * signature, the points that reach it and its map.  Every class is served
 * by its own build.  rows: count rows of the top node's length, row j at
 * data + j * distance, elements at the stride; columns: count columns of
 * the second node's length, column j at data + j * distance.  The three 2-D
 * bodies write their status into *status; the others return it.  dd_first:
 * the 2-D planes of count consecutive indices of the last dimension;
 * dd_inner: every line along dimension *dim inside count consecutive
 * indices of the split dimension (the last one, or the one before it when
 * *dim is the last).  Each body has a point for the drivers here and one
 * under the name of the region it serves, each with its own remembered
 * target.  The points are defined in dispatch_points.cpp and declared, with
 * every build's member, in z_par.h. */
#ifndef ZEB_DFT_PARALLEL_DISPATCH_ROWS_H
#define ZEB_DFT_PARALLEL_DISPATCH_ROWS_H

#include "dfti/descriptor.h"
#include "service/dispatch.h"

/* The line bodies of the later regions share one signature. */
#define ZEB_PAR_DD_INNER_PARAMS                                                                             \
  (void* data, const int64_t* count, const int64_t* dim, dfti_descriptor* top, zeb_dft_kernel kernel, \
   dfti_descriptor* node, void* work)
#define ZEB_PAR_DD_INNER_ARGS (data, count, dim, top, kernel, node, work)

#define ZEB_PARALLEL_DISPATCH(X)                                                                                 \
  X(void, zeb_dft_par_2d_rows_thread,                                                                            \
    (void* data, const int64_t* stride, const int64_t* distance, const int64_t* count, zeb_dft_kernel kernel,    \
     dfti_descriptor* top, int32_t* status, void* work),                                                          \
    (data, stride, distance, count, kernel, top, status, work),                                                  \
    (zeb_dft_par_2d_rows_thread_dispatch, zeb_dft_par_2d_rows_dispatch), ZEB_BUILD_SUFFIXES)                     \
  X(void, zeb_dft_par_2d_rows_out_thread,                                                                        \
    (void* in, void* out, const int64_t* in_stride, const int64_t* in_distance, const int64_t* out_stride,       \
     const int64_t* out_distance, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* top,             \
     int32_t* status, void* work),                                                                                \
    (in, out, in_stride, in_distance, out_stride, out_distance, count, kernel, top, status, work),              \
    (zeb_dft_par_2d_rows_out_thread_dispatch, zeb_dft_par_2d_rows_out_dispatch), ZEB_BUILD_SUFFIXES)             \
  X(void, zeb_dft_par_2d_columns_thread,                                                                         \
    (void* data, const int64_t* distance, const int64_t* stride, const int64_t* count, zeb_dft_kernel kernel,    \
     dfti_descriptor* top, int32_t* status, void* work),                                                          \
    (data, distance, stride, count, kernel, top, status, work),                                                  \
    (zeb_dft_par_2d_columns_thread_dispatch, zeb_dft_par_2d_columns_dispatch), ZEB_BUILD_SUFFIXES)               \
  X(int32_t, zeb_dft_par_dd_first_thread,                                                                        \
    (void* data, const int64_t* count, zeb_dft_kernel k0, zeb_dft_kernel k1, dfti_descriptor* top, void* work),  \
    (data, count, k0, k1, top, work), (zeb_dft_par_dd_first_thread_dispatch, zeb_dft_par_dd_first_dispatch),     \
    ZEB_BUILD_SUFFIXES)                                                                                          \
  X(int32_t, zeb_dft_par_dd_first_out_thread,                                                                    \
    (void* in, void* out, const int64_t* count, zeb_dft_kernel k0, zeb_dft_kernel k1, dfti_descriptor* top,      \
     void* work),                                                                                                 \
    (in, out, count, k0, k1, top, work),                                                                         \
    (zeb_dft_par_dd_first_out_thread_dispatch, zeb_dft_par_dd_first_out_dispatch), ZEB_BUILD_SUFFIXES)           \
  X(int32_t, zeb_dft_par_dd_inner_thread, ZEB_PAR_DD_INNER_PARAMS, ZEB_PAR_DD_INNER_ARGS,                        \
    (zeb_dft_par_dd_inner_thread_dispatch, zeb_dft_par_dd_inner_dispatch), ZEB_BUILD_SUFFIXES)                   \
  X(int32_t, zeb_dft_par_dd_inner_out_thread, ZEB_PAR_DD_INNER_PARAMS, ZEB_PAR_DD_INNER_ARGS,                    \
    (zeb_dft_par_dd_inner_out_thread_dispatch, zeb_dft_par_dd_inner_out_dispatch), ZEB_BUILD_SUFFIXES)

#endif
