/* The per-build members the descriptor core reaches through dispatch
 * points, one row each (service/dispatch.h): return type, base name,
 * signature, the points that reach it and its map.  The rows and the maps
 * they name live here, not in the families that define the members: the
 * descriptor core defines the points and may not include a family's
 * headers, while the families may include these.  Including this header
 * declares the points and every build's members, so that a definition
 * that disagrees with its row does not compile; dispatch_points.cpp
 * defines the points. */
#ifndef ZEB_DFTI_DISPATCH_ROWS_H
#define ZEB_DFTI_DISPATCH_ROWS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "dfti/dispatch_maps.h"
#ifdef __cplusplus
#include "service/dispatch.h"
#endif

/* The maps of these rows are their families', marked dispatch in the
 * families' algorithm lists (dft/<family>/algorithms.txt), which the build
 * writes into dispatch_maps.h. */

/* The two-factor split's passes share one signature.  `block` is the
 * caller's gather block, taken with every other buffer of the call before
 * anything is written: min(count, ZEB_BIG2F_GATHER_COLUMNS) vectors of
 * `column_ld` values for a column pass, min(count, ZEB_BIG2F_GATHER_ROWS)
 * of `ld` values for the strided batch, 64 bytes aligned. */
#define ZEB_BIG2F_GATHER_COLUMNS 8
#define ZEB_BIG2F_GATHER_ROWS 16
#define ZEB_BIG2F_COLUMNS_PARAMS                                                                                \
  (const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src, double* work, zeb_dft_kernel kernel, \
   int64_t count, void* workspace, double* block, const struct zeb_dft_big2f_plan_record* plan, int64_t c0,  \
   int64_t direction)
#define ZEB_BIG2F_COLUMNS_ARGS (d, n1, n2, src, work, kernel, count, workspace, block, plan, c0, direction)
/* So do the conjugate-even serial drivers, and the packed ones out of place. */
#define ZEB_REAL_BATCH_PARAMS (dfti_descriptor* d, double* in, double* out, int64_t count, void* work)
#define ZEB_REAL_BATCH_ARGS (d, in, out, count, work)

