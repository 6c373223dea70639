// The two-factor split's dispatch points under the names of the steps that
// reach them (its planner at commit, the column pass and the strided batch
// of the four-step body), and the in-place complex matrix copy with its
// scale by value and no thread budget of its own (it runs on the calling
// thread).  Each keeps its own remembered target.
#include <complex>

#include "dfti/commit_steps.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

ZEB_DISPATCH_POINT_NAMED(int32_t, zeb_dft_z1d_twofactor_plan_dispatch, zeb_dft_big2f_plan,
                         (dfti_descriptor * node, dfti_descriptor* root), (node, root), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(int32_t, zeb_dft_z1d_twofactor_columns_dispatch, zeb_dft_big2f_column_pass,
                         (const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src, double* work,
                          zeb_dft_kernel kernel, int64_t count, void* workspace,
                          const struct zeb_dft_big2f_plan_record* plan, int64_t c0, int64_t direction),
                         (d, n1, n2, src, work, kernel, count, workspace, plan, c0, direction), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(int32_t, zeb_dft_z_batch_strided_dispatch, zeb_dft_big2f_strided_batch,
                         (const double* from, double* data, int64_t stride, int64_t length, int64_t ld,
                          zeb_dft_kernel kernel, int64_t count, dfti_descriptor* sub, void* workspace, double scale),
                         (from, data, stride, length, ld, kernel, count, sub, workspace, scale), ZEB_BUILD_SUFFIXES)

extern "C" void zeb_trans_zeb_zimatcopy_dispatch(char ordering, char op, uint64_t rows, uint64_t cols,
                                                 std::complex<double> alpha, double* ab, uint64_t lda, uint64_t ldb) {
  const double scale[2] = {alpha.real(), alpha.imag()};
  zeb_trans_zimatcopy_dispatch(ordering, op, rows, cols, scale, ab, lda, ldb, 1);
}
