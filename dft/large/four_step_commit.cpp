// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The complex commit's step for one long transform on several library
// threads: the four-step's team, the two-factor plan it runs and its
// drivers in the large-transform slots.  Where no team is faster than the
// plan one thread runs, the descriptor keeps one thread.
#include "dft/large/four_step.h"
#include "service/build/build.h"
#include "service/team_service.h"

extern "C" void ZEB_SFX(zeb_dft_big2f_four_step_commit)(dfti_descriptor* d) {
  const int64_t team =
      zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, d->length, d->placement == DFTI_IN_PLACE_MODE, d->thread_count);
  if (team < 2) {
    d->thread_count = 1;
    return;
  }
  // Any refusal (102 cannot split, 1 out of memory) leaves the slots empty
  // and the ordinary plan step goes on.
  if (ZEB_SFX(zeb_dft_big2f_plan)(d, d) != 0) return;
  d->thread_count = static_cast<int32_t>(team);
  d->large_forward = zeb_dft_step1234_fwd;
  d->large_backward = zeb_dft_step1234_bwd;
}
