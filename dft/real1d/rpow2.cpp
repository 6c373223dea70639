// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The real power-of-two sub-object as the real plan object uses it: its
// creation (size query, block, temporary buffer, init) and the two
// transforms of lengths N = 2^k.  Small orders run one real codelet; larger
// ones the half-length complex record and the even-length split step.
#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/rcodelet_slots.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/split_bwd.h"
#include "dft/realkernels/rkern_params.h"
#include "dft/realkernels/real32.h"
#include "dft/realkernels/rpow2_obj.h"

using obj_t = zeb_dft_rkern_pow2_obj;

ZEB_BUILD_NS_BEGIN
namespace {

// Forward: the half-length transform into the output, (a, b) of element 0
// into (X_0, X_N/2), then the split step.  Backward: element 0 and the split
// step into the output, then the half-length transform in place.  The
// record scales by the sub-object's factor.
template <bool Fwd>
int transform(const double* in, double* out, const void* sub, void* work) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  if (!o) return ZEB_PRIM_NULL;
  if (o->kind != ZEB_KIND_RPOW2) return ZEB_PRIM_BAD_KIND;
  if (!in || !out) return ZEB_PRIM_NULL;
  const int32_t n = int32_t(1) << o->order;
  const double sc = o->scale;
  if (o->order == 5 && kRkern.codelet_to == 5) {
    if (Fwd)
      o->fwd_scaled ? ZEB_SFX(zeb_dft_rkern_real32_scaled_fwd)(in, out, sc, work)
                    : ZEB_SFX(zeb_dft_rkern_real32_fwd)(in, out, sub, work);
    else
      o->bwd_scaled ? ZEB_SFX(zeb_dft_rkern_real32_scaled_bwd)(in, out, sc, work)
                    : ZEB_SFX(zeb_dft_rkern_real32_bwd)(in, out, sub, work);
    return 0;
  }
  if (o->order <= kRkern.codelet_to) {
    if (Fwd)
      zeb_real_codelet_fwd(in, out, n, o->fwd_scaled, sc, sub, work);
    else
      zeb_real_codelet_bwd(in, out, n, o->bwd_scaled, sc, sub, work);
    return 0;
  }
  if (Fwd) {
    if (int s = ZEB_SFX(zeb_dft_prim_pow2_cplx_fwd)(in, out, o->half, work)) return s;
    const double a = out[0], b = out[1];
    out[0] = a + b;
    out[1] = a - b;
    ZEB_SFX(zeb_dft_rkern_post_fwd)(out, n / 2, 1, o->fwd_split);
    return 0;
  }
  return rdft_pow2_bwd_split(in[0], in[1], in, out, o, work);
}

}  // namespace

int rdft_pow2_bwd_split(double x0, double xh, const double* in, double* out, const void* sub, void* work) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  ZEB_SFX(zeb_dft_rkern_pre_bwd)(in, out, (int32_t(1) << o->order) / 2, -1, o->bwd_split);
  out[0] = x0 + xh;
  out[1] = x0 - xh;
  return ZEB_SFX(zeb_dft_prim_pow2_cplx_bwd)(out, out, o->half, work);
}

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_create)(void** out, int32_t order, int32_t scale_type,
                                                  int32_t user_value) {
  if (!out) return ZEB_PRIM_NULL;
  int32_t block_bytes = 0, temp_bytes = 0, work_bytes = 0;
  int s = ZEB_SFX(zeb_dft_rkern_pow2_size)(order, scale_type, user_value, &block_bytes, &temp_bytes, &work_bytes);
  if (s != 0) return s;
  void* block = ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(block_bytes);
  if (!block) return ZEB_PRIM_NO_MEMORY;
  void* temp = nullptr;
  if (temp_bytes > 0 && !(temp = ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(temp_bytes))) {
    ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(block);
    return ZEB_PRIM_NO_MEMORY;
  }
  obj_t* o = nullptr;
  s = ZEB_SFX(zeb_dft_rkern_pow2_init)(&o, order, scale_type, user_value, block, temp);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(temp);
  if (s != 0) {
    ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(block);
    return s;
  }
  // The allocator's blocks are 32-byte aligned: the header is the block.
  o->owns_block = 1;
  *out = o;
  return 0;
}

