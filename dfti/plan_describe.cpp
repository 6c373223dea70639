// The plan describer: from the rows the commit recorded in the descriptor
// (the accepting candidate's, and each kernel slot's below it), each row
// prints what it owns.
#include "dfti/plan_describe.h"

#include "dfti/builds.h"

namespace {

void report(zeb_dft_text* t, const dfti_descriptor* d, int32_t slot, const zeb_dft_algorithm* row, int32_t cls) {
  if (t->on_row) t->on_row(t->context, d, slot, row, cls);
}

// The row a candidate's record names when it is of that slot and holds the
// record, and the class it holds it for; else null.
const zeb_dft_algorithm* candidate_row(const zeb_dft_commit_candidate* c, int32_t slot, int32_t* cls) {
  const zeb_dft_algorithm* row = c ? c->row : nullptr;
  if (row == nullptr || row->slot != slot) return nullptr;
  *cls = zeb_dft_row_class_of_candidate(row, c);
  return *cls < 0 ? nullptr : row;
}

// The complex node: a driver of the whole transform when it has one, else
// its node kernel, then plans it keeps beside them.
void describe_node(const dfti_descriptor* q, zeb_dft_text* t) {
  if (q->plan.large_forward) {
    zeb_dft_describe_slot(q, ZEB_DFT_SLOT_LARGE, q->plan.large_forward, t);
  } else if (q->plan.node_forward == nullptr) {
    zeb_dft_text_add(t, "unplanned(%lld)", static_cast<long long>(q->length));
  } else {
    zeb_dft_describe_slot(q, ZEB_DFT_SLOT_NODE, q->plan.node_forward, t);
  }
  int32_t cls = 0;
  if (const zeb_dft_algorithm* row = candidate_row(q->committed_candidate, ZEB_DFT_SLOT_NODE_PLANS, &cls)) {
    report(t, q, ZEB_DFT_SLOT_NODE_PLANS, row, cls);
    row->describe(row, cls, q, t);
  }
}

// The candidate without state whose compute entry is installed, or the
// recorded candidate, or the generic commit that records none (a node may
// record the plans it keeps; a record without state stepped aside).
const zeb_dft_algorithm* describe_candidate(const dfti_descriptor* d, zeb_dft_text* t) {
  const zeb_dft_algorithm* accepted = d->candidate_row;
  const zeb_dft_commit_candidate* c = d->committed_candidate;
  const zeb_dft_algorithm* row = nullptr;
  int32_t cls = 0, slot = ZEB_DFT_SLOT_GENERIC;
  if (d->candidate_state == nullptr) {
    cls = zeb_dft_row_class_of_entry(accepted, d->compute_forward);
    if (cls >= 0) {
      row = accepted;
      slot = ZEB_DFT_SLOT_ENTRY;
    }
  } else if ((row = candidate_row(c, ZEB_DFT_SLOT_CANDIDATE, &cls)) != nullptr) {
    slot = ZEB_DFT_SLOT_CANDIDATE;
  } else if (c != nullptr && candidate_row(c, ZEB_DFT_SLOT_NODE_PLANS, &cls) == nullptr) {
    report(t, d, ZEB_DFT_SLOT_CANDIDATE, nullptr, 0);
    zeb_dft_text_add(t, "unregistered candidate");
    return nullptr;
  }
  if (row == nullptr) {
    cls = 0;
    if (accepted == nullptr || accepted->slot != ZEB_DFT_SLOT_GENERIC || accepted->domain != d->forward_domain) {
      zeb_dft_text_add(t, "no generic commit for the domain");
      return nullptr;
    }
    row = accepted;
  }
  report(t, d, slot, row, cls);
  row->describe(row, cls, d, t);
  return row;
}

// The team a compute would run now, as DFTI_THREAD_CAP reads it back.
int64_t team_now(const dfti_descriptor* d) {
  int64_t team = d->plan.team.count;
  if (d->methods && d->methods->get_thread_limit) d->methods->get_thread_limit(const_cast<dfti_descriptor*>(d), &team);
  return team;
}

}  // namespace

extern "C" const char* zeb_dft_descriptor_build(const dfti_descriptor* d) {
  struct Build {
    const zeb_dft_descriptor_methods* methods;
    const char* name;
  };
#define ZEB_DESCRIPTOR_BUILD_ROW(b) {&zeb_dft_descriptor_methods_##b, #b},
  static const Build builds[] = {ZEB_FOR_EACH_BUILD(ZEB_DESCRIPTOR_BUILD_ROW)};
#undef ZEB_DESCRIPTOR_BUILD_ROW
  for (const Build& b : builds)
    if (b.methods == d->methods) return b.name;
  return nullptr;
}

extern "C" void zeb_dft_describe_slot(const dfti_descriptor* d, int32_t slot, zeb_dft_kernel kernel,
                                      zeb_dft_text* t) {
  const zeb_dft_algorithm* row = slot == ZEB_DFT_SLOT_LARGE  ? d->plan.large_row
                                 : slot == ZEB_DFT_SLOT_REAL ? d->plan.real_row
                                                             : d->plan.node_row;
  const int32_t cls = row && row->slot == slot ? zeb_dft_row_class_of_kernel(row, kernel) : -1;
  if (cls < 0) row = nullptr;
  report(t, d, slot, row, cls < 0 ? 0 : cls);
  if (row)
    row->describe(row, cls, d, t);
  else
    zeb_dft_text_add(t, "unregistered kernel(%lld)", static_cast<long long>(d->length));
}

extern "C" void zeb_dft_describe_by_name(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* d,
                                         zeb_dft_text* t) {
  zeb_dft_text_add(t, "%s(%lld) [%s]", row->name, static_cast<long long>(d->length), row->build[cls]);
}

extern "C" void zeb_dft_describe_chain(const dfti_descriptor* d, zeb_dft_text* t) {
  if (d->next == nullptr) {
    describe_node(d, t);
    return;
  }
  for (const dfti_descriptor* q = d; q != nullptr; q = q->next) {
    zeb_dft_text_add(t, q == d ? "(" : " x (");
    describe_node(q, t);
    zeb_dft_text_add(t, ")");
  }
}

extern "C" void zeb_dft_describe_descriptor(const dfti_descriptor* d, zeb_dft_text* t) {
  if (d == nullptr) {
    zeb_dft_text_add(t, "no descriptor");
    return;
  }
  if (d->commit_state != DFTI_STATE_COMMITTED) {
    zeb_dft_text_add(t, "uncommitted");
    return;
  }
  if (zeb_dft_descriptor_build(d) == nullptr) {
    zeb_dft_text_add(t, "descriptor of no known build");
    return;
  }
  const zeb_dft_algorithm* row = describe_candidate(d, t);
  if (d->transform_count > 1) zeb_dft_text_add(t, ", batch %lld", static_cast<long long>(d->transform_count));
  zeb_dft_text_add(t, ", threads %lld", static_cast<long long>(row && row->serial ? 1 : team_now(d)));
}

extern "C" int64_t zeb_dft_describe_plan(const dfti_descriptor* d, char* buffer, int64_t size) {
  zeb_dft_text t = zeb_dft_text_start(buffer, size);
  zeb_dft_describe_descriptor(d, &t);
  return t.length;
}
