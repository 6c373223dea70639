// The describe functions of the real layer's registration rows: its commit
// candidates, the generic real commit, and the real node kernels its plan
// step installs.  The rows, and each build's candidate list, come from the
// family's algorithm list (algorithms.txt).
#include "dft/complex1d/candidates.h"
#include "dft/primitive/prim_describe.h"
#include "dft/real1d/bluestein_real.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d_params.h"
#include "dfti/builds.h"
#include "dfti/plan_describe.h"

namespace {

void generic(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "generic -> ");
  if (d->plan.real_node_forward == nullptr)
    zeb_dft_text_add(t, "unplanned(%lld)", static_cast<long long>(d->length));
  else
    zeb_dft_describe_slot(d, ZEB_DFT_SLOT_REAL, d->plan.real_node_forward, t);
}

// The real plan object, through the node kernels over it (also when the node
// makes the plan's one kernel call, or calls its codelet, itself); the direct
// kernels of short powers of two hold none.
void real_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(d->real_plan, cls, t);
}

// The real plan object's team form: its plan, on the blocked team.
void real_team(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "blocked team -> ");
  real_plan(row, cls, d, t);
}

}  // namespace

// The rows, the table and the candidate lists, from the algorithm list.
#include "dft/real1d/algorithm_rows.h"
