// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// One real power of two on a team that runs the real plan object's team
// form, whose output is the one-thread plan's bit for bit: the team the
// commit plans for it, and the node kernels and compute entries, which deal
// the plan's phases to that team and run it (on fewer threads where the
// library's other callers hold the processors, with the same values), each
// member then scaling a slice of the output by the node's scale.
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/real1d.h"
#include "service/memory_align.h"
#include "service/build/build.h"
#include "service/service.h"
#include "service/team_phase.h"
#include "service/team_service.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct Call {
  const double* in;
  double* out;
  const void* sub;
  void* work;
  const zeb_serv_team_phase* phases;
  double scale;
  int64_t scaled;  // the values the scale multiplies
};

template <bool fwd>
int64_t member(int64_t t, int64_t nt, void* arg) {
  const Call* c = static_cast<const Call*>(arg);
  const int st = (fwd ? ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_team_fwd)
                      : ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_team_bwd))(c->in, c->out, c->sub, c->work, t,
                                                                             c->phases);
  if (st != 0) return zeb_dft_prim_status_to_dfti(st);
  // Every phase is done when the team form returns.
  if (!(c->scale == 1.0))
    for (int64_t j = c->scaled * t / nt, end = c->scaled * (t + 1) / nt; j < end; ++j) c->out[j] *= c->scale;
  return 0;
}

template <bool fwd>
int32_t run(void* in, void* out, const dfti_descriptor* d) {
  const void* sub = d->real_plan->pow2_sub;
  const int64_t team = d->plan.team.count;
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  const int32_t count = ZEB_REAL_PRIM(zeb_dft_rdft_pow2_team_phases)(sub, in == out ? 1 : 0, fwd ? 1 : 0, units);
  // The commit installs these kernels only where the form runs.
  if (count == 0) return 7;
  const int64_t work = zeb_serv_round_up<int64_t>(ZEB_REAL_PRIM(zeb_dft_rdft_pow2_team_work_bytes)(sub, team), 64);
  char* buffers = static_cast<char*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(work + zeb_serv_team_phases_bytes(count, team)), 64));
  if (!buffers) return 1;  // not enough memory
  zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
  zeb_serv_team_phases_deal(phases, count, units, team, buffers + work);
  // Forward the imaginary part of X(N/2), an exact zero, is left as it is.
  const Call c{static_cast<const double*>(in), static_cast<double*>(out), sub, buffers, phases,
               fwd ? d->plan.forward_scale : d->plan.backward_scale, fwd ? d->length + 1 : d->length};
  const int32_t st = static_cast<int32_t>(zeb_serv_run_planned(team, member<fwd>, const_cast<Call*>(&c)));
  zeb_serv_thread_buffer_free(buffers);
  return st;
}

}  // namespace
ZEB_BUILD_NS_END

// The team of one real power of two in complex values at unit strides, as
// the team service plans the blocked team of its half length, where the
// plan object's team form runs at the placement and that team is no
// smaller than the parallel real candidate's; else 1.
extern "C" int64_t ZEB_SFX(zeb_dft_d1d_blocked_team_size)(const dfti_descriptor* d) {
  if (d->forward_domain != DFTI_REAL || d->precision != DFTI_DOUBLE || d->user_threads != 1 ||
      d->conjugate_even_storage != DFTI_COMPLEX_COMPLEX || d->normalised_dims.count != 1 ||
      d->transform_count != 1 || zeb_dft_commit_team(d) < 2)
    return 1;
  const zeb_dft_dim_triple& e = d->normalised_dims.entries[0];
  const int64_t n = e.length;
  if (e.input_stride != 1 || e.output_stride != 1 || d->input_offset != 0 || d->output_offset != 0) return 1;
  if (n < 4 || n > zeb_dft_d1d_generic_longest(n) || (n & (n - 1)) != 0) return 1;
  int32_t order = 0;
  while ((int64_t{1} << order) < n) ++order;
  const int32_t in_place = d->placement == DFTI_IN_PLACE_MODE ? 1 : 0;
  if (!ZEB_REAL_PRIM(zeb_dft_rdft_pow2_team_runs)(order, in_place)) return 1;
  const int64_t team = zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n / 2, in_place, zeb_dft_commit_team(d));
  const int64_t parallel_real = zeb_serv_team_for(ZEB_SERV_TEAM_LARGE_REAL, n, in_place, zeb_dft_commit_team(d));
  return team >= 2 && team >= parallel_real ? team : 1;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_team_fwd)(void* in, void* out, dfti_descriptor* node, void*) {
  return ZEB_BUILD_NS::run<true>(in, out, node);
}
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_team_bwd)(void* in, void* out, dfti_descriptor* node, void*) {
  return ZEB_BUILD_NS::run<false>(in, out, node);
}
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_team_compute_fwd_out)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return ZEB_SFX(zeb_dft_d1d_rpow2_team_fwd)(in, out, d, nullptr);
}
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_team_compute_bwd_out)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return ZEB_SFX(zeb_dft_d1d_rpow2_team_bwd)(in, out, d, nullptr);
}
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_team_compute_fwd_in)(dfti_descriptor* d, void* data, void*, void*, void*) {
  return ZEB_SFX(zeb_dft_d1d_rpow2_team_fwd)(data, data, d, nullptr);
}
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_team_compute_bwd_in)(dfti_descriptor* d, void* data, void*, void*, void*) {
  return ZEB_SFX(zeb_dft_d1d_rpow2_team_bwd)(data, data, d, nullptr);
}
