// The two-factor family's registration table: its rows come from the
// family's algorithm list (algorithms.txt), their describe functions are
// here.
#include "dft/large/big2f.h"
#include "dft/large/four_step.h"
#include "dfti/plan_describe.h"

namespace {

// The drivers are one build-independent body over the passes of the class
// in force, which are the descriptor's build.
void four_step(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* q, zeb_dft_text* t) {
  const long long n = static_cast<long long>(q->length);
  if (q->hook_data == nullptr) {
    zeb_dft_text_add(t, "four-step(%lld) unplanned", n);
    return;
  }
  zeb_dft_text_add(t, "four-step(%lld = %lld x %lld) [%s]", n, static_cast<long long>(q->hook_data->n1),
                   static_cast<long long>(q->hook_data->n2), zeb_dft_descriptor_build(q));
}

}  // namespace

#include "dft/large/algorithm_rows.h"
