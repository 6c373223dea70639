// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// One power-of-two transform on a team that runs the blocked driver's team
// form, whose output is the one-thread plan's bit for bit: the commit step
// that installs its drivers where the primitive's plan of the length has
// that form, and the drivers, which deal the plan's phases to the team the
// commit planned and run it (on fewer threads where the library's other
// callers hold the processors, with the same values), each member then
// scaling a slice of the output by the node's scale.
#include "dft/complex1d/algorithm_list.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/z1d.h"
#include "dft/primitive/prim.h"
#include "service/memory_align.h"
#include "service/build/build.h"
#include "service/service.h"
#include "service/team_phase.h"
#include "service/team_service.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct Call {
  const void* in;
  void* out;
  const dfti_descriptor* d;
  void* work;
  const zeb_serv_team_phase* phases;
  double scale;
};

template <bool fwd>
int64_t member(int64_t t, int64_t nt, void* arg) {
  const Call* c = static_cast<const Call*>(arg);
  const int st = (fwd ? ZEB_PRIM(zeb_dft_prim_cplx_team_fwd) : ZEB_PRIM(zeb_dft_prim_cplx_team_bwd))(
      c->in, c->out, c->d->cplx_plan, c->work, t, c->phases);
  if (st != 0) return zeb_dft_prim_status_to_dfti(st);
  // Every phase is done when the team form returns.
  if (!(c->scale == 1.0)) {
    const int64_t n = c->d->length, lo = n * t / nt, count = n * (t + 1) / nt - lo, one = 1;
    if (count > 0) ZEB_SCALE(zeb_dft_scale_z_strided)(&count, &c->scale, static_cast<double*>(c->out) + 2 * lo, &one);
  }
  return 0;
}

template <bool fwd>
int run(void* in, void* out, dfti_descriptor* d) {
  const zeb_dft_prim_spec* plan = d->cplx_plan;
  const int64_t team = d->plan.team.count;
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  const int32_t count = ZEB_PRIM(zeb_dft_prim_cplx_team_phases)(plan, in == out ? 1 : 0, units);
  // The commit installs these drivers only where the form runs.
  if (count == 0) return 7;
  const int64_t work = zeb_serv_round_up<int64_t>(ZEB_PRIM(zeb_dft_prim_cplx_team_work_bytes)(plan, team), 64);
  char* buffers = static_cast<char*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(work + zeb_serv_team_phases_bytes(count, team)), 64));
  if (!buffers) return 1;  // not enough memory
  zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
  zeb_serv_team_phases_deal(phases, count, units, team, buffers + work);
  const Call c{in, out, d, buffers, phases, fwd ? d->plan.forward_scale : d->plan.backward_scale};
  const int st = static_cast<int>(zeb_serv_run_planned(team, member<fwd>, const_cast<Call*>(&c)));
  zeb_serv_thread_buffer_free(buffers);
  return st;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_blocked_team_commit)(dfti_descriptor* d) {
  const bool fits = d->forward_domain == DFTI_COMPLEX_DOMAIN && d->precision == DFTI_DOUBLE &&
                    d->complex_storage == DFTI_COMPLEX_COMPLEX && d->normalised_rank == 1 &&
                    d->transform_count == 1 && d->output_ordering == DFTI_ORDER_NATURAL && d->input_stride == 1 &&
                    d->output_stride == 1;
  if (!fits || !ZEB_PRIM(zeb_dft_prim_cplx_team_runs)(d->length, d->placement == DFTI_IN_PLACE_MODE ? 1 : 0))
    return ZEB_DFT_NOT_APPLICABLE;
  zeb_dft_plan_large(&d->plan, &zeb_dft_z1d_row_blocked_team, ZEB_SFX(zeb_dft_z1d_blocked_team_fwd),
                     ZEB_SFX(zeb_dft_z1d_blocked_team_bwd));
  return ZEB_DFT_SUCCESS;
}

extern "C" int ZEB_SFX(zeb_dft_z1d_blocked_team_fwd)(void* in, void* out, dfti_descriptor* d, void*) {
  return ZEB_BUILD_NS::run<true>(in, out, d);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_blocked_team_bwd)(void* in, void* out, dfti_descriptor* d, void*) {
  return ZEB_BUILD_NS::run<false>(in, out, d);
}
