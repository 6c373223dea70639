/* Real transforms of two to seven dimensions with conjugate-even storage.
 * Dimension 0 (the descriptor itself, length N) is real and keeps
 * H = N/2 + 1 complex values; every further chain node is transformed as a
 * complex dimension through its node kernels.  Real sides count doubles,
 * complex sides complex values; the four plane strides come by reference.
 * Each returns 0, 1 when a buffer cannot be had, or the first non-zero
 * kernel status, which ends the call. */
#ifndef ZEB_DFT_REALMD_REALMD_H
#define ZEB_DFT_REALMD_REALMD_H

#include <stdint.h>

#include "dft/realmd/realmd_params.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_DECLARE_REALMD(b)                                                                           \
  /* Forward 2-D plane: rows through the real kernel, then the H columns. */                           \
  int32_t zeb_dft_rmd_fwd_dz_plane_##b(double* in, double* out, const int64_t* is0, const int64_t* is1, \
                                       const int64_t* os0, const int64_t* os1, dfti_descriptor* d,     \
                                       void* workspace);                                               \
  /* Forward 2-D plane staged through the caller's M x H work array, so   \
   * that input and output may share storage in any layout. */                                         \
  int32_t zeb_dft_rmd_fwd_dz_inplace_part_##b(double* in, double* out, const int64_t* is0,            \
                                              const int64_t* is1, const int64_t* os0,                   \
                                              const int64_t* os1, double* work_array,                   \
                                              dfti_descriptor* d, void* workspace);                     \
  /* Backward 2-D plane: columns first into an intermediate plane, then rows. */                       \
  int32_t zeb_dft_rmd_bwd_zd_plane_##b(double* in, double* out, const int64_t* is0, const int64_t* is1, \
                                       const int64_t* os0, const int64_t* os1, dfti_descriptor* d,     \
                                       void* workspace);                                               \
  /* The complex columns first ... first + count - 1 of a conjugate-even \
   * plane (is0, is1 complex values) through the next node's backward     \
   * complex kernel into their slots of the intermediate plane (s0, s1    \
   * doubles; the first real part at o, times s0 when strided), staged in \
   * `buffer` (8 M complex values, M when strided). */                    \
  int32_t zeb_dft_rmd_bwd_zd_cols_##b(double* in, double* out, const int64_t* is0, const int64_t* is1,  \
                                      const int64_t* s0, const int64_t* s1, dfti_descriptor* d,         \
                                      zeb_dft_kernel kernel, double* buffer, void* workspace,           \
                                      int64_t first, int64_t o, int64_t count);                         \
  /* The unscaled complex plan and complex node kernels of a further chain \
   * node; 0, 9 (length too long), 1 or 7, the root released on failure. */                          \
  int32_t zeb_dft_d1d_inner_complex_plan_##b(dfti_descriptor* node, dfti_descriptor* d);               \
  /* The whole set-up of a further node: that plan, then the root's      \
   * per-thread work raised to the node's. */                                                        \
  int32_t zeb_dft_d1d_inner_plan_##b(dfti_descriptor* node, dfti_descriptor* d);                      \
  /* Serial batches of rank 2 or more, as the real drivers hand them over. */                         \
  int32_t zeb_dft_rmd_fwd_dz_batch_##b(dfti_descriptor* d, double* in, double* out, int64_t count,     \
                                       void* workspace);                                               \
  int32_t zeb_dft_rmd_fwd_dz_batch_in_##b(dfti_descriptor* d, double* in, double* out, int64_t count,  \
                                          void* workspace);                                            \
  int32_t zeb_dft_rmd_bwd_zd_batch_##b(dfti_descriptor* d, double* in, double* out, int64_t count,     \
                                       void* workspace);                                               \
  /* Packed formats (54, 55, 56), rank 2: one plane forward or backward; \
   * strides and distances in doubles. */                                                              \
  int32_t zeb_dft_rmd_d_fwd_entry_##b(double* in, double* out, const int64_t* in0, const int64_t* in1,  \
                                      const int64_t* out0, const int64_t* out1, dfti_descriptor* d,    \
                                      void* workspace);                                                \
  int32_t zeb_dft_rmd_d_bwd_entry_##b(double* in, double* out, const int64_t* in0, const int64_t* in1,  \
                                      const int64_t* out0, const int64_t* out1, dfti_descriptor* d,    \
                                      void* workspace);                                                \
  /* The pair columns a, a + 2, ... (input) to b, b + 2, ... (output) of \
   * a packed plane through a complex kernel of the next node, staged in   \
   * `buffer` (8 M complex values); element strides s and row distances.  */                         \
  int32_t zeb_dft_rmd_d_cols_##b(double* in, double* out, const int64_t* s_in, const int64_t* d_in,     \
                                 const int64_t* s_out, const int64_t* d_out, dfti_descriptor* d,       \
                                 zeb_dft_kernel kernel, double* buffer, void* workspace, int64_t a,    \
                                 int64_t b, int64_t count);                                            \
  /* A serial packed batch of rank 2 (6 for a higher rank); direction 0  \
   * forward, 1 backward; in place `out` is not used. */                                               \
  int32_t zeb_dft_rmd_d_batch_##b(dfti_descriptor* d, double* in, double* out, int64_t count,           \
                                  int32_t direction, void* workspace);                                 \
  /* A packed batch of rank 1 at unit distances on both sides (N > 1),   \
   * through the given real kernel; direction as above. */                                             \
  int32_t zeb_dft_rmd_d_multi_##b(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel,   \
                                  int32_t direction, int64_t count, void* workspace);                  \
  /* The same for conjugate-even storage out of place: real rows to half \
   * spectra, and back. */                                                                             \
  int32_t zeb_dft_dz_batch_block_out_##b(dfti_descriptor* d, double* in, double* out,                  \
                                         zeb_dft_kernel kernel, int64_t count, void* workspace);       \
  int32_t zeb_dft_zd_batch_block_out_##b(dfti_descriptor* d, double* in, double* out,                  \
                                         zeb_dft_kernel kernel, int64_t count, void* workspace);       \
  /* The same workers under the names their callers use: the 2-D        \
   * workers (= the planes above) and the unit-distance batches (= the    \
   * blocks above); the range workers' names are rows of realmd_params.h. */                         \
  int32_t zeb_dft_rmd_fwd_dz_##b(double* in, double* out, const int64_t* is0, const int64_t* is1,       \
                                 const int64_t* os0, const int64_t* os1, dfti_descriptor* d, void* workspace); \
  int32_t zeb_dft_rmd_bwd_zd_##b(double* in, double* out, const int64_t* is0, const int64_t* is1,       \
                                 const int64_t* os0, const int64_t* os1, dfti_descriptor* d, void* workspace); \
  int32_t zeb_dft_rmd_fwd_dz_out_##b(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel, \
                                     int64_t count, void* workspace);                                   \
  int32_t zeb_dft_rmd_bwd_zd_out_##b(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel, \
                                     int64_t count, void* workspace);                                   \
  /* `lines` lines of node->length complex values, element i of line q at \
   * in[q dist + i is], through the kernel into out[q + i os], 2^b lines  \
   * at a time through a buffer of its own, the rest in blocks of          \
   * 2^(b-1), ..., 1; a failing block is not written back.  The reserved   \
   * pointer is not read.  0, 1 without a buffer, or the kernel's status. */                           \
  int32_t zeb_dft_rmd_bwd_zd_columns_block_##b(double* in, double* out, int64_t is, int64_t os,        \
                                               zeb_dft_kernel kernel, dfti_descriptor* node, int64_t lines, \
                                               int64_t dist, void* reserved, int32_t block_order,       \
                                               void* workspace);                                        \
  int32_t zeb_dft_rmd_bwd_zd_alt_worker_##b(double* in, double* out, int64_t is, int64_t os,           \
                                            zeb_dft_kernel kernel, dfti_descriptor* node, int64_t lines, \
                                            int64_t dist, void* reserved, int32_t block_order,          \
                                            void* workspace);                                           \
  /* The block loop of the packed unit-distance batch on the caller's row \
   * buffer (pitch N + 2 doubles, 2^b rows); the distances are one double \
   * on this path and not read.  Defined by the builds of its map (realmd_params.h). */                            \
  int32_t zeb_dft_rmd_d_multi_worker_##b(double* in, int64_t s_in, double* out, int64_t s_out,         \
                                         zeb_dft_kernel kernel, dfti_descriptor* d, int64_t count,      \
                                         int64_t in_distance, int64_t out_distance, int32_t direction,  \
                                         double* rows, int32_t block_order, void* workspace);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_REALMD)

