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

#ifdef __cplusplus
}
#endif

#endif
