// The kernel-object engine's registration table: the batch plans a chain
// node keeps beside its kernels (recorded as the node's candidate).
#include "dft/engine/engine_plans.h"
#include "dfti/plan_describe.h"

namespace {

void batch_plans(const zeb_dft_algorithm*, int32_t, const dfti_descriptor*, zeb_dft_text* t) {
  zeb_dft_text_add(t, " + engine batch plans");
}

const zeb_dft_algorithm kRows[] = {
    {.name = "engine batch plans", .slot = ZEB_DFT_SLOT_NODE_PLANS,
     ZEB_DFT_ROW_CANDIDATES(zeb_dft_mr_batch_plan_candidate, ZEB_BASELINE_EVERYWHERE), .describe = batch_plans},
};

}  // namespace

ZEB_DFT_FAMILY(engine, kRows)