#define ZEB_DFTI_DISPATCH(X)                                                                                     \
  /* The constructor makes a descriptor with the build's defaults, method                                     \
   * table and threading record, lengths innermost first, and answers 0, 1                                     \
   * (no memory) or 2 (a zero length); the create functions make                                                \
   * double-precision 1-D descriptors with the build's complex or real                                         \
   * candidate list. */                                                                                         \
  X(int32_t, zeb_dft_descriptor_ctor,                                                                           \
    (dfti_descriptor** handle, int32_t precision, int32_t domain, int32_t rank, const int64_t* lengths),      \
    (handle, precision, domain, rank, lengths), (zeb_dft_descriptor_ctor_dispatch), ZEB_BUILD_SUFFIXES)          \
  X(int32_t, zeb_dft_z1d_create, (dfti_descriptor** handle, int64_t length), (handle, length),                 \
    (zeb_dft_z1d_create_dispatch), ZEB_BUILD_SUFFIXES)                                                          \
  X(int32_t, zeb_dft_d1d_create, (dfti_descriptor** handle, int64_t length), (handle, length),                 \
    (zeb_dft_d1d_create_dispatch), ZEB_BUILD_SUFFIXES)                                                          \
  /* The plan steps the generic commit steps go on to: the complex one and                                     \
   * the real one, each answering 0 once every chain node has its kernels. */                                  \
  X(int32_t, zeb_dft_plan_par, (dfti_descriptor* d), (d), (zeb_dft_plan_par_dispatch), ZEB_BUILD_SUFFIXES)     \
  X(int32_t, zeb_dft_d1d_commit, (dfti_descriptor* d), (d), (zeb_dft_d1d_commit_dispatch), ZEB_BUILD_SUFFIXES) \
  /* The two-factor split: the planner (0 planned, 102 cannot split, 1 out                                     \
   * of memory, else a sub-descriptor's status) and the per-build passes of                                    \
   * the four-step body, also under the names of the steps that reach them. */                                 \
  X(int32_t, zeb_dft_big2f_plan, (dfti_descriptor* node, dfti_descriptor* root), (node, root),                 \
    (zeb_dft_big2f_plan_dispatch, zeb_dft_z1d_twofactor_plan_dispatch), ZEB_BUILD_SUFFIXES)                     \
  X(int32_t, zeb_dft_big2f_column_pass, ZEB_BIG2F_COLUMNS_PARAMS, ZEB_BIG2F_COLUMNS_ARGS,                       \
    (zeb_dft_big2f_column_pass_dispatch, zeb_dft_z1d_twofactor_columns_dispatch), ZEB_BUILD_SUFFIXES)           \
  X(int32_t, zeb_dft_big2f_columns_out, ZEB_BIG2F_COLUMNS_PARAMS, ZEB_BIG2F_COLUMNS_ARGS,                       \
    (zeb_dft_big2f_columns_out_dispatch), ZEB_BUILD_SUFFIXES)                                                   \
  X(int32_t, zeb_dft_big2f_strided_batch,                                                                       \
    (const double* from, double* data, int64_t stride, int64_t length, int64_t ld, zeb_dft_kernel kernel,       \
     int64_t count, dfti_descriptor* sub, void* workspace, double* block, double scale),                        \
    (from, data, stride, length, ld, kernel, count, sub, workspace, block, scale),                              \
    (zeb_dft_big2f_strided_batch_dispatch, zeb_dft_z_batch_strided_dispatch), ZEB_BUILD_SUFFIXES)               \
  X(void, zeb_dft_scale_z_strided, (const int64_t* n, const double* factor, void* x, const int64_t* inc),        \
    (n, factor, x, inc), (zeb_dft_scale_z_strided_dispatch), ZEB_SCALE_BUILDS)                                  \
  X(void, zeb_dft_block_scatter,                                                                                \
    (int64_t m, int64_t n, const void* block, int64_t ld, void* dst, int64_t stride, int64_t distance),         \
    (m, n, block, ld, dst, stride, distance), (zeb_dft_block_scatter_dispatch), ZEB_BUILD_SUFFIXES)             \
  /* Matrix copy and transposition, out of place and in place. */                                              \
  X(void, zeb_trans_matcopy_d,                                                                                  \
    (char ordering, char op, uint64_t rows, uint64_t cols, double alpha, const double* a, uint64_t lda,         \
     double* b, uint64_t ldb),                                                                                  \
    (ordering, op, rows, cols, alpha, a, lda, b, ldb), (zeb_trans_matcopy_d_dispatch), ZEB_BUILD_SUFFIXES)      \
  X(void, zeb_trans_matcopy_z,                                                                                  \
    (char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha, const double* a, uint64_t lda,  \
     double* b, uint64_t ldb),                                                                                  \
    (ordering, op, rows, cols, alpha, a, lda, b, ldb), (zeb_trans_matcopy_z_dispatch), ZEB_BUILD_SUFFIXES)      \
  X(void, zeb_trans_zimatcopy,                                                                                  \
    (char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda,       \
     uint64_t ldb, int64_t threads),                                                                            \
    (ordering, op, rows, cols, alpha, ab, lda, ldb, threads), (zeb_trans_zimatcopy_dispatch), ZEB_BUILD_SUFFIXES) \
  /* The serial batch drivers, which the parallel drivers run on their                                         \
   * threads: count transforms, the k-th at k distances from the given                                         \
   * addresses; the work area is the calling thread's slice.  Complex,                                         \
   * interleaved or split: */                                                                                   \
  X(int, zeb_dft_compute_forward_z_out, (dfti_descriptor* d, void* in, void* out, int64_t count, void* work),   \
    (d, in, out, count, work), (zeb_dft_compute_forward_z_out_dispatch), ZEB_BUILD_SUFFIXES)                    \
  X(int, zeb_dft_compute_backward_z_out, (dfti_descriptor* d, void* in, void* out, int64_t count, void* work),  \
    (d, in, out, count, work), (zeb_dft_compute_backward_z_out_dispatch), ZEB_BUILD_SUFFIXES)                   \
  X(int, zeb_dft_compute_forward_z, (dfti_descriptor* d, void* data, int64_t count, void* work),                \
    (d, data, count, work), (zeb_dft_compute_forward_z_dispatch), ZEB_BUILD_SUFFIXES)                           \
  X(int, zeb_dft_compute_backward_z, (dfti_descriptor* d, void* data, int64_t count, void* work),               \
    (d, data, count, work), (zeb_dft_compute_backward_z_dispatch), ZEB_BUILD_SUFFIXES)                          \
  /* Real, conjugate-even storage (the in-place ones take two views of the                                     \
   * one array): */                                                                                             \
  X(int32_t, zeb_dft_compute_forward_dz_out, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                        \
    (zeb_dft_compute_forward_dz_out_dispatch), ZEB_BUILD_SUFFIXES)                                              \
  X(int32_t, zeb_dft_compute_forward_dz, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                            \
    (zeb_dft_compute_forward_dz_dispatch), ZEB_BUILD_SUFFIXES)                                                  \
  X(int32_t, zeb_dft_compute_backward_zd_out, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                       \
    (zeb_dft_compute_backward_zd_out_dispatch), ZEB_BUILD_SUFFIXES)                                             \
  X(int32_t, zeb_dft_compute_backward_zd, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                           \
    (zeb_dft_compute_backward_zd_dispatch), ZEB_BUILD_SUFFIXES)                                                 \
  /* Real, packed formats: */                                                                                   \
  X(int32_t, zeb_dft_compute_forward_d_out, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                         \
    (zeb_dft_compute_forward_d_out_dispatch), ZEB_REAL_PACKED_FWD_OUT_BUILDS)                                   \
  X(int32_t, zeb_dft_compute_backward_d_out, ZEB_REAL_BATCH_PARAMS, ZEB_REAL_BATCH_ARGS,                        \
    (zeb_dft_compute_backward_d_out_dispatch), ZEB_REAL_PACKED_BWD_OUT_BUILDS)                                  \
  X(int32_t, zeb_dft_compute_forward_d, (dfti_descriptor* d, double* data, int64_t count, void* work),         \
    (d, data, count, work), (zeb_dft_compute_forward_d_dispatch), ZEB_REAL_PACKED_FWD_IN_BUILDS)                \
  X(int32_t, zeb_dft_compute_backward_d, (dfti_descriptor* d, double* data, int64_t count, void* work),        \
    (d, data, count, work), (zeb_dft_compute_backward_d_dispatch), ZEB_REAL_PACKED_BWD_IN_BUILDS)               \
  /* Copies n complex doubles, y[i * incy] = x[i * incx] (integers by                                          \
   * reference). */                                                                                             \
  X(void, zeb_dft_z_vector_copy,                                                                                \
    (const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy),                   \
    (n, x, incx, y, incy), (zeb_dft_zcopy2_strided_dispatch), ZEB_ZCOPY_BUILDS)

#ifdef __cplusplus
ZEB_DFTI_DISPATCH(ZEB_DISPATCH_ROW_CALLS)
ZEB_DFTI_DISPATCH(ZEB_DISPATCH_ROW_MEMBERS)
#endif

#endif
