// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The per-build complex plan step: after the thread set-up, every chain node
// gets its kernel pair (codelets for short lengths, whole-transform
// power-of-two kernels on the SSE builds, the serial two-factor transform for
// very long lengths, or kernels over a plan object), then the workspace and
// the compute entries are installed and the descriptor is committed.
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/algorithm_list.h"
#include "dft/engine/engine_plans.h"
#include "dft/complex1d/pow2_select.h"
#include "dft/complex1d/z1d.h"
#include "dft/fixed/c2c_codelets.h"
#include "dft/large/big2f.h"
#include "dft/ppow2/ppow2.h"
#include "dft/primitive/prim.h"
#include "dfti/candidate_slots.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

bool is_pow2(int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Whether the root runs the blocked team's drivers, which run its plan
// object.
bool blocked_team(const dfti_descriptor* r) {
  return r->plan.large_forward == ZEB_SFX(zeb_dft_z1d_blocked_team_fwd) && zeb_dft_commit_team(r) > 1;
}

// On the root this drops the large-transform drivers where the thread
// set-up has left one thread.
void copy_configuration(dfti_descriptor* q, const dfti_descriptor* r, int64_t index) {
  zeb_dft_copy_node_settings(q, r, index);
  if (!blocked_team(q)) zeb_dft_plan_large(&q->plan, nullptr, nullptr, nullptr);
}

// The kernels and the registration row that holds them.
void install(dfti_descriptor* q, const zeb_dft_algorithm& row, zeb_dft_kernel fwd, zeb_dft_kernel bwd) {
  zeb_dft_plan_node(&q->plan, &row, fwd, bwd);
}

void install_default(dfti_descriptor* q) {
  if (q->output_ordering == DFTI_ORDER_NATURAL)
    install(q, zeb_dft_z1d_row_plan_object, ZEB_SFX(zeb_dft_z1d_generic_fwd), ZEB_SFX(zeb_dft_z1d_generic_bwd));
  else
    install(q, zeb_dft_z1d_row_general_plan_object, ZEB_SFX(zeb_dft_z1d_generic_fwd_unordered),
            ZEB_SFX(zeb_dft_z1d_generic_bwd_unordered));
}

// A plan object whose whole transform is one unscaled codelet or kernel
// call: the node kernels make that call themselves, without the plan's
// dispatch per call.
void install_direct_call(dfti_descriptor* q) {
  if (q->output_ordering != DFTI_ORDER_NATURAL) return;
  zeb_dft_prim_codelet_call c[2];
  zeb_dft_prim_kernel_call k[2];
  if (ZEB_PRIM(zeb_dft_prim_cplx_codelet)(q->cplx_plan, 1, &c[0]) &&
      ZEB_PRIM(zeb_dft_prim_cplx_codelet)(q->cplx_plan, 0, &c[1]) && !c[0].scaled && !c[1].scaled) {
    for (int i = 0; i < 2; ++i) q->node_call[i] = {c[i].plain, nullptr, c[i].plan, nullptr, 0, c[i].batch};
    install(q, zeb_dft_z1d_row_codelet, ZEB_SFX(zeb_dft_z1d_codelet_fwd), ZEB_SFX(zeb_dft_z1d_codelet_bwd));
  } else if (ZEB_PRIM(zeb_dft_prim_cplx_kernel)(q->cplx_plan, 1, &k[0]) &&
             ZEB_PRIM(zeb_dft_prim_cplx_kernel)(q->cplx_plan, 0, &k[1])) {
    for (int i = 0; i < 2; ++i) q->node_call[i] = {nullptr, k[i].kernel, k[i].tables, k[i].bitrev, k[i].n, nullptr};
    install(q, zeb_dft_z1d_row_plan_kernel_call, ZEB_SFX(zeb_dft_z1d_kernel_fwd), ZEB_SFX(zeb_dft_z1d_kernel_bwd));
  }
}

int generic(dfti_descriptor* q, dfti_descriptor* r) {
  q->not_power_of_two = 1;
  install_default(q);
  const int st = ZEB_SFX(zeb_dft_z1d_generic_plan)(q, r);
  if (st == 0) install_direct_call(q);
  return st;
}

// Whole-transform power-of-two kernels of the SSE builds up to a limit that
// falls when several threads share the work.
int64_t pow2_limit(const dfti_descriptor* q, const dfti_descriptor* r) {
  const bool several = zeb_dft_commit_team(r) > 1 || r->user_threads > 1;
  if (!several) return 1024;
  if (q->placement == DFTI_NOT_INPLACE && r->normalised_rank >= 3) return q->node_index == 1 ? 64 : 32;
  return 128;
}

int plan_node(dfti_descriptor* q, dfti_descriptor* r, int64_t index) {
  copy_configuration(q, r, index);
  const int64_t n = q->length;
  if (r->complex_storage == DFTI_REAL_REAL_SPLIT) {
    // Split kernels compute in natural order whatever ordering was asked:
    // there is no split kernel for unordered output.
    q->not_power_of_two = 1;
    install(q, zeb_dft_z1d_row_split_plan_object, ZEB_SFX(zeb_dft_z1d_split_fwd), ZEB_SFX(zeb_dft_z1d_split_bwd));
    return ZEB_SFX(zeb_dft_z1d_split_plan)(q, r);
  }
  const bool unit = r->input_stride == 1 && r->output_stride == 1;
  if (r->output_ordering == DFTI_ORDER_NATURAL && r->normalised_rank == 1 && unit && q->log2_length >= 16 &&
      (n > (is_pow2(n) ? (int64_t{1} << 26) : (int64_t{1} << 24)) || r->two_factor_select == DFTI_TWO_FACTOR_PREFERRED)) {
    const int st = ZEB_SFX(zeb_dft_big2f_plan)(q, r);
    if (st == 0) {
      install(q, zeb_dft_big2f_row_two_factor, ZEB_SFX(zeb_dft_big2f_fwd), ZEB_SFX(zeb_dft_big2f_bwd));
      if (r->transform_count == 1) q->flags |= ZEB_DFT_FLAG_DIRECT_KERNEL;
      return 0;
    }
    if (st == 1) return 1;
  }
  if (!is_pow2(n)) {
    if constexpr (kComplex1d.engine_step) {
      const int st = zeb_dft_mr_engine_step(q, r);
      if (st != 0) return st;
    }
    q->not_power_of_two = 1;
    if (n >= 2 && n <= ZEB_C2C_LONGEST && r->output_ordering == DFTI_ORDER_NATURAL) {
      install(q, zeb_dft_c2c_row_codelet, ZEB_SFX(zeb_dft_c2c_codelet_table_fwd).entry[n - 2],
              ZEB_SFX(zeb_dft_c2c_codelet_table_bwd).entry[n - 2]);
      return ZEB_SFX(zeb_dft_z1d_generic_plan)(q, r);
    }
    return generic(q, r);
  }
  if constexpr (ZEB_HAS_POW2_WHOLE) {
    if (n >= 2 && n <= pow2_limit(q, r) && unit) {
      const int st = ZEB_MEMBER_OR_NULL(zeb_dft_z1d_pow2_fwd_select, POW2_WHOLE)(q);
      if (st != 0) return st;
      return ZEB_MEMBER_OR_NULL(zeb_dft_z1d_pow2_bwd_select, POW2_WHOLE)(q);
    }
  }
  return generic(q, r);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_plan_par)(dfti_descriptor* r) {
  using namespace ZEB_BUILD_NS;
  // The batch drivers walk at most seven dimensions and one batch entry, and
  // on split storage one dimension: a split multi-dimensional descriptor is
  // the split candidates' (reached here only when one of them failed, for
  // instance on an allocation), and committing it here would only defer the
  // refusal to every compute.
  if (r->normalised_rank > 7 || r->normalised_batch.count > 1) return 6;
  if (r->complex_storage == DFTI_REAL_REAL_SPLIT && r->normalised_rank > 1) return 6;
  // The chain carries the batch as configured; a descriptor whose batch was
  // set up in normalised form (a sub-descriptor of a composite candidate)
  // must compute that batch, not a single transform.
  const zeb_dft_dim_triple& batch = r->normalised_batch.entries[0];
  r->transform_count = batch.length;
  r->input_distance = batch.input_stride;
  r->output_distance = batch.output_stride;
  // A pair of parallel power-of-two drivers, when one fits, computes the
  // whole transform: the thread set-up then keeps the team.
  zeb_dft_pow2par_commit(r);
  int st = ZEB_SFX(zeb_dft_z1d_thread_setup)(r, r->dynamic_at_commit);
  if (st != 0) return st;
  if (r->transform_count > 1 || zeb_dft_commit_team(r) == 1 || blocked_team(r)) {
    int64_t index = 0;
    for (dfti_descriptor* q = r; q; q = q->next, ++index) {
      st = plan_node(q, r, index);
      if (st != 0) return st;
      zeb_dft_plan_node_done(r, q);
    }
  }
  // The blocked team's drivers take their members' work with each call, so
  // that concurrent calls on the descriptor share nothing they write.
  if (blocked_team(r)) r->plan.thread_work_size = 0;
  st = ZEB_MEMBER(zeb_dft_z1d_workspace_alloc, ZEB_Z1D_WORKSPACE_BUILDS)(r);
  if (st != 0) return st;
  const bool in_place = r->placement == DFTI_IN_PLACE_MODE;
  const bool split = r->forward_domain == DFTI_COMPLEX_DOMAIN && r->complex_storage == DFTI_REAL_REAL_SPLIT;
  zeb_dft_candidate_install(r, in_place ? ZEB_SFX(zeb_dft_z1d_compute_fwd_in) : ZEB_SFX(zeb_dft_z1d_compute_fwd_out),
                            in_place ? ZEB_SFX(zeb_dft_z1d_compute_bwd_in) : ZEB_SFX(zeb_dft_z1d_compute_bwd_out),
                            (split ? 2 : 1) * (in_place ? 1 : 2));
  return 0;
}
