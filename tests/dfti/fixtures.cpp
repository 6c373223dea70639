/*
 * Supplies stub candidates whose answers a test picks in advance, plus counters on the library's
 * allocator. A try logs its tag, and on acceptance installs compute functions that transform
 * nothing and only note their direction and pointers. The log, the last call and the counters are
 * process-wide, so they carry over from one test to the next.
 */
#include "tests/dfti/fixtures.h"

#include <atomic>
#include <cstdlib>

#include "dfti/dfti.h"

namespace zeb_test {

std::string& asked() {
  static std::string tags;
  return tags;
}

ComputeCall& last_compute() {
  static ComputeCall call;
  return call;
}

namespace {
int32_t record_compute(int forward, void* p1, void* p2, void* p3, void* p4) {
  last_compute().forward = forward;
  last_compute().p[0] = p1;
  last_compute().p[1] = p2;
  last_compute().p[2] = p3;
  last_compute().p[3] = p4;
  return 0;
}
int32_t compute_forward(dfti_descriptor*, void* p1, void* p2, void* p3, void* p4) {
  return record_compute(1, p1, p2, p3, p4);
}
int32_t compute_backward(dfti_descriptor*, void* p1, void* p2, void* p3, void* p4) {
  return record_compute(0, p1, p2, p3, p4);
}

// Nothing here resets the two totals, so compare readings taken before and after.
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_calls{0};
std::atomic<int> g_fail_in{0};
void* counting_malloc(size_t n) {
  ++g_calls;
  // With k = 2 the first call takes the count to 1 and allocates, the second reaches 0 and returns
  // null; later calls succeed again. A failed call still counts in g_calls, not in g_live.
  if (g_fail_in > 0 && --g_fail_in == 0) return nullptr;
  void* p = std::malloc(n);
  if (p) ++g_live;
  return p;
}
void counting_free(void* p) {
  if (p) --g_live;
  std::free(p);
}
}  // namespace

int32_t candidate_try(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  const Candidate* c = reinterpret_cast<const Candidate*>(self);
  asked().push_back(c->tag);
  // A refusal leaves the descriptor untouched, though its tag is already logged.
  if (c->answer != 0) return c->answer;
  // Must precede the next line, which overwrites the pointer to any earlier state.
  d->release(d);
  d->candidate_state = zeb_serv_malloc(64, 64);
  d->committed_candidate = self;
  d->compute_forward = compute_forward;
  d->compute_backward = compute_backward;
  d->data_argument_count = d->placement == DFTI_IN_PLACE_MODE ? 1 : 2;
  d->commit_state = DFTI_STATE_COMMITTED;
  return 0;
}

int32_t candidate_release(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (d->committed_candidate != self) return ZEB_DFT_INTERNAL_ERROR;
  zeb_serv_free(d->candidate_state);
  d->candidate_state = nullptr;
  return 0;
}

// A block allocated before this call but freed after it lowers g_live without ever having raised
// it.
void count_allocations() {
  zeb_serv_alloc_hooks.malloc = counting_malloc;
  zeb_serv_alloc_hooks.free = counting_free;
}

int64_t live_blocks() { return g_live.load(); }

int64_t allocations() { return g_calls.load(); }

void fail_allocation(int k) { g_fail_in = k; }

// Stores the list pointer itself, so the array must outlive its use by the descriptor. Null if
// creation fails.
dfti_descriptor* create(int32_t domain, int64_t length, const zeb_dft_commit_candidate* const* list) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, domain, length) != 0) return nullptr;
  d->candidate_list = list;
  return d;
}

}  // namespace zeb_test
