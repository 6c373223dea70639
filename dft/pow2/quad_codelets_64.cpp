// Map POW2_N64, builds avx.
// The 64-point codelets, their batch loops and the compute entries over
// them, in the builds their map names (quad_codelet.h).
#include "dft/pow2/quad_codelet.h"

using namespace ZEB_BUILD_NS;

ZEB_QUAD_CODELETS(64, fwd, true)
ZEB_QUAD_CODELETS(64, bwd, false)
ZEB_QUAD_BATCH(64, fwd, true)
ZEB_QUAD_BATCH(64, bwd, false)
// The compute entries of a one-transform descriptor, so that the public call
// reaches the codelet with no step between: at 64 points a call through the
// plan's codelet record is a visible share of the transform.
#define ZEB_N64_ENTRIES(dir, fwd)                                                                     \
  extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_n64_entry_##dir##_in)(dfti_descriptor*, void* x, void*, void*,     \
                                                                 void*) {                             \
    codelet<64, fwd, false>(pairs_io{static_cast<const double*>(x), static_cast<double*>(x)}, 1.0);   \
    return 0;                                                                                         \
  }                                                                                                   \
  extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_n64_entry_##dir##_out)(dfti_descriptor*, void* x, void* y, void*,  \
                                                                  void*) {                            \
    codelet<64, fwd, false>(pairs_io{static_cast<const double*>(x), static_cast<double*>(y)}, 1.0);   \
    return 0;                                                                                         \
  }
ZEB_N64_ENTRIES(fwd, true)
ZEB_N64_ENTRIES(bwd, false)
