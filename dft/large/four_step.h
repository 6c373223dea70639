/* The parallel four-step drivers of the two-factor split (four_step.cpp),
 * the same for every build, and their team.  The complex commit step
 * installs them in the large-transform slots through the per-build
 * zeb_dft_big2f_four_step_commit (four_step_commit.cpp), a dispatch row of
 * the family's list. */
#ifndef ZEB_DFT_LARGE_FOUR_STEP_H
#define ZEB_DFT_LARGE_FOUR_STEP_H

#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"

#ifdef __cplusplus
extern "C" {
#endif

int32_t zeb_dft_step1234_fwd(void* in, void* out, dfti_descriptor* d, void* work);
int32_t zeb_dft_step1234_bwd(void* in, void* out, dfti_descriptor* d, void* work);

#ifdef __cplusplus
}
#endif

#endif
