// Test candidates and helpers for the descriptor tests: candidates that
// record the order they were asked in, answer a chosen status and, when they
// accept, commit the descriptor as a real candidate does (release first, own
// state from the library's allocator, compute functions installed).
#ifndef ZEB_TESTS_DFTI_FIXTURES_H
#define ZEB_TESTS_DFTI_FIXTURES_H

#include <string>

#include "dfti/builds.h"
#include "dfti/descriptor.h"
#include "service/service.h"
#include "tests/support/plan_trace.h"

namespace zeb_test {

struct Candidate {
  zeb_dft_commit_candidate record;  // first: the loop passes &record
  int32_t answer;
  char tag;
};

// Tags of the candidates asked since the last reset, in order.
std::string& asked();

int32_t candidate_try(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t candidate_release(const zeb_dft_commit_candidate* self, dfti_descriptor* d);

inline Candidate make_candidate(char tag, int32_t answer) {
  return Candidate{{candidate_try, candidate_release, nullptr}, answer, tag};
}

// What the accepting candidate's compute functions saw.
struct ComputeCall {
  int forward = -1;
  void* p[4] = {nullptr, nullptr, nullptr, nullptr};
};
ComputeCall& last_compute();

// Blocks allocated and not freed through the library's allocator, and the
// allocations asked for, once count_allocations() has put the counting hooks
// in place; fail_allocation(k) makes the k-th allocation from now fail (0:
// none fails).
int64_t live_blocks();
int64_t allocations();
void count_allocations();
void fail_allocation(int k);

// A public 1-D descriptor whose candidate list is `list`.
dfti_descriptor* create(int32_t domain, int64_t length, const zeb_dft_commit_candidate* const* list);

}  // namespace zeb_test

#endif
