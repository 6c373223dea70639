// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The complex commit's step for one long transform on a team: the
// two-factor plan the parallel four-step runs and its drivers in the
// large-transform slots.  The commit has chosen the team; 0 when the drivers
// are installed, else the planner's refusal (102 cannot split, 1 out of
// memory), which leaves the slots empty for the ordinary plan step.
#include "dft/large/algorithm_list.h"
#include "dft/large/four_step.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_four_step_commit)(dfti_descriptor* d) {
  const int32_t status = ZEB_SFX(zeb_dft_big2f_plan)(d, d);
  if (status != 0) return status;
  zeb_dft_plan_large(&d->plan, &zeb_dft_big2f_row_four_step, zeb_dft_step1234_fwd, zeb_dft_step1234_bwd);
  return 0;
}
