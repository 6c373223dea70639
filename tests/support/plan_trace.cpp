// The commit and free wrappers (linked with --wrap, see CMakeLists.txt) and
// the listener that prints the plans of the running test's descriptors under
// a failed check.
#include "tests/support/plan_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "dfti/plan_describe.h"
#include "dft/primitive/prim_describe.h"

namespace {

// Descriptors committed in the running test, oldest first, with their plans
// described right after the commit; the last plan stays known after a free.
struct Registry {
  std::mutex lock;
  std::vector<std::pair<const dfti_descriptor*, std::string>> live;
  std::string last;
  std::set<std::string> printed;  // in the running test
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every test thread
  return *r;
}

// A description counted first, then written whole.
template <class Describe>
std::string text_of(Describe describe) {
  zeb_dft_text counted = zeb_dft_text_start(nullptr, 0);
  describe(&counted);
  std::string text(static_cast<size_t>(counted.length) + 1, '\0');
  zeb_dft_text t = zeb_dft_text_start(&text[0], static_cast<int64_t>(text.size()));
  describe(&t);
  text.resize(static_cast<size_t>(counted.length));
  return text;
}

void forget(const dfti_descriptor* d) {
  auto& live = registry().live;
  live.erase(std::remove_if(live.begin(), live.end(), [d](const auto& e) { return e.first == d; }), live.end());
}

class PlanPrinter : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.live.clear();
    r.last.clear();
    r.printed.clear();
  }
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.live.empty() && !r.last.empty()) print(r, "plan of the last descriptor committed (freed)", r.last);
    for (const auto& e : r.live) print(r, "plan", e.second);
  }
  // Each plan once per test: a check failing in a loop would repeat it.
  static void print(Registry& r, const char* label, const std::string& plan) {
    if (!r.printed.insert(plan).second) return;
    std::printf("  %s: %s\n", label, plan.c_str());
    std::fflush(stdout);
  }
};

}  // namespace

extern "C" {
int64_t __real_dfti_commit_descriptor(dfti_descriptor* d);
int64_t __real_dfti_free_descriptor(dfti_descriptor** handle);

int64_t __wrap_dfti_commit_descriptor(dfti_descriptor* d) {
  const int64_t status = __real_dfti_commit_descriptor(d);
  if (status == 0) {
    std::string plan = zeb_test::plan_of(d);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    forget(d);
    r.last = plan;
    r.live.emplace_back(d, std::move(plan));
  }
  return status;
}

int64_t __wrap_dfti_free_descriptor(dfti_descriptor** handle) {
  if (handle != nullptr) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    forget(*handle);
  }
  return __real_dfti_free_descriptor(handle);
}
}

namespace zeb_test {

std::string plan_of(const dfti_descriptor* d) {
  return text_of([d](zeb_dft_text* t) { zeb_dft_describe_descriptor(d, t); });
}

std::string plan_of(const zeb_dft_prim_spec* plan) {
  return text_of([plan](zeb_dft_text* t) { zeb_dft_prim_describe(plan, t); });
}

std::vector<std::string> live_plans() {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  std::vector<std::string> plans;
  for (const auto& e : r.live) plans.push_back(e.second);
  return plans;
}

void print_plans_on_failure() { testing::UnitTest::GetInstance()->listeners().Append(new PlanPrinter); }

}  // namespace zeb_test
