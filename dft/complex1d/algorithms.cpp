// The describe functions of the complex family's registration rows: its
// commit candidates, the generic complex commit, and the node kernels its
// plan step installs.  The rows, and each build's candidate list, come from
// the family's algorithm list (algorithms.txt); a new candidate or node
// kernel is a line there, and its describe here prints what it owns, read
// from the descriptor's state.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/pow2_select.h"
#include "dft/complex1d/split_compose.h"
#include "dft/complex1d/z1d.h"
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
// The team runs the node's plan object.
void blocked_team(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_text_add(t, "%s -> ", row->name);
  zeb_dft_prim_describe_for_class(q->cplx_plan, cls, t);
}
void general_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(reinterpret_cast<const zeb_dft_prim_spec*>(q->general_plan), cls, t);
}
void split_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(q->split_plan, cls, t);
}

}  // namespace

extern "C" void zeb_dft_describe_bluestein(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d,
                                           zeb_dft_text* t) {
  const auto* s = static_cast<const zeb_dft_bluestein_state*>(d->candidate_state);
  zeb_dft_text_add(t, "bluestein(%lld) m=%lld -> ", static_cast<long long>(s->length),
                   static_cast<long long>(s->padded_length));
  sub(s->subdescriptor, t);
}

// The rows, the table and the candidate lists, from the algorithm list.
#include "dft/complex1d/algorithm_rows.h"
