// The plan describer of committed descriptors of both domains.  The
// accepted candidate is known by its record (each build lists its own in its
// plan names); the generic candidate records nothing, so a committed
// descriptor without a listed candidate went through the generic commit and
// its chain nodes tell the rest: each node's forward kernel names the
// algorithm and the build, the node's plan object the steps below it.  The
// real plan step plans one node, over a real plan object or, without one,
// through a direct power-of-two kernel: the descriptor's fields say which,
// so the real layer above this family needs no part in it.
#include "dft/complex1d/plan_describe.h"

#include "dft/complex1d/candidates.h"
#include "dft/engine/engine_plans.h"
#include "dft/complex1d/split_compose.h"
#include "dft/fixed/c2c_codelets.h"
#include "dft/large/big2f.h"
#include "dft/ppow2/ppow2.h"
#include "dfti/commit_steps.h"

namespace {

// A plan object and, in brackets, the build of the primitive that runs it.
void add_plan(const zeb_dft_prim_spec* plan, const zeb_dft_z1d_plan_names* names, zeb_dft_text* t) {
  zeb_dft_prim_describe(plan, t);
  zeb_dft_text_add(t, " [%s]", zeb_dft_prim_build_of(names->primitive));
}

// The names of the build a descriptor of either domain belongs to.
const zeb_dft_z1d_plan_names* names_of(const dfti_descriptor* d) {
#define ZEB_PLAN_NAMES_ROW(b) &zeb_dft_z1d_plan_names_##b,
  static const zeb_dft_z1d_plan_names* const all[] = {ZEB_FOR_EACH_BUILD(ZEB_PLAN_NAMES_ROW)};
#undef ZEB_PLAN_NAMES_ROW
  for (const zeb_dft_z1d_plan_names* names : all)
    if (names->methods == d->methods) return names;
  return nullptr;
}

void add_node(const dfti_descriptor* q, const zeb_dft_z1d_plan_names* names, zeb_dft_text* t) {
  const long long n = static_cast<long long>(q->length);
  const zeb_dft_kernel f = q->node_forward;
  // A node with a parallel driver pair runs the whole transform on it.
  if (zeb_dft_pow2par_describe(q, t)) return;
  if (q->large_forward == zeb_dft_step1234_fwd && q->hook_data) {
    zeb_dft_text_add(t, "four-step(%lld = %lld x %lld) [%s]", n, static_cast<long long>(q->hook_data->n1),
                     static_cast<long long>(q->hook_data->n2), names->build);
  } else if (f == nullptr) {
    zeb_dft_text_add(t, "unplanned(%lld)", n);
  } else if (f == names->two_factor) {
    zeb_dft_text_add(t, "two-factor(%lld) [%s]", n, names->build);
  } else if (f == names->codelet || (n >= 2 && n <= 64 && f == names->codelets->entry[n - 2] && f != names->ordered)) {
    // A table slot whose length has no codelet yet holds the generic kernel: it is described as one.
    zeb_dft_text_add(t, "codelet(%lld) [%s]", n, names->build);
  } else if (f == names->ordered || f == names->kernel) {
    add_plan(q->cplx_plan, names, t);
  } else if (f == names->unordered) {
    add_plan(reinterpret_cast<const zeb_dft_prim_spec*>(q->general_plan), names, t);
  } else if (f == names->split) {
    add_plan(q->split_plan, names, t);
  } else if (!q->not_power_of_two) {
    // The SSE builds' whole-transform power-of-two kernels hold no plan object.
    zeb_dft_text_add(t, "pow2 kernel(%lld) [%s]", n, names->build);
  } else {
    zeb_dft_text_add(t, "unknown kernel(%lld)", n);
  }
  if (const zeb_dft_mr_batch_plan_set* set = zeb_dft_mr_batch_plans_of(q)) {
    // The largest chunk's plan shows the tree every chunk runs.
    int j = 0;
    while (j < 12 && set->forward[j + 1]) ++j;
    zeb_dft_text_add(t, " + engine batch plans ");
    zeb_dft_mr_plan_describe(set->forward[j], t);
  }
}

void add_chain(const dfti_descriptor* d, const zeb_dft_z1d_plan_names* names, zeb_dft_text* t) {
  if (d->next == nullptr) {
    add_node(d, names, t);
    return;
  }
  for (const dfti_descriptor* q = d; q != nullptr; q = q->next) {
    zeb_dft_text_add(t, q == d ? "(" : " x (");
    add_node(q, names, t);
    zeb_dft_text_add(t, ")");
  }
}

void add_real(const dfti_descriptor* d, const zeb_dft_z1d_plan_names* names, zeb_dft_text* t) {
  zeb_dft_text_add(t, "generic -> ");
  const long long n = static_cast<long long>(d->length);
  if (d->real_node_forward == nullptr)
    zeb_dft_text_add(t, "unplanned(%lld)", n);
  else if (d->real_plan != nullptr)
    add_plan(d->real_plan, names, t);
  else
    zeb_dft_text_add(t, "real kernel(%lld) [%s]", n, names->build);
}

void add_sub(const dfti_descriptor* sub, zeb_dft_text* t) {
  zeb_dft_text_add(t, "{");
  zeb_dft_describe_descriptor(sub, t);
  zeb_dft_text_add(t, "}");
}

// The candidates that keep state name their plan objects or sub-descriptors.
void add_candidate(const dfti_descriptor* d, const zeb_dft_z1d_plan_names* names, zeb_dft_text* t) {
  const zeb_dft_commit_candidate* c = d->committed_candidate;
  const void* state = d->candidate_state;
  if (c == nullptr || c == &zeb_dft_mr_batch_plan_candidate || state == nullptr) {
    // The generic candidate records nothing (a node may record its engine
    // plans); a record without state is one that stepped aside.
    zeb_dft_text_add(t, "generic -> ");
    add_chain(d, names, t);
  } else if (c == names->single) {
    zeb_dft_text_add(t, "single -> ");
    add_plan(static_cast<const zeb_dft_z1d_plan_state*>(state)->plan, names, t);
  } else if (c == names->bluestein) {
    const zeb_dft_bluestein_state* s = static_cast<const zeb_dft_bluestein_state*>(state);
    zeb_dft_text_add(t, "bluestein(%lld) m=%lld -> ", static_cast<long long>(s->length),
                     static_cast<long long>(s->padded_length));
    add_sub(s->subdescriptor, t);
  } else if (c == names->split_batch) {
    zeb_dft_text_add(t, "split-batch -> ");
    add_plan(static_cast<const zeb_dft_z1d_split_batch_state*>(state)->plan, names, t);
  } else if (c == names->split_subdesc) {
    const zeb_dft_z_split_batch_subdesc_state* s = static_cast<const zeb_dft_z_split_batch_subdesc_state*>(state);
    zeb_dft_text_add(t, "split-subdesc over %lld -> ", static_cast<long long>(s->outer_count));
    add_sub(s->subdescriptor, t);
  } else if (c == names->split_multidim) {
    const zeb_dft_z_split_multidim_state* s = static_cast<const zeb_dft_z_split_multidim_state*>(state);
    zeb_dft_text_add(t, "split-multidim -> ");
    for (int32_t i = 0; i < d->normalised_rank && i < s->dimension_count; ++i) {
      if (i > 0) zeb_dft_text_add(t, " x ");
      add_sub(s->subdescriptors[i], t);
    }
  } else if (c == names->fixed96 || c == names->fixed168) {
    zeb_dft_text_add(t, c == names->fixed96 ? "fixed(96) 8 x 12, pairs 3 x 32 [%s]" : "fixed(168) 12 x 14 [%s]",
                     names->build);
  } else {
    zeb_dft_text_add(t, "unknown candidate");
  }
}

}  // namespace

