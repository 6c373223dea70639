// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The real plan step: run by the generic real commit after it has released
// the old state and built the per-dimension chain.  It checks the in-place
// layout, fixes the threads, gives every node its kernels, its pack and
// unpack wrappers and either a real plan object or (SSE builds, unit strides,
// N = 2 to 64 a power of two) a direct kernel, then allocates the workspace
// and installs the compute entries.
#include <cstdint>

#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/z1d.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/algorithm_list.h"
#include "dft/real1d/rcodelets.h"
#include "dft/realmd/realmd.h"
#include "dfti/candidate_slots.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// b is twice a; a doubling that leaves 64 bits equals no 64-bit value.
bool twice(int64_t a, int64_t b) {
  int64_t t;
  return !__builtin_mul_overflow(a, int64_t{2}, &t) && t == b;
}

bool ratio_two(int64_t a, int64_t b) { return twice(a, b) || twice(b, a); }

// In place with complex values, input and output offsets and the strides of
// every dimension after the first must differ by a factor 2 one way or the
// other (real values take half the room of complex ones).
bool in_place_layout_ok(const dfti_descriptor* d) {
  if (d->placement != DFTI_IN_PLACE_MODE || d->conjugate_even_storage != DFTI_COMPLEX_COMPLEX) return true;
  if (!ratio_two(d->input_offset, d->output_offset)) return false;
  for (int32_t i = 1; i < d->dims.count; ++i)
    if (!ratio_two(d->dims.entries[i].input_stride, d->dims.entries[i].output_stride)) return false;
  return true;
}

// The pack and unpack wrappers of the descriptor's conjugate-even layout;
// false for a layout that has none.
bool install_wrappers(dfti_descriptor* node, const dfti_descriptor* d) {
  zeb_dft_real_wrapper pack, unpack;
  int32_t f = d->packing_format;
  if (d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX || f == DFTI_PACKING_HALF_SPECTRUM) {
    pack = ZEB_REAL_PRIM(zeb_dft_d1d_halfspec_fwd);
    unpack = ZEB_REAL_PRIM(zeb_dft_d1d_halfspec_bwd);
  } else if (f == DFTI_PACKING_REAL_PAIRS) {
    pack = ZEB_REAL_PRIM(zeb_dft_d1d_realpairs_fwd);
    unpack = ZEB_REAL_PRIM(zeb_dft_d1d_realpairs_bwd);
  } else if (f == DFTI_PACKING_NYQUIST_SECOND) {
    pack = ZEB_REAL_PRIM(zeb_dft_prim_real_fwd);
    unpack = ZEB_REAL_PRIM(zeb_dft_prim_real_bwd);
  } else {
    return false;
  }
  node->real_pack = pack;
  node->real_unpack = unpack;
  return true;
}

// A one-dimensional power-of-two node in the half-spectrum layout whose
// half-length transform is one complex codelet both ways: the node kernels
// call it and make the split step themselves, without the plan object's
// dispatch per call.
void install_codelet_half(dfti_descriptor* node, const void* sub) {
  zeb_dft_prim_codelet_call c[2];
  if (!ZEB_REAL_PRIM(zeb_dft_rdft_pow2_codelet)(sub, 1, &c[0]) || !ZEB_REAL_PRIM(zeb_dft_rdft_pow2_codelet)(sub, 0, &c[1]))
    return;
  for (int i = 0; i < 2; ++i) node->node_call[i] = {c[i].plain, nullptr, c[i].plan, nullptr, 0, nullptr};
  zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_plan_codelet_half, ZEB_SFX(zeb_dft_d1d_rpow2_codelet_fwd),
                         ZEB_SFX(zeb_dft_d1d_rpow2_codelet_bwd));
}

