// The complex family's registration table: its commit candidates, the
// generic complex commit, and the node kernels its plan step installs; each
// build's candidate list is read from these rows.  A new candidate or node
// kernel is a row here; its describe prints what it owns, read from the
// descriptor's state.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/pow2_select.h"
#include "dft/complex1d/rows.h"
#include "dft/complex1d/split_compose.h"
#include "dft/complex1d/z1d.h"
#include "dft/fixed/fixed_params.h"
#include "dft/fixed/fixed_size.h"
#include "dft/primitive/prim_describe.h"
#include "dfti/builds.h"
#include "dfti/plan_describe.h"

namespace {

void sub(const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "{");
  zeb_dft_describe_descriptor(d, t);
  zeb_dft_text_add(t, "}");
}

void single(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "single -> ");
  zeb_dft_prim_describe_for_class(static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state)->plan, cls, t);
}

void split_batch(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* d, zeb_dft_text* t) {
  const auto* s = static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state);
  zeb_dft_text_add(t, "split-batch -> ");
  zeb_dft_prim_describe_for_class(s->plan, cls, t);
  if (s->one_on_team) zeb_dft_text_add(t, ", team %lld", static_cast<long long>(s->task_count));
}

void split_subdesc(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d, zeb_dft_text* t) {
  const auto* s = static_cast<const zeb_dft_z_split_batch_subdesc_state*>(d->candidate_state);
  zeb_dft_text_add(t, "split-subdesc over %lld -> ", static_cast<long long>(s->outer_count));
  sub(s->subdescriptor, t);
}

void split_multidim(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d, zeb_dft_text* t) {
  const auto* s = static_cast<const zeb_dft_z_split_multidim_state*>(d->candidate_state);
  zeb_dft_text_add(t, "split-multidim -> ");
  for (int32_t i = 0; i < d->normalised_rank && i < s->dimension_count; ++i) {
    if (i > 0) zeb_dft_text_add(t, " x ");
    sub(s->subdescriptors[i], t);
  }
}

void fixed96(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor*, zeb_dft_text* t) {
  zeb_dft_text_add(t, "fixed(96) 8 x 12, pairs 3 x 32 [%s]", row->build[cls]);
}

void fixed168(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor*, zeb_dft_text* t) {
  zeb_dft_text_add(t, "fixed(168) 12 x 14 [%s]", row->build[cls]);
}

void generic(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "generic -> ");
  zeb_dft_describe_chain(d, t);
}

// Node kernels over the node's plan objects: the interleaved one (also when
// the node makes the plan's one kernel call itself), the general one for
// unordered output, and the split one.
void interleaved_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(q->cplx_plan, cls, t);
}
void general_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(reinterpret_cast<const zeb_dft_prim_spec*>(q->general_plan), cls, t);
}
void split_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(q->split_plan, cls, t);
}

#define ZEB_OWN ZEB_BUILD_SUFFIXES

}  // namespace

// The candidates first, in the order of the build's candidate list (made
// from these rows below), then the node kernels.
ZEB_DFT_ROW(zeb_dft_z1d_row_fixed96) = {.name = "fixed(96)", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_n96_candidate, ZEB_FIXED_BUILDS), .describe = fixed96};
ZEB_DFT_ROW(zeb_dft_z1d_row_fixed168) = {.name = "fixed(168)", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_n168_candidate, ZEB_FIXED_BUILDS), .describe = fixed168};
ZEB_DFT_ROW(zeb_dft_z1d_row_split_multidim) = {.name = "split-multidim", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z_split_multidim_candidate, ZEB_OWN), .describe = split_multidim};
ZEB_DFT_ROW(zeb_dft_z1d_row_split_subdesc) = {.name = "split-subdesc", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z_split_batch_subdesc_candidate, ZEB_OWN), .describe = split_subdesc};
ZEB_DFT_ROW(zeb_dft_z1d_row_split_batch) = {.name = "split-batch", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_split_batch_candidate, ZEB_OWN), .describe = split_batch};
ZEB_DFT_ROW(zeb_dft_z1d_row_fixed_packed) = {.name = "fixed packed", .slot = ZEB_DFT_SLOT_CANDIDATE, .serial = 1,
    .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_fixed_packed_candidate, ZEB_FIXED_SIZE_BUILDS),
    ZEB_DFT_ROW_ENTRIES(zeb_dft_z1d_fixed_packed_forward, ZEB_FIXED_PACKED_ENTRIES, ZEB_FIXED_SIZE_BUILDS),
    .describe = zeb_dft_describe_by_name};
