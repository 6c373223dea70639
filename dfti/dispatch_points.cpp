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
