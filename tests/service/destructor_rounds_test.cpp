// A thread's first team compute made from a key destructor that set its key
// again 1, 2 and 3 times before, the last being the system's last
// destructor round: the exit work the compute registers then comes too late
// for the system to run it.  Each compute gives the right values on a team,
// and once the threads have ended no helper of theirs is left, also where
// the kernel refuses futex_waitv (as before Linux 5.16); threads that first
// compute in the last round leave no cached buffers, and no record of the
// cache, to threads that come after them.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "service/service.h"
#include "service/thread_team.h"
#include "tests/service/child.h"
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
// Three helpers a thread: the system wakes one of them when the thread
// ends, and that one the others.
constexpr int64_t kTeam = 4;
constexpr int kSettleMs = 5000;

// Before the library's first call: a machine with fewer processors plans
// teams of 4 all the same.
const bool g_four_shown = zeb_test::ensure_processors(kTeam);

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

// A committed transform of kN points on teams of kTeam, its input and the
// reference, and the key; the process's threads, counted once a thread of
// the test's own has come and gone (a runtime that starts a thread of its
// own with the first is counted then).
struct Transform {
  std::vector<cd> x = zeb_test::random_complex(kN, 3);
  std::vector<cld> ref = zeb_test::ref_dft(x, -1);
  dfti_descriptor* d = nullptr;
  int before = 0;
  Transform() {
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN) != 0 ||
        dfti_set_value(d, DFTI_THREAD_CAP, kTeam) != 0 || dfti_commit_descriptor(d) != 0)
      dfti_free_descriptor(&d);
    pthread_key_create(&key, destructor);
    zeb_serv_team_watch = [](int64_t, int64_t nthr) {
      if (nthr == kTeam) ++team_members;
    };
    std::thread([] {}).join();
    before = zeb_test::process_threads();
  }
  ~Transform() {
    zeb_serv_team_watch = nullptr;
    pthread_key_delete(key);
    if (d) dfti_free_descriptor(&d);
  }
};

// What kThreads threads left whose first computes came after they set the
// key again `sets` times.
struct Round {
  bool right = true;  // every compute answered 0 within the bound
  int members = 0;    // team members that ran
  int threads = 0;    // the process's threads once they settled
};
Round run_round(const Transform& s, int sets) {
  team_members = 0;
  std::vector<Job> jobs(kThreads, Job{s.d, &s.x, &s.ref, sets});
  std::vector<std::thread> threads;
  for (Job& j : jobs) threads.emplace_back([&j] { pthread_setspecific(key, &j); });
  for (std::thread& t : threads) t.join();
  Round r;
  for (const Job& j : jobs) r.right = r.right && j.status == 0 && j.error <= zeb_test::log2_bound(kN, 4);
  r.members = team_members.load();
  r.threads = zeb_test::process_threads_settled_at(s.before, kSettleMs);
  return r;
}

TEST(DestructorRounds, HelpersOfAFirstTeamInAnyRoundEndWithTheirThread) {
  const Transform s;
  ASSERT_NE(s.d, nullptr);
  for (int sets = 1; sets < PTHREAD_DESTRUCTOR_ITERATIONS; ++sets) {
    SCOPED_TRACE(testing::Message() << "key set again " << sets << " times before the compute");
    const Round r = run_round(s, sets);
    EXPECT_TRUE(r.right);
    EXPECT_EQ(r.members, kTeam * kThreads) << "the computes did not run on teams of " << kTeam;
    EXPECT_EQ(r.threads, s.before) << "helpers outlived their threads";
  }
}

// Every later thread of the process gets futex_waitv (x86-64's call 449)
// refused, as a kernel without it does; false where no filter can be
// installed.
constexpr int kFutexWaitv = 449;
bool refuse_futex_waitv() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFutexWaitv, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {sizeof filter / sizeof filter[0], filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 &&
         syscall(kFutexWaitv, nullptr, 0, 0, nullptr, 0) == -1 && errno == ENOSYS;
}

// The last round alone, in a child whose kernel calls lack futex_waitv.
TEST(DestructorRounds, HelpersOfAFirstTeamInTheLastRoundEndWithoutFutexWaitv) {
  constexpr int kNoFilter = 77;
  const zeb_test::ChildResult child = zeb_test::run_in_child(
      [] {
        if (!refuse_futex_waitv()) return kNoFilter;
        const Transform s;
        if (!s.d) return 1;
        const Round r = run_round(s, PTHREAD_DESTRUCTOR_ITERATIONS - 1);
        if (!r.right) return 2;
        if (r.members != kTeam * kThreads) return 3;
        return r.threads == s.before ? 0 : 4;
      },
      60);
  if (child.exit_code == kNoFilter) GTEST_SKIP() << "no system call filter can be installed here";
  EXPECT_EQ(child.exit_code, 0) << "1: no descriptor, 2: a wrong compute, 3: not on teams of " << kTeam
                                << ", 4: helpers outlived their threads, -1: the child hung";
}

// Program threads one after another, each computing once on a team in the
// last round: the cache holds what the last of them left alone (the next
// gives it back), as many bytes as a thread holds while it computes.
TEST(DestructorRounds, ThreadsFirstComputingInTheLastRoundLeaveNoBuffers) {
  const Transform t;
  ASSERT_NE(t.d, nullptr);
  Held first{};
  for (int i = 1; i <= 40; ++i) {
    Job j{t.d, &t.x, &t.ref, PTHREAD_DESTRUCTOR_ITERATIONS - 1};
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
