// The two-factor split is not built yet: the planner answers that the length
// cannot be split, so every caller plans the node by its other rules, and the
// transforms, never installed, answer an internal error.
#include "dft/large/big2f.h"

#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_plan)(dfti_descriptor* node, dfti_descriptor* root) {
  (void)node;
  (void)root;
  return ZEB_DFT_TWO_FACTOR_IMPOSSIBLE;
}

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_fwd)(void* in, void* out, dfti_descriptor* node, void* work) { return 7; }

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_bwd)(void* in, void* out, dfti_descriptor* node, void* work) { return 7; }
