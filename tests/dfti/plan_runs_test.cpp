// The printed plan is the plan that runs: for every problem of the
// benchmark's default set, on one and on four threads, the description's
// walk reports each descriptor slot it read; then every kernel slot of the
// descriptors it reached, and the compute entries it named, are swapped for
// recording trampolines and the transform is computed both ways.  Each slot
// the description names must run (its backward partner in the backward
// call), no slot may run that the description left out, and a generic plan
// must run one of its kernels: one that ran none was computed by an entry
// the text does not name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "dfti/plan_describe.h"
#include "service/service.h"

namespace {

// The six kernel slots of a descriptor: forward and backward of the node
// kernel, the whole-transform drivers and the real node kernel.
struct Slot {
  int32_t kind;  // ZEB_DFT_SLOT_NODE, _LARGE, _REAL
  bool forward;
  zeb_dft_kernel zeb_dft_plan::*member;
};
const Slot kSlots[] = {
    {ZEB_DFT_SLOT_NODE, true, &zeb_dft_plan::node_forward},
    {ZEB_DFT_SLOT_NODE, false, &zeb_dft_plan::node_backward},
    {ZEB_DFT_SLOT_LARGE, true, &zeb_dft_plan::large_forward},
    {ZEB_DFT_SLOT_LARGE, false, &zeb_dft_plan::large_backward},
    {ZEB_DFT_SLOT_REAL, true, &zeb_dft_plan::real_node_forward},
    {ZEB_DFT_SLOT_REAL, false, &zeb_dft_plan::real_node_backward},
};
constexpr int kSlotCount = sizeof kSlots / sizeof kSlots[0];

using Key = std::pair<const dfti_descriptor*, int>;  // descriptor, index in kSlots

// The compute entries, traced where the description names them.
const Slot kEntrySlots[] = {{ZEB_DFT_SLOT_ENTRY, true, nullptr}, {ZEB_DFT_SLOT_ENTRY, false, nullptr}};
constexpr int kEntryIndex = kSlotCount;  // their indexes follow the kernel slots'

const Slot& slot_at(int index) { return index < kSlotCount ? kSlots[index] : kEntrySlots[index - kSlotCount]; }

struct Trace {
  std::mutex lock;
  std::map<Key, zeb_dft_kernel> original;  // written before the calls only
  std::set<Key> ran;
  std::set<Key> stray;  // a trampoline called for a descriptor it was not put in
};
Trace g_trace;

template <int S>
int32_t trampoline(void* in, void* out, dfti_descriptor* node, void* work) {
  const auto at = g_trace.original.find({node, S});
  {
    std::lock_guard<std::mutex> guard(g_trace.lock);
    (at == g_trace.original.end() ? g_trace.stray : g_trace.ran).insert({node, S});
  }
  // A stray call has no kernel to go on to: fail the transform, not the process.
  return at == g_trace.original.end() ? -1 : at->second(in, out, node, work);
}
const zeb_dft_kernel kTrampolines[kSlotCount] = {trampoline<0>, trampoline<1>, trampoline<2>,
                                                 trampoline<3>, trampoline<4>, trampoline<5>};

std::map<Key, zeb_dft_compute_fn> g_entries;  // the named compute entries, written before the calls only

template <int S>
int32_t entry_trampoline(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4) {
  const auto at = g_entries.find({d, S});
  {
    std::lock_guard<std::mutex> guard(g_trace.lock);
    (at == g_entries.end() ? g_trace.stray : g_trace.ran).insert({d, S});
  }
  return at == g_entries.end() ? -1 : at->second(d, p1, p2, p3, p4);
}
const zeb_dft_compute_fn kEntryTrampolines[2] = {entry_trampoline<kEntryIndex>, entry_trampoline<kEntryIndex + 1>};

// The (descriptor, slot kind) pairs the description resolved, and every
// descriptor it reached.
struct Walk {
  std::set<std::pair<const dfti_descriptor*, int32_t>> slots;
  bool generic = false;  // the generic commit of a domain was described
  std::set<const dfti_descriptor*> reached;
  std::vector<std::string> unregistered;
};

void on_row(void* context, const dfti_descriptor* d, int32_t slot, const zeb_dft_algorithm* row, int32_t) {
  Walk* w = static_cast<Walk*>(context);
  w->reached.insert(d);
  if (row == nullptr) w->unregistered.push_back(std::to_string(d->length));
  if (slot == ZEB_DFT_SLOT_GENERIC) w->generic = true;
  if (slot == ZEB_DFT_SLOT_NODE || slot == ZEB_DFT_SLOT_LARGE || slot == ZEB_DFT_SLOT_REAL ||
      slot == ZEB_DFT_SLOT_ENTRY)
    w->slots.insert({d, slot});
}

std::string describe(const dfti_descriptor* d, Walk* walk) {
  char buffer[4096];
  zeb_dft_text t = zeb_dft_text_start(buffer, sizeof buffer);
  t.on_row = on_row;
  t.context = walk;
  zeb_dft_describe_descriptor(d, &t);
  return buffer;
}

// Calls of one direction: every slot of that direction the description
// named ran, and nothing else ran.
void expect_runs_match(const Walk& walk, bool forward, const std::string& plan) {
  SCOPED_TRACE(forward ? "forward call" : "backward call");
  EXPECT_TRUE(g_trace.stray.empty()) << "a kernel ran for a descriptor other than its own: " << plan;
  for (const auto& [d, kind] : walk.slots) {
    int index = 0;
    while (slot_at(index).kind != kind || slot_at(index).forward != forward) ++index;
    EXPECT_EQ(g_trace.ran.count({d, index}), 1u)
        << "the plan names a kernel slot that did not run (length " << d->length << "): " << plan;
  }
  for (const Key& k : g_trace.ran) {
    EXPECT_EQ(walk.slots.count({k.first, slot_at(k.second).kind}), 1u)
        << "a kernel ran that the plan does not name (length " << k.first->length << ", slot "
        << slot_at(k.second).kind << "): " << plan;
  }
  if (walk.generic) {
    EXPECT_FALSE(g_trace.ran.empty()) << "a generic plan ran none of its kernels: another entry computed it: "
                                      << plan;
  }
}

void check(const std::string& text, int threads) {
  SCOPED_TRACE(testing::Message() << text << " on " << threads << " threads, class " << zeb_serv_cpu_type());
  zeb_bench::Problem p;
  std::string reason;
  ASSERT_TRUE(zeb_bench::parse_problem(text, &p, &reason)) << reason;
  zeb_bench::ZebRun run(p, threads);
  ASSERT_EQ(run.status(), 0);
  dfti_descriptor* d = run.descriptor();
  Walk walk;
  const std::string plan = describe(d, &walk);
  EXPECT_TRUE(walk.unregistered.empty()) << plan;
  EXPECT_EQ(plan, run.plan()) << "the walk prints what the benchmark prints";

  // Every chain node of a descriptor reached is reached too.
  std::set<const dfti_descriptor*> all;
  for (const dfti_descriptor* r : walk.reached)
    for (const dfti_descriptor* q = r; q != nullptr; q = q->next) all.insert(q);
  g_trace.original.clear();
  g_entries.clear();
  for (const auto& [q, kind] : walk.slots) {
    if (kind != ZEB_DFT_SLOT_ENTRY) continue;
    auto* e = const_cast<dfti_descriptor*>(q);
    g_entries[{q, kEntryIndex}] = e->compute_forward;
    g_entries[{q, kEntryIndex + 1}] = e->compute_backward;
    e->compute_forward = kEntryTrampolines[0];
    e->compute_backward = kEntryTrampolines[1];
  }
  for (const dfti_descriptor* q : all)
    for (int s = 0; s < kSlotCount; ++s) {
      auto* slot = &(const_cast<dfti_descriptor*>(q)->plan.*kSlots[s].member);
      if (*slot == nullptr) continue;
      g_trace.original[{q, s}] = *slot;
      *slot = kTrampolines[s];
    }

  const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
  std::vector<double> in(static_cast<size_t>(doubles)), out(static_cast<size_t>(doubles));
  for (bool forward : {true, false}) {
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<double>((i * 7919) % 1000) / 1000.0 - 0.5;
    g_trace.ran.clear();
    g_trace.stray.clear();
    EXPECT_EQ(run.run(in.data(), out.data(), forward), 0);
    expect_runs_match(walk, forward, plan);
  }
  for (const auto& [key, kernel] : g_trace.original)
    const_cast<dfti_descriptor*>(key.first)->plan.*kSlots[key.second].member = kernel;
  for (const auto& [key, entry] : g_entries)
    (key.second == kEntryIndex ? const_cast<dfti_descriptor*>(key.first)->compute_forward
                               : const_cast<dfti_descriptor*>(key.first)->compute_backward) = entry;
}

TEST(PlanRuns, DefaultBenchmarkProblemsRunThePrintedPlan) {
  for (const std::string& text : zeb_bench::default_problems())
    for (int threads : {1, 4}) check(text, threads);
}

}  // namespace
