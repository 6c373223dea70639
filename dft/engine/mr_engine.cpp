// The kernel-object engine is not built yet: it plans no case, so the
// SSE4.2 plan step goes on without cached batch plans.
#include "dft/engine/mr_engine.h"

extern "C" int32_t zeb_dft_mr_get_work_size(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t*) { return 7; }

extern "C" int32_t zeb_dft_mr_plan_create_fwd(zeb_dft_mr_plan** plan, int64_t, int64_t, int64_t, int64_t, int64_t) {
  return plan ? 7 : 3;
}

extern "C" int32_t zeb_dft_mr_plan_create_bwd(zeb_dft_mr_plan** plan, int64_t, int64_t, int64_t, int64_t, int64_t) {
  return plan ? 7 : 3;
}

// No plan is ever made, so there is never one to free.
extern "C" int32_t zeb_dft_mr_plan_destroy(zeb_dft_mr_plan* plan) { return 3; }

extern "C" int32_t zeb_dft_mr_execute_part(void* data, const int64_t* part, const zeb_dft_mr_plan* plan) {
  if (!data || !part || !plan) return 3;
  if (!plan->methods || !plan->methods->execute_part) return 7;
  return plan->methods->execute_part(plan, data, part);
}