// The same for a half-length transform that is one kernel call both ways.
void install_direct_call(dfti_descriptor* node, const dfti_descriptor* d) {
  if (d->normalised_rank != 1 || node->real_pack != ZEB_REAL_PRIM(zeb_dft_d1d_halfspec_fwd)) return;
  if (!node->real_plan || !node->real_plan->is_pow2) return;
  zeb_dft_prim_kernel_call k[2];
  const void* sub = node->real_plan->pow2_sub;
  if (!ZEB_REAL_PRIM(zeb_dft_rdft_pow2_kernel)(sub, 1, &k[0]) || !ZEB_REAL_PRIM(zeb_dft_rdft_pow2_kernel)(sub, 0, &k[1]))
    return install_codelet_half(node, sub);
  // The forward call's codelet slot holds the whole transform with its
  // split step on split arrays, where the build has one for this order.
  for (int i = 0; i < 2; ++i) node->node_call[i] = {nullptr, k[i].kernel, k[i].tables, k[i].bitrev, k[i].n, nullptr};
  node->node_call[0].codelet = ZEB_REAL_PRIM(zeb_dft_rdft_pow2_lanes_fwd)(sub);
  zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_plan_kernel_call, ZEB_SFX(zeb_dft_d1d_rpow2_fwd),
                         ZEB_SFX(zeb_dft_d1d_rpow2_bwd));
}

// A one-dimensional node of at most 16 points in the half-spectrum layout:
// its node kernels call the real codelet of its length on that layout
// themselves.  The plan object's checks and dispatch would find the same
// codelet every call, and its move between the codelets' packed order and
// this layout would reload values just stored.
void install_codelet_call(dfti_descriptor* node, const dfti_descriptor* d) {
  const zeb_dft_prim_spec* p = node->real_plan;
  if (d->normalised_rank != 1 || node->real_pack != ZEB_REAL_PRIM(zeb_dft_d1d_halfspec_fwd)) return;
  if (!p || p->length > 16 || p->fwd_scaled || p->bwd_scaled) return;
  const zeb_dft_rdft_halfspec_table& t = ZEB_REAL_PRIM(zeb_dft_rdft_halfspec_table);
  node->node_call[0] = {t.fwd[p->length - 1], nullptr, nullptr, nullptr, 0, t.fwd_batch[p->length - 1]};
  node->node_call[1] = {t.bwd[p->length - 1], nullptr, nullptr, nullptr, 0, t.bwd_batch[p->length - 1]};
  zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_codelet_call, ZEB_SFX(zeb_dft_d1d_rcodelet_fwd),
                         ZEB_SFX(zeb_dft_d1d_rcodelet_bwd));
}

