// The real family's part of the plan describer: the generic real commit is
// the only real candidate, and the plan step plans one node, whose forward
// kernel is either the kernel over a real plan object or one of the SSE
// builds' direct power-of-two kernels.
#include "dft/complex1d/plan_describe.h"
#include "dft/real1d/d1d_describe.h"
#include "dft/real1d/real1d.h"

namespace {

const zeb_dft_d1d_plan_names* names_of(const dfti_descriptor* d) {
#define ZEB_PLAN_NAMES_ROW(b) &zeb_dft_d1d_plan_names_##b,
  static const zeb_dft_d1d_plan_names* const all[] = {ZEB_D1D_FOR_BUILDS(ZEB_PLAN_NAMES_ROW)};
#undef ZEB_PLAN_NAMES_ROW
  for (const zeb_dft_d1d_plan_names* names : all)
    if (names->methods == d->methods) return names;
  return nullptr;
}

const char* primitive_build(zeb_dft_prim_real_entry entry) {
  struct Row {
    zeb_dft_prim_real_entry entry;
    const char* name;
  };
#define ZEB_REAL_BUILD_ROW(b) {zeb_dft_prim_real_fwd_##b, #b},
  static const Row rows[] = {ZEB_PRIM_FOR_BUILDS(ZEB_REAL_BUILD_ROW)};
#undef ZEB_REAL_BUILD_ROW
  for (const Row& r : rows)
    if (r.entry == entry) return r.name;
  return "?";
}

}  // namespace

extern "C" void zeb_dft_d1d_describe_chain(const dfti_descriptor* d, zeb_dft_text* t) {
  const zeb_dft_d1d_plan_names* names = names_of(d);
  if (names == nullptr) {
    zeb_dft_text_add(t, "descriptor of no known build");
    return;
  }
  zeb_dft_text_add(t, "generic -> ");
  const zeb_dft_kernel f = d->real_node_forward;
  const long long n = static_cast<long long>(d->length);
  if (f == nullptr) {
    zeb_dft_text_add(t, "unplanned(%lld)", n);
  } else if (f == names->generic) {
    zeb_dft_prim_describe(d->real_plan, t);
    zeb_dft_text_add(t, " [%s]", primitive_build(names->primitive));
  } else {
    zeb_dft_text_add(t, "real kernel(%lld) [%s]", n, names->build);
  }
}
