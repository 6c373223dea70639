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
