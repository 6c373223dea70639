// The commit loop shared by every build's method slots 0 (commit) and 1
// (refresh).
#ifndef ZEB_DFT_COMPLEX1D_COMMIT_LOOP_CORE_H
#define ZEB_DFT_COMPLEX1D_COMMIT_LOOP_CORE_H

#include "dfti/descriptor.h"

extern "C" {
// Normalises the dimension and batch records, then refreshes.
int32_t zeb_dft_commit_loop(dfti_descriptor* d);
// Derives the planning fields and the thread count from the normalised
// records as they stand and asks the candidates in order.
int32_t zeb_dft_commit_refresh(dfti_descriptor* d);
}

#endif
