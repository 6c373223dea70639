// The real family's part of the plan describer: the generic real commit is
// the only real candidate, and the plan step plans one node, either over a
// real plan object (kind 18) or, without one, through one of the SSE builds'
// direct power-of-two kernels.
#include "dft/complex1d/plan_describe.h"

extern "C" void zeb_dft_d1d_describe_chain(const dfti_descriptor* d, const zeb_dft_z1d_plan_names* names,
                                           zeb_dft_text* t) {
  zeb_dft_text_add(t, "generic -> ");
  const long long n = static_cast<long long>(d->length);
  if (d->real_node_forward == nullptr) {
    zeb_dft_text_add(t, "unplanned(%lld)", n);
  } else if (d->real_plan != nullptr) {
    zeb_dft_describe_plan_object(d->real_plan, names, t);
  } else {
    zeb_dft_text_add(t, "real kernel(%lld) [%s]", n, names->build);
  }
}
