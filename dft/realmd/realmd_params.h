/* Which build's member of the real multi-dimensional family serves each
 * processor class (the maps of the family's algorithm list,
 * algorithms.txt), and the members reached through dispatch points. */
#ifndef ZEB_DFT_REALMD_REALMD_PARAMS_H
#define ZEB_DFT_REALMD_REALMD_PARAMS_H

#include "dft/realmd/algorithm_list.h"

/* The members reached through dispatch points, one row each
 * (service/dispatch.h): return type, base name, signature, the points that
 * reach it and its map; every class is served by its own build.
 * dispatch_points.cpp defines the points; realmd.h declares them with every
 * build's member. */

/* The thread bodies of a packed 2-D transform in place share one signature. */
#define ZEB_RMD_D_THREAD_PARAMS                                                                                \
  (double* data, const int64_t* s0, const int64_t* s1, const int64_t* count, zeb_dft_kernel kernel, \
   dfti_descriptor* d, int32_t* status, void* work)
#define ZEB_RMD_D_THREAD_ARGS (data, s0, s1, count, kernel, d, status, work)

#define ZEB_REALMD_DISPATCH(X)                                                                                 \
  /* Range workers of a forward transform of rank 3 or more: the planes of                                    \
   * dimensions 0 and 1 for `count` indices of the last dimension (the two                                    \
   * kernels are the nodes' own and not consulted), and the lines of                                          \
   * dimension j for `count` indices of the last dimension, or of dimension                                   \
   * r - 2 when j is the last; under their own names and the names of the                                     \
   * sweeps that call them. */                                                                                \
  X(int32_t, zeb_dft_rmd_fwd_dz_planes_part,                                                                   \
    (double* in, double* out, const int64_t* count, zeb_dft_kernel real_kernel, zeb_dft_kernel complex_kernel, \
     dfti_descriptor* d, void* work),                                                                          \
    (in, out, count, real_kernel, complex_kernel, d, work), (zeb_dft_rmd_fwd_dz_planes_part_dispatch),         \
    ZEB_BUILD_SUFFIXES)                                                                                        \
  X(int32_t, zeb_dft_rmd_fwd_dz_dim_part,                                                                      \
    (double* out, const int64_t* count, const int64_t* j, dfti_descriptor* d, zeb_dft_kernel kernel,           \
     dfti_descriptor* node, void* work),                                                                       \
    (out, count, j, d, kernel, node, work), (zeb_dft_rmd_fwd_dz_dim_part_dispatch), ZEB_BUILD_SUFFIXES)        \
  X(int32_t, zeb_dft_rmd_fwd_dz_inplace,                                                                       \
    (double* in, double* out, const int64_t* count, zeb_dft_kernel real_kernel, zeb_dft_kernel complex_kernel, \
     dfti_descriptor* d, void* work),                                                                          \
    (in, out, count, real_kernel, complex_kernel, d, work), (zeb_dft_rmd_fwd_dz_inplace_dispatch),             \
    ZEB_BUILD_SUFFIXES)                                                                                        \
  X(int32_t, zeb_dft_rmd_fwd_dz_inplace2,                                                                      \
    (double* out, const int64_t* count, const int64_t* j, dfti_descriptor* d, zeb_dft_kernel kernel,           \
     dfti_descriptor* node, void* work),                                                                       \
    (out, count, j, d, kernel, node, work), (zeb_dft_rmd_fwd_dz_inplace2_dispatch), ZEB_BUILD_SUFFIXES)        \
  /* Range workers of a backward transform of rank 3 or more: the lines of                                    \
   * dimension j for `count` indices of the last dimension (of r - 2 when j                                    \
   * is the last), from the input into the dense work array (in place there                                    \
   * when in is out), also read through the input strides of `chain`; the                                     \
   * planes of dimensions 0 and 1 from the dense work array into the output                                   \
   * for `count` indices of the last dimension (the node is not consulted). */                                \
  X(int32_t, zeb_dft_rmd_bwd_zd_dim_part,                                                                      \
    (double* in, double* out, const int64_t* count, const int64_t* j, zeb_dft_kernel kernel,                   \
     dfti_descriptor* d, dfti_descriptor* node, void* work),                                                   \
    (in, out, count, j, kernel, d, node, work), (zeb_dft_rmd_bwd_zd_dim_part_dispatch), ZEB_BUILD_SUFFIXES)    \
  X(int32_t, zeb_dft_rmd_bwd_zd_alt,                                                                           \
    (double* in, double* out, const int64_t* count, const int64_t* j, zeb_dft_kernel kernel,                   \
     dfti_descriptor* chain, dfti_descriptor* node, void* work),                                               \
    (in, out, count, j, kernel, chain, node, work), (zeb_dft_rmd_bwd_zd_alt_dispatch), ZEB_BUILD_SUFFIXES)     \
  X(int32_t, zeb_dft_rmd_bwd_zd_planes_part,                                                                   \
    (double* in, double* out, const int64_t* count, dfti_descriptor* d, dfti_descriptor* node, void* work),    \
    (in, out, count, d, node, work), (zeb_dft_rmd_bwd_zd_planes_part_dispatch), ZEB_BUILD_SUFFIXES)            \
  X(int32_t, zeb_dft_rmd_bwd_zd_wrap,                                                                          \
    (double* in, double* out, const int64_t* count, dfti_descriptor* d, dfti_descriptor* node, void* work),    \
    (in, out, count, d, node, work), (zeb_dft_rmd_bwd_zd_wrap_dispatch), ZEB_BUILD_SUFFIXES)                   \
  /* Thread bodies of a 2-D transform on a team (strides in the units of                                      \
   * each side; the backward bodies take the chain's strides): forward rows;                                  \
   * backward complex columns from the first of the share into their real                                    \
   * and imaginary output columns; the real columns 0 and N/2 on the calling                                  \
   * thread; rows in place in the output.  A body the drivers' regions and                                    \
   * the worker names both reach has a point for each. */                                                     \
  X(void, zeb_dft_par_2d_dz_rows_thread,                                                                       \
    (double* in, double* out, const int64_t* is0, const int64_t* is1, const int64_t* os0, const int64_t* os1,  \
     const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d, int32_t* status, void* work),            \
    (in, out, is0, is1, os0, os1, count, kernel, d, status, work),                                             \
    (zeb_dft_par_2d_dz_rows_dispatch, zeb_dft_par_2d_dz_rows_thread_dispatch), ZEB_BUILD_SUFFIXES)             \
  X(void, zeb_dft_par_2d_zd_phase1_thread,                                                                     \
    (double* in, double* out, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d,                 \
     int32_t* status, void* work),                                                                             \
    (in, out, count, kernel, d, status, work),                                                                 \
    (zeb_dft_par_2d_zd_phase1_dispatch, zeb_dft_par_2d_zd_phase1_thread_dispatch), ZEB_BUILD_SUFFIXES)         \
  X(int32_t, zeb_dft_par_2d_zd_real_columns, (double* in, double* out, dfti_descriptor* d, void* work),        \
    (in, out, d, work), (zeb_dft_par_2d_zd_real_columns_dispatch), ZEB_BUILD_SUFFIXES)                         \
  X(void, zeb_dft_par_2d_zd_phase2_thread,                                                                     \
    (double* out, const int64_t* os0, const int64_t* os1, const int64_t* count, zeb_dft_kernel kernel,         \
     dfti_descriptor* d, int32_t* status, void* work),                                                         \
    (out, os0, os1, count, kernel, d, status, work),                                                           \
    (zeb_dft_par_2d_zd_phase2_dispatch, zeb_dft_par_2d_zd_phase2_thread_dispatch), ZEB_BUILD_SUFFIXES)         \
  /* Thread bodies of a packed 2-D transform on a team (strides and                                           \
   * distances in doubles): rows in place forward and backward; the pair                                      \
   * columns of the share in place (the in-place backward ones run the                                        \
   * forward body), or from the input into the output with the chain's                                        \
   * strides; the two real columns on the calling thread (direction 0                                         \
   * forward, in place in the output; 1 backward). */                                                         \
  X(void, zeb_dft_par_2d_d_phase1_thread, ZEB_RMD_D_THREAD_PARAMS, ZEB_RMD_D_THREAD_ARGS,                      \
    (zeb_dft_par_2d_d_phase1_dispatch, zeb_dft_par_2d_d_phase1_thread_dispatch), ZEB_BUILD_SUFFIXES)           \
  X(void, zeb_dft_par_2d_d_bwd_phase2_thread, ZEB_RMD_D_THREAD_PARAMS, ZEB_RMD_D_THREAD_ARGS,                  \
    (zeb_dft_par_2d_d_bwd_phase2_dispatch, zeb_dft_par_2d_d_bwd_phase2_thread_dispatch), ZEB_BUILD_SUFFIXES)   \
  X(void, zeb_dft_par_2d_d_phase2_thread, ZEB_RMD_D_THREAD_PARAMS, ZEB_RMD_D_THREAD_ARGS,                      \
    (zeb_dft_par_2d_d_phase2_dispatch, zeb_dft_par_2d_d_phase2_thread_dispatch,                                \
     zeb_dft_par_2d_d_bwd_inplace_phase1_dispatch, zeb_dft_par_2d_d_bwd_inplace_columns_thread_dispatch),      \
    ZEB_BUILD_SUFFIXES)                                                                                        \
  X(void, zeb_dft_par_2d_d_bwd_phase1_thread,                                                                  \
    (double* in, double* out, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d,                 \
     int32_t* status, void* work),                                                                             \
    (in, out, count, kernel, d, status, work),                                                                 \
    (zeb_dft_par_2d_d_bwd_phase1_dispatch, zeb_dft_par_2d_d_bwd_phase1_thread_dispatch), ZEB_BUILD_SUFFIXES)   \
  X(int32_t, zeb_dft_par_2d_d_real_columns,                                                                    \
    (double* in, double* out, const int64_t* in0, const int64_t* in1, const int64_t* out0,                     \
     const int64_t* out1, dfti_descriptor* d, int32_t direction, void* work),                                  \
    (in, out, in0, in1, out0, out1, d, direction, work), (zeb_dft_par_2d_d_real_columns_dispatch),             \
    ZEB_BUILD_SUFFIXES)

#endif
