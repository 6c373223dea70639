// A thread's first team compute made from a key destructor that set its key
// again 1, 2 and 3 times before, the last being the system's last
// destructor round: the exit work the compute registers then comes too late
// for the system to run it.  Each compute gives the right values on a team,
// and once the threads have ended no helper of theirs is left.
#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "service/thread_team.h"
#include "tests/service/fake_machine.h"
#include "tests/support/process_threads.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

constexpr int64_t kN = 262144;
constexpr int kThreads = 5;  // per depth, at once

// Before the library's first call: a machine with fewer processors plans
// teams of 3 all the same.
const bool g_three_shown = zeb_test::ensure_processors(3);

std::atomic<int> team_members{0};

struct Job {
  dfti_descriptor* d;
  const std::vector<cd>* x;
  const std::vector<cld>* ref;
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
  std::vector<cd> y = *j.x;
  j.status = dfti_compute_forward(j.d, y.data());
  j.error = zeb_test::rel_rms_error(y.data(), *j.ref);
}

TEST(DestructorRounds, HelpersOfAFirstTeamInAnyRoundEndWithTheirThread) {
  const std::vector<cd> x = zeb_test::random_complex(kN, 3);
  const std::vector<cld> ref = zeb_test::ref_dft(x, -1);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{3}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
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
    std::vector<Job> jobs(kThreads, Job{d, &x, &ref, sets});
    std::vector<std::thread> threads;
    for (Job& j : jobs) threads.emplace_back([&j] { pthread_setspecific(key, &j); });
    for (std::thread& t : threads) t.join();
    for (const Job& j : jobs) {
      EXPECT_EQ(j.status, 0);
      EXPECT_LE(j.error, zeb_test::log2_bound(kN, 4));
    }
    EXPECT_EQ(team_members.load(), 3 * kThreads) << "the computes did not run on teams of 3";
    EXPECT_EQ(zeb_test::process_threads_settled_at(before, 5000), before) << "helpers outlived their threads";
  }
  zeb_serv_team_watch = nullptr;
  pthread_key_delete(key);
  dfti_free_descriptor(&d);
}

}  // namespace