// The half-length transform as the one kernel call of its record, when it
// is one (an unscaled direction of an order the one-call kernel serves): 1
// and the call, else 0.  The node kernels of such a sub-object make that
// call themselves and the steps below around it.
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_kernel)(const void* sub, int32_t forward, zeb_dft_prim_kernel_call* call) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  if (!o || !call || o->kind != ZEB_KIND_RPOW2 || o->order <= kRkern.codelet_to || !o->half) return 0;
  if (forward ? o->fwd_scaled : o->bwd_scaled) return 0;
  return ZEB_SFX(zeb_dft_prim_pow2_kernel)(o->half, forward, call);
}

// The half-length transform as one unscaled complex codelet, when it is
// one (an unscaled direction of an order past the real codelets whose half
// length the complex codelets take): 1 and the call, else 0.  The node
// kernels of such a sub-object call it and the steps below around it.
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_codelet)(const void* sub, int32_t forward, zeb_dft_prim_codelet_call* call) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  if (!o || !call || o->kind != ZEB_KIND_RPOW2 || o->order <= kRkern.codelet_to || !o->half) return 0;
  if (forward ? o->fwd_scaled : o->bwd_scaled) return 0;
  return ZEB_SFX(zeb_dft_prim_pow2_codelet)(o->half, forward, call) && call->plain && !call->scaled;
}

// The whole forward transform of the half-spectrum layout with its split
// step on the half-length transform's split arrays, where this build has
// one and the order takes it (the half length is one kernel call, the order
// at most the build's lanes_to); else null.
extern "C" void (*ZEB_SFX(zeb_dft_rdft_pow2_lanes_fwd)(const void* sub))(const double*, double*, const void*,
                                                                       void*) {
  if (!ZEB_HAS_RKERN_LANES) return nullptr;
  zeb_dft_prim_kernel_call call;
  if (!ZEB_SFX(zeb_dft_rdft_pow2_kernel)(sub, 1, &call)) return nullptr;
  if (static_cast<const obj_t*>(sub)->order > kRkern.lanes_to) return nullptr;
  return ZEB_MEMBER_OR_NULL(zeb_dft_rkern_pow2_lanes_fwd, RKERN_LANES);
}

// After the half-length transform forward into out: the half-spectrum
// layout's X_0 and X_N/2 (imaginary parts zero) from element 0, then the
// split step.
extern "C" void ZEB_SFX(zeb_dft_rdft_pow2_halfspec_post)(double* out, const void* sub) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  const int32_t n = int32_t(1) << o->order;
  const double a = out[0], b = out[1];
  out[0] = a + b;
  out[1] = 0.0;
  out[n] = a - b;
  out[n + 1] = 0.0;
  ZEB_SFX(zeb_dft_rkern_post_fwd)(out, n / 2, 1, o->fwd_split);
}

// Before the half-length transform backward: the split step from a
// half-spectrum layout into out.  in may be out.
extern "C" void ZEB_SFX(zeb_dft_rdft_pow2_halfspec_pre)(const double* in, double* out, const void* sub) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  const int32_t n = int32_t(1) << o->order;
  const double x0 = in[0], xh = in[n];
  ZEB_SFX(zeb_dft_rkern_pre_bwd)(in, out, n / 2, -1, o->bwd_split);
  out[0] = x0 + xh;
  out[1] = x0 - xh;
}

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_fwd)(const double* in, double* out, const void* sub, void* work) {
  return transform<true>(in, out, sub, work);
}

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_bwd)(const double* in, double* out, const void* sub, void* work) {
  return transform<false>(in, out, sub, work);
}

