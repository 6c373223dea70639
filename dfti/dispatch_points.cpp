// Dispatch points into the per-build create functions, constructors and
// plan steps.
#include "dfti/commit_steps.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

ZEB_DISPATCH_POINT(int32_t, zeb_dft_z1d_create, (dfti_descriptor** handle, int64_t length), (handle, length))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_d1d_create, (dfti_descriptor** handle, int64_t length), (handle, length))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_descriptor_ctor,
                   (dfti_descriptor** handle, int32_t precision, int32_t domain, int32_t rank,
                    const int64_t* lengths),
                   (handle, precision, domain, rank, lengths))

// The generic commit steps go on to the plan step of the processor's build.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_plan_par, (dfti_descriptor * d), (d))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_d1d_commit, (dfti_descriptor * d), (d))

// Matrix copy and transposition, out of place and in place.
ZEB_DISPATCH_POINT(void, zeb_trans_matcopy_d,
                   (char ordering, char op, uint64_t rows, uint64_t cols, double alpha, const double* a,
                    uint64_t lda, double* b, uint64_t ldb),
                   (ordering, op, rows, cols, alpha, a, lda, b, ldb))

ZEB_DISPATCH_POINT(void, zeb_trans_matcopy_z,
                   (char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha, const double* a,
                    uint64_t lda, double* b, uint64_t ldb),
                   (ordering, op, rows, cols, alpha, a, lda, b, ldb))

ZEB_DISPATCH_POINT(void, zeb_trans_zimatcopy,
                   (char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha, double* ab,
                    uint64_t lda, uint64_t ldb, int64_t threads),
                   (ordering, op, rows, cols, alpha, ab, lda, ldb, threads))

// The two-factor split of large transforms: its planner at commit, and the
// per-build passes that the build-independent four-step body calls.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_big2f_plan, (dfti_descriptor * node, dfti_descriptor* root), (node, root))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_big2f_column_pass,
                   (const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src, double* work,
                    zeb_dft_kernel kernel, int64_t count, void* workspace,
                    const struct zeb_dft_big2f_plan_record* plan, int64_t c0, int64_t direction),
                   (d, n1, n2, src, work, kernel, count, workspace, plan, c0, direction))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_big2f_columns_out,
                   (const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src, double* work,
                    zeb_dft_kernel kernel, int64_t count, void* workspace,
                    const struct zeb_dft_big2f_plan_record* plan, int64_t c0, int64_t direction),
                   (d, n1, n2, src, work, kernel, count, workspace, plan, c0, direction))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_big2f_strided_batch,
                   (const double* from, double* data, int64_t stride, int64_t length, int64_t ld,
                    zeb_dft_kernel kernel, int64_t count, dfti_descriptor* sub, void* workspace, double scale),
                   (from, data, stride, length, ld, kernel, count, sub, workspace, scale))

ZEB_DISPATCH_POINT_MAP(void, zeb_dft_scale_z_strided,
                       (const int64_t* n, const double* factor, void* x, const int64_t* inc), (n, factor, x, inc),
                       sse2, sse2, sse2, sse42, avx, avx)

ZEB_DISPATCH_POINT(void, zeb_dft_block_scatter,
                   (int64_t m, int64_t n, const void* block, int64_t ld, void* dst, int64_t stride,
                    int64_t distance),
                   (m, n, block, ld, dst, stride, distance))