// The plan object's team form on the node, where its plan has the form in
// both directions at the descriptor's placement.
bool install_team(dfti_descriptor* node, const dfti_descriptor* d) {
  const zeb_dft_prim_spec* p = node->real_plan;
  if (!p || !p->is_pow2) return false;
  const int32_t in_place = d->placement == DFTI_IN_PLACE_MODE ? 1 : 0;
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  if (!ZEB_REAL_PRIM(zeb_dft_rdft_pow2_team_phases)(p->pow2_sub, in_place, 1, units) ||
      !ZEB_REAL_PRIM(zeb_dft_rdft_pow2_team_phases)(p->pow2_sub, in_place, 0, units))
    return false;
  zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_plan_team, ZEB_SFX(zeb_dft_d1d_rpow2_team_fwd),
                         ZEB_SFX(zeb_dft_d1d_rpow2_team_bwd));
  return true;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_generic_plan)(dfti_descriptor* node, dfti_descriptor* d, int32_t) {
  const int64_t n = node->length;
  if (n > zeb_dft_d1d_generic_longest(n)) return ZEB_DFT_DIMENSION_TOO_LARGE;
  int s = ZEB_REAL_PRIM(zeb_dft_prim_real_create)(&node->real_plan, (int32_t)n, ZEB_SCALE_NONE, 0);
  int32_t bytes = 0;
  if (s == 0) s = ZEB_REAL_SHARED(zeb_dft_prim_real_work_size)(node->real_plan, &bytes);
  if (s != 0) {
    // The release frees the whole chain, this node and those behind it.
    d->release(d);
    return zeb_dft_prim_status_to_dfti(s);
  }
  node->plan.work_size = bytes;
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_commit)(dfti_descriptor* d) {
  if (!in_place_layout_ok(d)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (int32_t s = ZEB_SFX(zeb_dft_d1d_thread_setup)(d, d->dynamic_at_commit)) return s;
  // The thread step leaves a single transform more than one thread only for
  // the team form its planned team runs.
  const bool team_form = d->transform_count == 1 && zeb_dft_commit_team(d) >= 2;
  bool on_team = false;
  dfti_descriptor* node = d;
  for (int32_t i = 0; i < (d->normalised_rank > 1 ? d->normalised_rank : 1) && node; ++i, node = node->next) {
    zeb_dft_copy_node_settings(node, d, i);
    zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_plan_object, ZEB_SFX(zeb_dft_d1d_generic_fwd),
                           ZEB_SFX(zeb_dft_d1d_generic_bwd));
    if (!install_wrappers(node, d)) {
      d->release(d);
      return ZEB_DFT_NOT_IMPLEMENTED;
    }
    const int64_t n = node->length;
    if (ZEB_HAS_REAL_DIRECT_POW2 && (n & (n - 1)) == 0 && n >= 2 && n <= 64 && d->input_stride == 1 &&
        d->output_stride == 1) {
      node->not_power_of_two = 0;
      ZEB_MEMBER_OR_NULL(zeb_dft_d1d_pow2_fwd_select, REAL_DIRECT_POW2)(node);
      ZEB_MEMBER_OR_NULL(zeb_dft_d1d_pow2_bwd_select, REAL_DIRECT_POW2)(node);
    } else {
      node->not_power_of_two = 1;
      if (int32_t s = ZEB_SFX(zeb_dft_d1d_generic_plan)(node, d, i)) return s;
      install_direct_call(node, d);
      install_codelet_call(node, d);
      on_team = team_form && install_team(node, d);
    }
    if (i > 0)
      if (int32_t s = ZEB_SFX(zeb_dft_d1d_inner_plan)(node, d)) return s;
    zeb_dft_plan_node_done(d, node);
  }
  if (on_team) {
    // The plan holds the team; its kernels take their buffers with each call
    // and no workspace, so that callers may share the descriptor.
    if (d->placement == DFTI_IN_PLACE_MODE)
      zeb_dft_candidate_install(d, ZEB_SFX(zeb_dft_d1d_team_compute_fwd_in), ZEB_SFX(zeb_dft_d1d_team_compute_bwd_in), 1);
    else
      zeb_dft_candidate_install(d, ZEB_SFX(zeb_dft_d1d_team_compute_fwd_out), ZEB_SFX(zeb_dft_d1d_team_compute_bwd_out),
                                2);
    return 0;
  }
  // A node that could not take the team form runs the one-thread plan.
  if (team_form) zeb_dft_commit_team_bound(d, 1);
  if (int32_t s = ZEB_MEMBER(zeb_dft_z1d_workspace_alloc, ZEB_Z1D_WORKSPACE_BUILDS)(d)) return s;
  if (d->placement == DFTI_IN_PLACE_MODE) {
    zeb_dft_candidate_install(d, ZEB_SFX(zeb_dft_d1d_compute_fwd_in), ZEB_SFX(zeb_dft_d1d_compute_bwd_in), 1);
  } else {
    // A node that calls a real codelet itself has entries that can too.
    const bool codelet = d->plan.real_node_forward == ZEB_SFX(zeb_dft_d1d_rcodelet_fwd);
    zeb_dft_candidate_install(d,
                              codelet ? ZEB_SFX(zeb_dft_d1d_compute_fwd_codelet) : ZEB_SFX(zeb_dft_d1d_compute_fwd_out),
                              codelet ? ZEB_SFX(zeb_dft_d1d_compute_bwd_codelet) : ZEB_SFX(zeb_dft_d1d_compute_bwd_out),
                              2);
  }
  return 0;
}
