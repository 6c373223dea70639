// The single-transform candidate's release: frees the plan and the record.
// Build-independent, as one instance serves several builds.
#include "dft/complex1d/candidates.h"
#include "dft/primitive/prim.h"
#include "service/service.h"

namespace {
// Frees the plan with the function its caller passes, then the record, and nulls candidate_state,
// so a second call finds nothing to free. A failure to free the plan does not keep the record
// alive; its status is converted and returned.
int32_t release(dfti_descriptor* d, int (*free_plan)(zeb_dft_prim_spec*)) {
  zeb_dft_z1d_plan_state* s = static_cast<zeb_dft_z1d_plan_state*>(d->candidate_state);
  int32_t status = 0;
  if (s) {
    if (s->plan) status = free_plan(s->plan);
    zeb_serv_free(s);
  }
  d->candidate_state = nullptr;
  return status == 0 ? 0 : zeb_dft_prim_status_to_dfti(status);
}
}  // namespace

extern "C" int32_t zeb_dft_z1d_plan_release_avx(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return release(d, zeb_dft_prim_cplx_free_avx);
}
// Uses the AVX free, matching ZEB_PRIM_SHARED, which gives _avx to every build class but 0.
extern "C" int32_t zeb_dft_z1d_plan_release_sse42(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return release(d, zeb_dft_prim_cplx_free_avx);
}
extern "C" int32_t zeb_dft_z1d_plan_release_sse2(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return release(d, zeb_dft_prim_cplx_free_sse2);
}
