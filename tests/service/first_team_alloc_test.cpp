// A thread's first team compute with its allocations failing in turn: each
// answers 1 with its output untouched, or 0 with the right values, and
// nothing aborts (the C runtime ends a program whose thread-exit work it
// cannot register).  The program's malloc and calloc count allocations, so
// it runs without the sanitizers, whose allocator this would bypass.
#include <gtest/gtest.h>
#include <stddef.h>

#include <atomic>
#include <thread>

#include "tests/service/team_transforms.h"
#include "tests/service/fake_machine.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);

namespace {

// While above 0, the allocation that brings it to 0 answers null; `failed`
// says whether it came.
std::atomic<int64_t> countdown{0};
std::atomic<bool> failed{false};

bool fail_this_allocation() {
  if (countdown.load(std::memory_order_relaxed) <= 0) return false;
  if (countdown.fetch_sub(1) != 1) return false;
  failed = true;
  return true;
}

void arm(int64_t fail_at) { countdown = fail_at; }

}  // namespace

extern "C" void* malloc(size_t n) { return fail_this_allocation() ? nullptr : __libc_malloc(n); }
extern "C" void* calloc(size_t k, size_t n) { return fail_this_allocation() ? nullptr : __libc_calloc(k, n); }

namespace {

// Teams of 3 on any machine: where it has fewer processors the library's
// probe is shown three, and the budget has the caller run the members it
// holds back.
const bool g_three_shown = zeb_test::ensure_processors(3);

class FirstTeamCompute : public testing::TestWithParam<zeb_test::Case> {};

// For every k until a compute makes none fail, on a fresh thread each time.
TEST_P(FirstTeamCompute, AnswersOrComputesRightWhicheverAllocationFails) {
  zeb_test::arm_allocation_failure = arm;
  const zeb_test::Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  for (int64_t k = 1;; ++k) {
    ASSERT_LT(k, 2000) << "allocations do not end";
    int64_t st = -1;
    bool right = false, came = false;
    std::thread([&] {
      failed = false;
      right = t.run(&st, k);
      came = failed.load();
    }).join();
    EXPECT_TRUE(st == 0 || st == 1) << "allocation " << k << ": status " << st;
    EXPECT_TRUE(right) << "allocation " << k << ": status " << st;
    if (!came) break;
  }
  zeb_test::arm_allocation_failure = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Teams, FirstTeamCompute, testing::ValuesIn(zeb_test::kCases), zeb_test::case_name);

}  // namespace