/* The region bodies of the packed 2-D drivers (shared values by address,
 * after the runtime's two thread numbers and the requested team size):
 * forward pair columns out of place and in place, backward rows. */
void zeb_dft_compute_forward_d_out_par_par_body3(int32_t* gtid, int32_t* btid, const int32_t* requested,
                                                 const int64_t* m, double** output, const int64_t* s0o,
                                                 const int64_t* c1, dfti_descriptor** d, zeb_dft_kernel* kernel,
                                                 void** workspace, const int64_t* work_size, int32_t* status);
void zeb_dft_compute_forward_d_par_par_body3(int32_t* gtid, int32_t* btid, const int32_t* requested,
                                             const int64_t* m, double** data, const int64_t* s0i, const int64_t* c1,
                                             dfti_descriptor** d, zeb_dft_kernel* kernel, void** workspace,
                                             const int64_t* work_size, int32_t* status);
void zeb_dft_compute_backward_d_out_par_par_body3(int32_t* gtid, int32_t* btid, const int32_t* requested,
                                                  const int64_t* n2, double** output, const int64_t* s1o,
                                                  dfti_descriptor** d, zeb_dft_kernel* kernel, void** workspace,
                                                  const int64_t* work_size, int32_t* status);
void zeb_dft_compute_backward_d_par_par_body3(int32_t* gtid, int32_t* btid, const int32_t* requested,
                                              const int64_t* n2, double** data, const int64_t* s1i,
                                              dfti_descriptor** d, zeb_dft_kernel* kernel, void** workspace,
                                              const int64_t* work_size, int32_t* status);

/* The members reached through dispatch points, and the points. */
ZEB_REALMD_DISPATCH(ZEB_DISPATCH_ROW_MEMBERS)
ZEB_REALMD_DISPATCH(ZEB_DISPATCH_ROW_CALLS)

#ifdef __cplusplus
}
#endif

#endif
