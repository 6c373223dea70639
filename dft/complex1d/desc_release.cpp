// Map DESC_RELEASE, builds sse2 ssse3 avx.
// The release of a committed plan, in the builds its map names.
#include "dft/complex1d/constructor_core.h"
#include "dft/primitive/prim.h"
#include "dft/primitive/prim_params.h"
#include "dfti/builds.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {
// Plan objects go back through the primitive's shared instance serving this build.
const zeb_dft_plan_freers kFreers = {ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free), ZEB_PRIM_SHARED(zeb_dft_prim_split_free),
                                     ZEB_PRIM_SHARED(zeb_dft_prim_real_free), ZEB_PRIM_SHARED(zeb_dft_prim_free_kamc)};
}  // namespace
ZEB_BUILD_NS_END

extern "C" void ZEB_SFX(zeb_dft_release_committed)(dfti_descriptor* d) {
  zeb_dft_release_committed_body(d, &ZEB_BUILD_NS::kFreers);
}
