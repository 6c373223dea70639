// Map Z1D_PLAN_ENTRY, builds sse2 sse3 ssse3 sse42 avx.
// The compute entries of the single-transform candidate, in the builds its
// map names: through the plan, which applies the scale, or straight to the
// plan's one codelet or kernel call, with the work area on the caller's
// stack.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/primitive/prim.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The transform through the plan, which applies the scale.
template <bool Forward>
int plan(dfti_descriptor* d, void* in, void* out) {
  alignas(32) unsigned char work[ZEB_DFT_Z1D_STACK_WORK];
  const zeb_dft_z1d_plan_state* s = static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state);
  const int r = Forward ? ZEB_PRIM(zeb_dft_prim_cplx_fwd)(in, out, s->plan, work)
                        : ZEB_PRIM(zeb_dft_prim_cplx_bwd)(in, out, s->plan, work);
  return r == 0 ? 0 : zeb_dft_prim_status_to_dfti(r);
}

// A codelet-sized transform straight from the public entry: the plan's own
// checks were made at commit and the codelet reads no work area.
template <bool Forward>
int direct(dfti_descriptor* d, void* in, void* out) {
  const zeb_dft_z1d_plan_state* s = static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state);
  zeb_dft_prim_codelet_run(&s->direct[Forward ? 0 : 1], in, out, nullptr);
  return 0;
}

// The same for a transform that is one kernel call on the plan's tables.
template <bool Forward>
int kernel(dfti_descriptor* d, void* in, void* out) {
  alignas(32) unsigned char work[ZEB_DFT_Z1D_STACK_WORK];
  const zeb_dft_z1d_plan_state* s = static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state);
  const zeb_dft_prim_kernel_call& k = s->kernel[Forward ? 0 : 1];
  k.kernel(static_cast<const double*>(in), static_cast<double*>(out), k.n, k.tables, k.bitrev,
           k.work_bytes > 0 ? work : nullptr);
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

// The compute entries of each form: in place and out of place, each direction.
#define ZEB_Z1D_ENTRIES(form)                                                                            \
  extern "C" int ZEB_SFX(zeb_dft_z1d_##form##_compute_fwd)(dfti_descriptor * d, void* x, void*, void*, void*) { \
    return ZEB_BUILD_NS::form<true>(d, x, x);                                                          \
  }                                                                                                    \
  extern "C" int ZEB_SFX(zeb_dft_z1d_##form##_compute_bwd)(dfti_descriptor * d, void* x, void*, void*, void*) { \
    return ZEB_BUILD_NS::form<false>(d, x, x);                                                         \
  }                                                                                                    \
  extern "C" int ZEB_SFX(zeb_dft_z1d_##form##_compute_fwd_out)(dfti_descriptor * d, void* x, void* y, void*,  \
                                                                void*) {                               \
    return ZEB_BUILD_NS::form<true>(d, x, y);                                                          \
  }                                                                                                    \
  extern "C" int ZEB_SFX(zeb_dft_z1d_##form##_compute_bwd_out)(dfti_descriptor * d, void* x, void* y, void*,  \
                                                                void*) {                               \
    return ZEB_BUILD_NS::form<false>(d, x, y);                                                         \
  }
ZEB_Z1D_ENTRIES(plan)
ZEB_Z1D_ENTRIES(direct)
ZEB_Z1D_ENTRIES(kernel)