ZEB_BUILD_NS_BEGIN
namespace {

// The phases of the team form: forward the half-length transform's team
// phases, then the split step's spans; backward the spans, then the half
// length in place.  0 where the split step or the half length has no team
// form at that placement.
int32_t team_phases(const obj_t* o, bool in_place, bool fwd, int64_t* units) {
  if (!o || o->kind != ZEB_KIND_RPOW2 || !o->half || o->order <= kRkern.codelet_to) return 0;
  const int64_t spans = ZEB_SFX(zeb_dft_rkern_split_spans)((int32_t(1) << o->order) / 2);
  if (spans == 0) return 0;
  const int32_t cplx = ZEB_SFX(zeb_dft_prim_pow2_cplx_team_phases)(o->half, fwd ? in_place : 1, fwd ? units : units + 1);
  if (cplx == 0 || cplx + 1 > ZEB_DFT_PRIM_TEAM_PHASES) return 0;
  units[fwd ? cplx : 0] = spans;
  return cplx + 1;
}

// Member t's part of the half-spectrum transform: each span and element 0
// computed as the one-thread transform computes them.
template <bool Fwd>
int team(const double* in, double* out, const void* sub, void* work, int64_t t, const zeb_serv_team_phase* phases) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  const int32_t count = team_phases(o, in == out, Fwd, units);
  if (count == 0) return ZEB_PRIM_BAD_KIND;
  if (!in || !out || !work) return ZEB_PRIM_NULL;
  const int32_t n = int32_t(1) << o->order, m = n / 2;
  const zeb_serv_team_phase* split = phases + (Fwd ? count - 1 : 0);
  const auto spans = [&](const auto& body) {
    if (t < split->team)
      for (int64_t unit; zeb_serv_team_phase_take(split, t, &unit); zeb_serv_team_phase_finish(split)) body(unit);
    zeb_serv_team_phase_await(split);
  };
  if (Fwd) {
    if (int s = ZEB_SFX(zeb_dft_prim_pow2_cplx_team_fwd)(in, out, o->half, work, t, phases)) return s;
    spans([&](int64_t unit) {
      if (unit == 0) {
        const double a = out[0], b = out[1];
        out[0] = a + b;
        out[1] = 0.0;
        out[n] = a - b;
        out[n + 1] = 0.0;
      }
      ZEB_SFX(zeb_dft_rkern_post_fwd_span)(out, m, o->fwd_split, unit);
    });
    return 0;
  }
  spans([&](int64_t unit) {
    if (unit != 0) return ZEB_SFX(zeb_dft_rkern_pre_bwd_span)(in, out, m, o->bwd_split, unit);
    // In place the span's first visit leaves elements 0 and N/2 as they were.
    const double x0 = in[0], xh = in[n];
    ZEB_SFX(zeb_dft_rkern_pre_bwd_span)(in, out, m, o->bwd_split, unit);
    out[0] = x0 + xh;
    out[1] = x0 - xh;
  });
  return ZEB_SFX(zeb_dft_prim_pow2_cplx_team_bwd)(out, out, o->half, work, t, phases + 1);
}

}  // namespace
ZEB_BUILD_NS_END

// Whether order k has the team form at this placement, before any plan
// exists: both directions' half lengths and the split step's spans.
extern "C" int32_t ZEB_SFX(zeb_dft_rdft_pow2_team_runs)(int32_t order, int32_t in_place) {
  if (order <= ZEB_BUILD_NS::kRkern.codelet_to || order > 30) return 0;
  if (ZEB_SFX(zeb_dft_rkern_split_spans)((int32_t(1) << order) / 2) == 0) return 0;
  return ZEB_SFX(zeb_dft_prim_pow2_cplx_team_runs)(order - 1, in_place) &&
         ZEB_SFX(zeb_dft_prim_pow2_cplx_team_runs)(order - 1, 1);
}
extern "C" int32_t ZEB_SFX(zeb_dft_rdft_pow2_team_phases)(const void* sub, int32_t in_place, int32_t forward,
                                                          int64_t* units) {
  return ZEB_BUILD_NS::team_phases(static_cast<const obj_t*>(sub), in_place != 0, forward != 0, units);
}
extern "C" int64_t ZEB_SFX(zeb_dft_rdft_pow2_team_work_bytes)(const void* sub, int64_t members) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  if (!o || o->kind != ZEB_KIND_RPOW2 || !o->half) return 0;
  return ZEB_SFX(zeb_dft_prim_pow2_cplx_team_work_bytes)(o->half, members);
}
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_halfspec_team_fwd)(const double* in, double* out, const void* sub, void* work,
                                                            int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::team<true>(in, out, sub, work, member, phases);
}
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_halfspec_team_bwd)(const double* in, double* out, const void* sub, void* work,
                                                            int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::team<false>(in, out, sub, work, member, phases);
}
