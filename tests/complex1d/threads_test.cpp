// Several caller threads computing on one descriptor with
// DFTI_NUMBER_OF_USER_THREADS: with as many slots as threads, and with fewer,
// so that calls wait for a slot.  Every result must equal the one computed
// alone, bit for bit.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/child.h"

using namespace z1d_test;

namespace {

void share(int64_t user_threads) {
  SCOPED_TRACE(user_threads);
  const int64_t n = 1000, count = 3;
  dfti_descriptor* d = packed_batch_out(n, count);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, user_threads), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_NE(d->user_thread_slots, nullptr);
  ASSERT_NE(d->workspace, nullptr);
  const auto x = zeb_test::random_complex(static_cast<size_t>(n * count), 11);
  std::vector<cd> alone(x.size());
  ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), alone.data()), 0);
  const auto ref = zeb_test::ref_dft(std::vector<cd>(x.begin(), x.begin() + n), -1);
  EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return alone[k]; }), bound(n));

  std::vector<std::thread> team;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    team.emplace_back([&, t] {
      std::vector<cd> y(x.size()), z(x.size());
      for (int i = 0; i < 40; ++i) {
        if (dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data()) != 0 || y != alone) ++mismatches[t];
        if (dfti_compute_backward(d, y.data(), z.data()) != 0) ++mismatches[t];
      }
    });
  }
  for (auto& th : team) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  // Five threads computed (this one and the team), more than the slots: the
  // first unregistered one to find them all taken turned the table into a pool.
  EXPECT_EQ(static_cast<int32_t>(d->user_thread_slots[0]), 0x7fffffff);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

}  // namespace

TEST(ComplexUserThreads, AsManySlotsAsThreads) { share(4); }
TEST(ComplexUserThreads, CallsWaitForSlots) { share(2); }

TEST(ComplexUserThreads, SlotsOfOneThreadAndOfAPool) {
  // One thread computing again and again keeps slot 0; the table never fills.
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{1000}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{1000}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{2}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(zeb_dft_thread_slot_acquire(d), 0);
    zeb_dft_thread_slot_release(d, 0);
  }
  EXPECT_EQ(static_cast<int32_t>(d->user_thread_slots[0]), 1);
  EXPECT_EQ(d->user_thread_slots[2], 0);  // slot 1 never registered
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Slots that threads of the parent held when it forked are free in the
// child, which has none of those threads: its call takes one at once, with
// the numbers computed alone.
TEST(ComplexUserThreads, SlotsHeldWhenTheProcessForkedAreFreeInTheChild) {
  const int64_t n = 1000, count = 2;
  dfti_descriptor* d = packed_batch_out(n, count);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{2}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const auto x = zeb_test::random_complex(static_cast<size_t>(n * count), 5);
  std::vector<cd> alone(x.size());
  std::thread([&] { ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), alone.data()), 0); }).join();
  // Two threads hold the slots; this one, a third, finds none free.
  std::atomic<int> holding{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> holders;
  for (int t = 0; t < 2; ++t)
    holders.emplace_back([&] {
      const int slot = zeb_dft_thread_slot_acquire(d);
      ++holding;
      while (!done.load()) std::this_thread::yield();
      zeb_dft_thread_slot_release(d, slot);
    });
  while (holding.load() < 2) std::this_thread::yield();
  const int code = zeb_test::run_in_child(
                       [&] {
                         std::vector<cd> y(x.size());
                         const int64_t s = dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data());
                         return s != 0 ? 1 : y != alone ? 2 : 0;
                       },
                       5)
                       .exit_code;
  done = true;
  for (auto& t : holders) t.join();
  EXPECT_EQ(code, 0) << "-1: the child waited for a slot";
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Without DFTI_NUMBER_OF_USER_THREADS the descriptor has one workspace: a
// call that overlaps another is refused with 8, and every call that answers
// 0 has the numbers computed alone.
TEST(ComplexUserThreads, UndeclaredConcurrentCallsAreRefusedNotWrong) {
  const int64_t n = 10007;
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const auto x = zeb_test::random_complex(static_cast<size_t>(n), 12);
  std::vector<cd> alone(x.size());
  ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), alone.data()), 0);
  const auto ref = zeb_test::ref_dft(x, -1);
  EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return alone[k]; }), bound(n));

  std::vector<std::thread> team;
  std::vector<int> wrong(4, 0), other_status(4, 0);
  for (int t = 0; t < 4; ++t) {
    team.emplace_back([&, t] {
      std::vector<cd> y(x.size());
      for (int i = 0; i < 50; ++i) {
        const int64_t st = dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data());
        if (st == 0 && y != alone) ++wrong[t];
        if (st != 0 && st != 8) ++other_status[t];
      }
    });
  }
  for (auto& th : team) th.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(wrong[t], 0) << "thread " << t << ": calls that answered 0 with other numbers";
    EXPECT_EQ(other_status[t], 0) << "thread " << t;
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}