ZEB_DFT_ROW(zeb_dft_z1d_row_fixed_scalar) = {.name = "fixed scalar", .slot = ZEB_DFT_SLOT_CANDIDATE, .serial = 1,
    .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_fixed_scalar_candidate, ZEB_FIXED_SIZE_BUILDS),
    ZEB_DFT_ROW_ENTRIES(zeb_dft_z1d_fixed_scalar_forward, ZEB_FIXED_SCALAR_ENTRIES, ZEB_FIXED_SIZE_BUILDS),
    .describe = zeb_dft_describe_by_name};
ZEB_DFT_ROW(zeb_dft_z1d_row_single) = {.name = "single", .slot = ZEB_DFT_SLOT_CANDIDATE, .serial = 1, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_plan_candidate, ZEB_OWN), .describe = single};
ZEB_DFT_ROW(zeb_dft_z1d_row_generic) = {.name = "generic", .slot = ZEB_DFT_SLOT_GENERIC,
    .domain = DFTI_COMPLEX_DOMAIN, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_generic_candidate_record, ZEB_OWN), .describe = generic};
ZEB_DFT_ROW(zeb_dft_z1d_row_bluestein) = {.name = "bluestein", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_z1d_bluestein_candidate, ZEB_OWN), .describe = zeb_dft_describe_bluestein};
ZEB_DFT_ROW(zeb_dft_z1d_row_plan_object) = {.name = "plan object", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_z1d_generic_fwd, ZEB_OWN), .describe = interleaved_plan};
ZEB_DFT_ROW(zeb_dft_z1d_row_plan_kernel_call) = {.name = "plan kernel call", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_z1d_kernel_fwd, ZEB_OWN), .describe = interleaved_plan};
ZEB_DFT_ROW(zeb_dft_z1d_row_general_plan_object) = {.name = "general plan object", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_z1d_generic_fwd_unordered, ZEB_OWN), .describe = general_plan};
ZEB_DFT_ROW(zeb_dft_z1d_row_split_plan_object) = {.name = "split plan object", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_z1d_split_fwd, ZEB_OWN), .describe = split_plan};
// Kernels that hold no plan object: the plan's one codelet called from
// the node, and the SSE builds' whole-transform power-of-two kernels.
ZEB_DFT_ROW(zeb_dft_z1d_row_codelet) = {.name = "codelet", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_z1d_codelet_fwd, ZEB_OWN), .describe = zeb_dft_describe_by_name};
ZEB_DFT_ROW(zeb_dft_z1d_row_pow2_kernel) = {.name = "pow2 kernel", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_TABLES(zeb_dft_z1d_pow2_whole_fwd, 11, ZEB_POW2_WHOLE_BUILDS), .describe = zeb_dft_describe_by_name};

namespace {
constexpr const zeb_dft_algorithm* kRows[] = {&zeb_dft_z1d_row_fixed96, &zeb_dft_z1d_row_fixed168,
    &zeb_dft_z1d_row_split_multidim, &zeb_dft_z1d_row_split_subdesc, &zeb_dft_z1d_row_split_batch,
    &zeb_dft_z1d_row_fixed_packed, &zeb_dft_z1d_row_fixed_scalar, &zeb_dft_z1d_row_single, &zeb_dft_z1d_row_generic,
    &zeb_dft_z1d_row_bluestein, &zeb_dft_z1d_row_plan_object, &zeb_dft_z1d_row_plan_kernel_call,
    &zeb_dft_z1d_row_general_plan_object, &zeb_dft_z1d_row_split_plan_object, &zeb_dft_z1d_row_codelet,
    &zeb_dft_z1d_row_pow2_kernel};
}  // namespace

extern "C" void zeb_dft_describe_bluestein(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d,
                                           zeb_dft_text* t) {
  const auto* s = static_cast<const zeb_dft_bluestein_state*>(d->candidate_state);
  zeb_dft_text_add(t, "bluestein(%lld) m=%lld -> ", static_cast<long long>(s->length),
                   static_cast<long long>(s->padded_length));
  sub(s->subdescriptor, t);
}

// Each build's ordered commit candidates, null-terminated.
ZEB_DFT_CANDIDATE_LISTS(kRows, zeb_dft_z1d_candidate_list)

ZEB_DFT_FAMILY(complex1d, kRows)