extern "C" void zeb_dft_describe_descriptor(const dfti_descriptor* d, zeb_dft_text* t) {
  if (d == nullptr) {
    zeb_dft_text_add(t, "no descriptor");
    return;
  }
  if (d->commit_state != DFTI_STATE_COMMITTED) {
    zeb_dft_text_add(t, "uncommitted");
    return;
  }
  const zeb_dft_z1d_plan_names* names = names_of(d);
  if (names == nullptr)
    zeb_dft_text_add(t, "descriptor of no known build");
  else if (d->forward_domain == DFTI_REAL)
    add_real(d, names, t);
  else
    add_candidate(d, names, t);
  if (d->transform_count > 1) zeb_dft_text_add(t, ", batch %lld", static_cast<long long>(d->transform_count));
  // The single-transform candidate runs on the calling thread whatever the
  // count the commit loop set.
  const bool single = names != nullptr && d->forward_domain != DFTI_REAL && d->committed_candidate == names->single &&
                      d->candidate_state != nullptr;
  zeb_dft_text_add(t, ", threads %d", single ? 1 : d->thread_count);
}

extern "C" int64_t zeb_dft_describe_plan(const dfti_descriptor* d, char* buffer, int64_t size) {
  zeb_dft_text t = zeb_dft_text_start(buffer, size);
  zeb_dft_describe_descriptor(d, &t);
  return t.length;
}
