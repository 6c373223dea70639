// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Thread set-up of a complex commit: one thread for a single transform
// without a large-transform driver, one per call (with the user-thread slot
// table) when several caller threads share the descriptor, and with the
// dynamic flag on a count lowered by the build's limiters.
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

extern "C" int ZEB_SFX(zeb_dft_z1d_thread_setup)(dfti_descriptor* d, int32_t dynamic) {
  if (d->transform_count == 1 && !d->plan.large_forward) zeb_dft_commit_team_bound(d, 1);
  const int32_t u = d->user_threads;
  if (zeb_dft_thread_slots_build(d) != 0) return 1;
  if (dynamic != 0) {
    for (const zeb_dft_thread_limiter* l = ZEB_SFX(zeb_dft_z1d_thread_limiters); *l; ++l) {
      zeb_dft_commit_team_bound(d, (*l)(d));
      if (zeb_dft_commit_team(d) == 1) break;
    }
  }
  // One kernel call computes one dimension: a transform of several
  // dimensions never takes the direct path.
  const bool b0 = d->input_stride == 1 && d->output_stride == 1 && d->transform_count == 1 && zeb_dft_commit_team(d) == 1 &&
                  d->normalised_rank == 1;
  uint8_t f = d->flags & static_cast<uint8_t>(~(ZEB_DFT_FLAG_SINGLE_UNIT | 2u | ZEB_DFT_FLAG_DIRECT_KERNEL));
  if (b0) f |= ZEB_DFT_FLAG_SINGLE_UNIT;
  if (b0 && u == 1) f |= ZEB_DFT_FLAG_DIRECT_KERNEL;
  d->flags = f;
  return 0;
}
