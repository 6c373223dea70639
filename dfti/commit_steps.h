/* The four-step drivers the complex commit step installs.  The per-build
 * plan steps the generic commit steps reach (the complex plan step of the
 * complex family and the real plan step of the real layer, each answering
 * 0 once every chain node has its kernels and the descriptor is committed)
 * and the two-factor split's passes are dispatch rows (dispatch_rows.h). */
#ifndef ZEB_DFTI_COMMIT_STEPS_H
#define ZEB_DFTI_COMMIT_STEPS_H

#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The four-step drivers that the complex commit step installs in the
 * large-transform slots. */
int32_t zeb_dft_step1234_fwd(void* in, void* out, dfti_descriptor* d, void* work);
int32_t zeb_dft_step1234_bwd(void* in, void* out, dfti_descriptor* d, void* work);

/* The four-step's team for one transform of n points on at most `threads`
 * threads at the current processor class: 1 where no team is faster than
 * the plan one thread runs.  The commit keeps that plan then; the drivers
 * ask the runtime for this many. */
int64_t zeb_dft_four_step_team(int64_t threads, int64_t n);

#ifdef __cplusplus
}
#endif

#endif
