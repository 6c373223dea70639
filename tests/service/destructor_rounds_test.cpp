// A thread's first compute made from a key destructor that set its key
// again 1, 2 and 3 times before, the last being the system's last
// destructor round: the exit work the compute registers then comes too late
// for the system to run it.  Each compute gives the right values on a team,
// and once the threads have ended no helper of theirs is left; threads that
// first compute in the last round leave no cached buffers, and no record of
// the cache, to threads that come after them.
#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "service/service.h"
#include "service/thread_team.h"
#include "tests/service/fake_machine.h"
#include "tests/support/buffers_held.h"
#include "tests/support/process_threads.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::Held;
using zeb_test::held;

constexpr int64_t kN = 262144;
constexpr int kThreads = 5;  // per depth, at once

// Before the library's first call: a machine with fewer processors plans
// teams of 3 all the same.
const bool g_three_shown = zeb_test::ensure_processors(3);

std::atomic<int> team_members{0};

// A committed transform of kN points on teams of up to 3, an input and its
// reference.
struct Transform {
  explicit Transform(int seed) : x(zeb_test::random_complex(kN, seed)), ref(zeb_test::ref_dft(x, -1)) {
    status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN);
    if (status == 0) status = dfti_set_value(d, DFTI_THREAD_CAP, int64_t{3});
    if (status == 0) status = dfti_commit_descriptor(d);
  }
  ~Transform() { dfti_free_descriptor(&d); }
  dfti_descriptor* d = nullptr;
  int64_t status;
  const std::vector<cd> x;
  const std::vector<cld> ref;
};

struct Job {
  const Transform* t;
  int sets_left;
  int64_t status = -1;
  double error = 1;
};

pthread_key_t key;

// Sets the key again while sets are left, then computes.
void destructor(void* arg) {
  Job& j = *static_cast<Job*>(arg);
  if (j.sets_left-- > 0) {
    pthread_setspecific(key, &j);
    return;
  }
  std::vector<cd> y = j.t->x;
  j.status = dfti_compute_forward(j.t->d, y.data());
  j.error = zeb_test::rel_rms_error(y.data(), j.t->ref);
}

TEST(DestructorRounds, HelpersOfAFirstTeamInAnyRoundEndWithTheirThread) {
  const Transform t(3);
  ASSERT_EQ(t.status, 0);
  ASSERT_EQ(pthread_key_create(&key, destructor), 0);
  zeb_serv_team_watch = [](int64_t, int64_t nthr) {
    if (nthr == 3) ++team_members;
  };
  // After a thread of the test's own has come and gone: a runtime that
  // starts a thread of its own with the first is counted then.
  std::thread([] {}).join();
  const int before = zeb_test::process_threads();
  for (int sets = 1; sets < PTHREAD_DESTRUCTOR_ITERATIONS; ++sets) {
    SCOPED_TRACE(testing::Message() << "key set again " << sets << " times before the compute");
    team_members = 0;
    std::vector<Job> jobs(kThreads, Job{&t, sets});
    std::vector<std::thread> threads;
    for (Job& j : jobs) threads.emplace_back([&j] { pthread_setspecific(key, &j); });
    for (std::thread& th : threads) th.join();
    for (const Job& j : jobs) {
      EXPECT_EQ(j.status, 0);
      EXPECT_LE(j.error, zeb_test::log2_bound(kN, 4));
    }
    EXPECT_EQ(team_members.load(), 3 * kThreads) << "the computes did not run on teams of 3";
    EXPECT_EQ(zeb_test::process_threads_settled_at(before, 5000), before) << "helpers outlived their threads";
  }
  zeb_serv_team_watch = nullptr;
  pthread_key_delete(key);
}

// Program threads one after another, each computing once on a team in the
// last round: the cache holds what the last of them left alone (the next
// gives it back), as many bytes as a thread holds while it computes.
TEST(DestructorRounds, ThreadsFirstComputingInTheLastRoundLeaveNoBuffers) {
  const Transform t(5);
  ASSERT_EQ(t.status, 0);
  ASSERT_EQ(pthread_key_create(&key, destructor), 0);
  Held first{};
  for (int i = 1; i <= 40; ++i) {
    Job j{&t, PTHREAD_DESTRUCTOR_ITERATIONS - 1};
    std::thread([&j] { pthread_setspecific(key, &j); }).join();
    ASSERT_EQ(j.status, 0) << "thread " << i;
    ASSERT_LE(j.error, zeb_test::log2_bound(kN, 4)) << "thread " << i;
    const Held now = held();
    if (i == 1) first = now;
    ASSERT_EQ(now.records, first.records) << "thread " << i;
    ASSERT_EQ(now.bytes, first.bytes) << "thread " << i;
  }
  Held during{};
  std::thread([&] {
    std::vector<cd> y = t.x;
    EXPECT_EQ(dfti_compute_forward(t.d, y.data()), 0);
    during = held();
  }).join();
  const Held after = held();
  EXPECT_GT(during.bytes, after.bytes) << "the compute took no cached buffer";
  EXPECT_EQ(during.bytes, first.bytes);
  EXPECT_EQ(first.records, after.records) << "an ended thread's record counted as owned";
  pthread_key_delete(key);
}

pthread_key_t buffer_key;

// Sets the key again while sets are left, then takes a thread buffer.
void take_buffer(void* arg) {
  int& sets_left = *static_cast<int*>(arg);
  if (sets_left-- > 0) {
    pthread_setspecific(buffer_key, arg);
    return;
  }
  zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(4096, 64));
}

// More threads than the cache has records (1,024) take a buffer in the last
// round: a thread that comes after them still gets a record.
TEST(DestructorRounds, ThreadsOfTheLastRoundLeaveRecordsToTheNext) {
  ASSERT_EQ(pthread_key_create(&buffer_key, take_buffer), 0);
  for (int i = 0; i < 1100; ++i) {
    int sets_left = PTHREAD_DESTRUCTOR_ITERATIONS - 1;
    std::thread([&sets_left] { pthread_setspecific(buffer_key, &sets_left); }).join();
  }
  pthread_key_delete(buffer_key);
  Held during{};
  std::thread([&] {
    zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(4096, 64));
    during = held();
  }).join();
  EXPECT_EQ(during.records, held().records + 1) << "the new thread got no record";
}

}  // namespace
