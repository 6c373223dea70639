// More callers than user-thread slots on one processor: the calls that
// find every slot taken sleep until one is given back, instead of spinning
// on the processor the holders need, and every call gets the values
// computed alone.
#include <gtest/gtest.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "dfti/descriptor.h"
#include "dft/complex1d/z1d.h"
#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int64_t kN = 1000, kCount = 256;
constexpr int64_t kSlots = 2;
constexpr int kCallers = 6, kCalls = 40;

double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Holds the process (this thread and those it starts) to one processor.
bool hold_to_one_processor() {
  cpu_set_t all, one;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  return sched_setaffinity(0, sizeof one, &one) == 0;
}

// A committed batch whose calls take user-thread slots, the values of its
// call alone and the least processor time of that call.
struct Shared {
  dfti_descriptor* d = nullptr;
  std::vector<cd> x, alone;
  double call_alone = 1e9;

  Shared() : x(zeb_test::random_complex(static_cast<size_t>(kN * kCount), 7)), alone(x.size()) {
    if (!commit()) dfti_free_descriptor(&d);
  }
  bool commit() {
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN) != 0) return false;
    if (dfti_set_value(d, DFTI_TRANSFORM_COUNT, kCount) != 0 ||
        dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, kN) != 0 ||
        dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, kN) != 0 ||
        dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE) != 0 ||
        dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, kSlots) != 0 || dfti_commit_descriptor(d) != 0)
      return false;
    if (!d->user_thread_slots || !d->workspace) return false;
    for (int i = 0; i < 10; ++i) {
      const double start = thread_seconds();
      if (!call(alone.data())) return false;
      call_alone = std::min(call_alone, thread_seconds() - start);
    }
    return true;
  }
  ~Shared() { dfti_free_descriptor(&d); }
  bool call(cd* y) const { return dfti_compute_forward(d, const_cast<cd*>(x.data()), y) == 0; }
};

class SlotWait : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hold_to_one_processor());
    ASSERT_NE(s.d, nullptr) << "no committed descriptor whose calls take slots";
    const std::vector<zeb_test::cld> ref = zeb_test::ref_dft(s.x.data(), kN, -1);
    ASSERT_LE(zeb_test::rel_rms_error(s.alone.data(), ref), zeb_test::log2_bound(kN, 4));
  }
  Shared s;
};

// Two threads hold the slots for a while, asleep; the calls of four more
// wait that long and then compute, but take the processor for their
// transforms only.
TEST_F(SlotWait, CallsFindingNoFreeSlotSleep) {
  constexpr int kWaiters = 4;
  constexpr auto kHeld = std::chrono::milliseconds(300);
  std::atomic<int> holding{0};
  std::vector<std::thread> holders;
  for (int t = 0; t < kSlots; ++t)
    holders.emplace_back([&] {
      const int slot = zeb_dft_thread_slot_acquire(s.d);
      ++holding;
      std::this_thread::sleep_for(kHeld);
      zeb_dft_thread_slot_release(s.d, slot);
    });
  while (holding.load() < kSlots) std::this_thread::yield();
  std::vector<double> busy(kWaiters, 0);
  std::vector<int> wrong(kWaiters, 0);
  std::vector<std::thread> waiters;
  for (int t = 0; t < kWaiters; ++t)
    waiters.emplace_back([&, t] {
      std::vector<cd> y(s.x.size());
      const double begin = thread_seconds();
      wrong[t] = !s.call(y.data()) || y != s.alone;
      busy[t] = thread_seconds() - begin;
    });
  for (std::thread& t : holders) t.join();
  for (std::thread& t : waiters) t.join();
  double waited = 0;
  for (int t = 0; t < kWaiters; ++t) {
    EXPECT_EQ(wrong[t], 0) << "caller " << t;
    waited += busy[t] - s.call_alone;
  }
  // Spinning, the waiters would share the processor for the whole 300 ms;
  // a call that follows others on the processor may take longer than one
  // alone.
  EXPECT_LE(waited, 0.03 + kWaiters * s.call_alone / 2)
      << "the calls waiting for a slot took " << waited << " s of processor time, beyond " << kWaiters
      << " calls of " << s.call_alone << " s";
}

// Six callers computing again and again on two slots: every call right,
// and all done in about the time the transforms take.
TEST_F(SlotWait, MoreCallersThanSlotsCompute) {
  std::vector<int> wrong(kCallers, 0);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t)
    callers.emplace_back([&, t] {
      std::vector<cd> y(s.x.size());
      for (int i = 0; i < kCalls; ++i) wrong[t] += !s.call(y.data()) || y != s.alone;
    });
  for (std::thread& t : callers) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int t = 0; t < kCallers; ++t) EXPECT_EQ(wrong[t], 0) << "caller " << t;
  const double work = kCallers * kCalls * s.call_alone;
  EXPECT_LE(wall, 10 * work + 1.0) << "the calls took " << wall << " s for " << work << " s of transforms";
}

}  // namespace
