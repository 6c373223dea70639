// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Thread set-up of a complex commit: the commit's thread step with the
// build's limiters, which with the dynamic flag on lower the count for
// small work.
#include "dft/complex1d/z1d.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

int32_t no_bound(dfti_descriptor*) { return 0; }

}  // namespace
ZEB_BUILD_NS_END

// One dimension with a two-factor plan counts as two.
extern "C" int ZEB_SFX(zeb_dft_z1d_thread_estimate)(dfti_descriptor* d) {
  const int32_t rank = d->normalised_rank > 1 ? d->normalised_rank : d->hook_data ? 2 : 1;
  return zeb_dft_thread_estimate(zeb_dft_z1d_work_bytes(d), rank);
}

extern "C" const zeb_dft_thread_limiter ZEB_SFX(zeb_dft_z1d_thread_limiters)[6] = {
    ZEB_BUILD_NS::no_bound, ZEB_SFX(zeb_dft_z1d_thread_estimate), zeb_dft_z1d_cache_thread_limit,
    ZEB_BUILD_NS::no_bound, ZEB_BUILD_NS::no_bound, nullptr};

// One kernel call computes one dimension: a transform of several
// dimensions never takes the direct path.
extern "C" int ZEB_SFX(zeb_dft_z1d_thread_setup)(dfti_descriptor* d, int32_t dynamic) {
  if (zeb_dft_thread_slots_build(d) != 0) return ZEB_DFT_NO_MEMORY;
  return zeb_dft_commit_threads(d, dynamic, ZEB_SFX(zeb_dft_z1d_thread_limiters), d->normalised_rank == 1, 1);
}
