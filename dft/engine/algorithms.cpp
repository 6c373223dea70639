// The kernel-object engine's registration table: its row comes from the
// family's algorithm list (algorithms.txt), its describe is here.
#include "dft/engine/engine_plans.h"
#include "dft/engine/mr_engine.h"
#include "dfti/plan_describe.h"

namespace {

// The largest chunk's plan shows the tree every chunk runs.
void batch_plans(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* q, zeb_dft_text* t) {
  const zeb_dft_mr_batch_plan_set* set = zeb_dft_mr_batch_plans_of(q);
  if (set == nullptr) return;
  int j = 0;
  while (j < 12 && set->forward[j + 1]) ++j;
  zeb_dft_text_add(t, " + engine batch plans ");
  zeb_dft_mr_plan_describe(set->forward[j], t);
}

}  // namespace

#include "dft/engine/algorithm_rows.h"
