// Names the commit loop of every build's method slots 0 (commit) and 1
// (refresh) for the method sources: the loop is the descriptor core's commit
// pipeline, which dfti/descriptor.h declares.
#ifndef ZEB_DFT_COMPLEX1D_COMMIT_LOOP_CORE_H
#define ZEB_DFT_COMPLEX1D_COMMIT_LOOP_CORE_H

#include "dfti/descriptor.h"

#endif
