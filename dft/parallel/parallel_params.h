/* The per-build parameters of the serial block operations and the parallel
 * drivers: which build's member serves each processor class (the maps of the
 * family's algorithm list, algorithms.txt), the members reached through dispatch points,
 * and one record per build. */
#ifndef ZEB_DFT_PARALLEL_PARALLEL_PARAMS_H
#define ZEB_DFT_PARALLEL_PARALLEL_PARAMS_H

#include "dft/parallel/algorithm_list.h"

/* The complex parallel drivers' thread bodies, reached through dispatch
 * points: one row each (service/dispatch.h) with return type, base name,
 * signature, the points that reach it and its map; every class is served
 * by its own build.  rows: count rows of the top node's length, row j at
 * data + j * distance, elements at the stride; columns: count columns of
 * the second node's length, column j at data + j * distance.  The three 2-D
 * bodies write their status into *status; the others return it.  dd_first:
 * the 2-D planes of count consecutive indices of the last dimension;
 * dd_inner: every line along dimension *dim inside count consecutive
 * indices of the split dimension (the last one, or the one before it when
 * *dim is the last).  Each body has a point for the drivers here and one
 * under the name of the region it serves, each with its own remembered
 * target.  dispatch_points.cpp defines the points; z_par.h declares them
 * with every build's member. */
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

#ifdef __cplusplus

struct zeb_parallel_params {
  /* Batches of at most 16384 transforms of at most 32 points go in blocks of
   * 4 vectors (else always 8). */
  bool small_batch_blocks;
  /* Block exponent of the column pass of a 2-D plane (out of place: when
   * the output's first dimension has unit stride; 3 otherwise). */
  int column_exponent;
  /* The column body of a parallel 2-D transform takes blocks of 4 columns
   * when the leading length is a power of two and the whole array fits in
   * the last-level cache (else always 8). */
  bool cache_column_blocks;
  /* Contiguous rows of a 2-D slab are transformed where they lie only under
   * the cache and ordering rule (z_blocks.cpp; else always). */
  bool cache_direct_rows;
};

constexpr zeb_parallel_params zeb_parallel_params_sse2 = {.small_batch_blocks = true, .column_exponent = 2,
                                                     .cache_column_blocks = true, .cache_direct_rows = true};
constexpr zeb_parallel_params zeb_parallel_params_sse3 = zeb_parallel_params_sse2;
constexpr zeb_parallel_params zeb_parallel_params_ssse3 = zeb_parallel_params_sse2;
constexpr zeb_parallel_params zeb_parallel_params_sse42 = zeb_parallel_params_sse2;
constexpr zeb_parallel_params zeb_parallel_params_avx = {.small_batch_blocks = false, .column_exponent = 3,
                                                    .cache_column_blocks = false, .cache_direct_rows = false};
constexpr zeb_parallel_params zeb_parallel_params_avx2 = zeb_parallel_params_avx;

#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
constexpr zeb_parallel_params kParallel = ZEB_SFX(zeb_parallel_params);
ZEB_BUILD_NS_END
#endif

#endif

#endif
