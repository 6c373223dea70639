// Dispatch points into the per-build create functions, constructors and
// plan steps.
#include "dfti/commit_steps.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

ZEB_DISPATCH_POINT(int32_t, zeb_dft_z1d_create_dispatch, (dfti_descriptor** handle, int64_t length),
                   (handle, length), zeb_dft_z1d_create_sse2, zeb_dft_z1d_create_sse3,
                   zeb_dft_z1d_create_ssse3, zeb_dft_z1d_create_sse42, zeb_dft_z1d_create_avx,
                   zeb_dft_z1d_create_avx2)

ZEB_DISPATCH_POINT(int32_t, zeb_dft_d1d_create_dispatch, (dfti_descriptor** handle, int64_t length),
                   (handle, length), zeb_dft_d1d_create_sse2, zeb_dft_d1d_create_sse3,
                   zeb_dft_d1d_create_ssse3, zeb_dft_d1d_create_sse42, zeb_dft_d1d_create_avx,
                   zeb_dft_d1d_create_avx2)

ZEB_DISPATCH_POINT(int32_t, zeb_dft_descriptor_ctor_dispatch,
                   (dfti_descriptor** handle, int32_t precision, int32_t domain, int32_t rank,
                    const int64_t* lengths),
                   (handle, precision, domain, rank, lengths), zeb_dft_descriptor_ctor_sse2,
                   zeb_dft_descriptor_ctor_sse3, zeb_dft_descriptor_ctor_ssse3,
                   zeb_dft_descriptor_ctor_sse42, zeb_dft_descriptor_ctor_avx,
                   zeb_dft_descriptor_ctor_avx2)

// The generic commit steps go on to the plan step of the processor's build.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_plan_par_dispatch, (dfti_descriptor * d), (d), zeb_dft_plan_par_sse2,
                   zeb_dft_plan_par_sse3, zeb_dft_plan_par_ssse3, zeb_dft_plan_par_sse42, zeb_dft_plan_par_avx,
                   zeb_dft_plan_par_avx2)

ZEB_DISPATCH_POINT(int32_t, zeb_dft_d1d_commit_dispatch, (dfti_descriptor * d), (d), zeb_dft_d1d_commit_sse2,
                   zeb_dft_d1d_commit_sse3, zeb_dft_d1d_commit_ssse3, zeb_dft_d1d_commit_sse42,
                   zeb_dft_d1d_commit_avx, zeb_dft_d1d_commit_avx2)
