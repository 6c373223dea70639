// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Threads of a real descriptor at commit: the commit's thread step with the
// build's limiter list, which with dynamic adjustment on lowers the count for
// small work, and the layouts one node kernel call computes.  The flag bits
// chosen there pick the compute entries' road.
#include <cstdint>

#include "dft/complex1d/z1d.h"
#include "dft/real1d/d1d.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Bytes of real data one compute call touches (wrapping like the unsigned
// arithmetic it models).
uint64_t bytes_touched(const dfti_descriptor* d) {
  uint64_t b = (uint64_t)d->input_product * (uint64_t)d->transform_count;
  if (d->placement == DFTI_NOT_INPLACE) b *= 2;
  return b * 8;
}

int32_t noop_limit(dfti_descriptor*) { return (int32_t)zeb_dft_noop(); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_thread_estimate)(dfti_descriptor* d) {
  return zeb_dft_thread_estimate(bytes_touched(d), d->normalised_rank > 1 ? d->normalised_rank : 1);
}

extern "C" const zeb_dft_thread_limiter ZEB_SFX(zeb_dft_d1d_thread_limiters)[6] = {
    noop_limit, ZEB_SFX(zeb_dft_d1d_thread_estimate), zeb_dft_d1d_cache_thread_limit, noop_limit, noop_limit,
    nullptr};

// The node kernel works in place only on one start: in place with complex
// values, the real and complex rows start together in both directions only
// when both offsets are 0.  A transform of more dimensions is never one
// kernel call.  No real transform has large-transform drivers; a single
// real power of two whose plan object's team form pays keeps the team the
// team service plans for it.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_thread_setup)(dfti_descriptor* d, int32_t dynamic) {
  const bool shifted = d->placement == DFTI_IN_PLACE_MODE && d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX &&
                       (d->input_offset != 0 || d->output_offset != 0);
  if (zeb_dft_thread_slots_build(d) != 0) return ZEB_DFT_NO_MEMORY;
  return zeb_dft_commit_threads(d, dynamic, ZEB_SFX(zeb_dft_d1d_thread_limiters), d->normalised_rank <= 1 && !shifted,
                                ZEB_SFX(zeb_dft_d1d_blocked_team_size)(d));
}
