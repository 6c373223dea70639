/* The per-build plan steps the generic commit steps reach through
 * commit-time dispatch points: the complex plan step of the complex family
 * and the real plan step of the real layer, each answering 0 once every
 * chain node has its kernels and the descriptor is committed. */
#ifndef ZEB_DFTI_COMMIT_STEPS_H
#define ZEB_DFTI_COMMIT_STEPS_H

#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

int32_t zeb_dft_plan_par_dispatch(dfti_descriptor* d);
int32_t zeb_dft_d1d_commit_dispatch(dfti_descriptor* d);

/* The two-factor split: the planner of the processor's build (0 planned,
 * 102 cannot split, 1 out of memory, else a sub-descriptor's status), the
 * per-build passes of the four-step body, and the four-step drivers that the
 * complex commit step installs in the large-transform slots. */
int32_t zeb_dft_big2f_plan_dispatch(dfti_descriptor* node, dfti_descriptor* root);
int32_t zeb_dft_big2f_column_pass_dispatch(const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src,
                                           double* work, zeb_dft_kernel kernel, int64_t count, void* workspace,
                                           const struct zeb_dft_big2f_plan_record* plan, int64_t c0,
                                           int64_t direction);
int32_t zeb_dft_big2f_columns_out_dispatch(const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src,
                                           double* work, zeb_dft_kernel kernel, int64_t count, void* workspace,
                                           const struct zeb_dft_big2f_plan_record* plan, int64_t c0,
                                           int64_t direction);
int32_t zeb_dft_big2f_strided_batch_dispatch(const double* from, double* data, int64_t stride, int64_t length, int64_t ld,
                                             zeb_dft_kernel kernel, int64_t count, dfti_descriptor* sub,
                                             void* workspace, double scale);
void zeb_dft_scale_z_strided_dispatch(const int64_t* n, const double* factor, void* x, const int64_t* inc);
void zeb_dft_block_scatter_dispatch(int64_t m, int64_t n, const void* block, int64_t ld, void* dst, int64_t stride,
                                    int64_t distance);
void zeb_trans_zimatcopy_dispatch(char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha,
                                  double* ab, uint64_t lda, uint64_t ldb, int64_t threads);
/* The same points under the names of the steps that reach them: the
 * two-factor planner, column pass and strided batch, and the in-place
 * complex matrix copy with its scale (real, imaginary) by value, run on the
 * calling thread. */
int32_t zeb_dft_z1d_twofactor_plan_dispatch(dfti_descriptor* node, dfti_descriptor* root);
int32_t zeb_dft_z1d_twofactor_columns_dispatch(const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src,
                                               double* work, zeb_dft_kernel kernel, int64_t count, void* workspace,
                                               const struct zeb_dft_big2f_plan_record* plan, int64_t c0,
                                               int64_t direction);
int32_t zeb_dft_z_batch_strided_dispatch(const double* from, double* data, int64_t stride, int64_t length,
                                         int64_t ld, zeb_dft_kernel kernel, int64_t count, dfti_descriptor* sub,
                                         void* workspace, double scale);
int32_t zeb_dft_step1234_fwd(void* in, void* out, dfti_descriptor* d, void* work);
int32_t zeb_dft_step1234_bwd(void* in, void* out, dfti_descriptor* d, void* work);

#ifdef __cplusplus
}
#endif

#endif
