// Team computes at the edges of a thread's life: from the thread's own
// exit work (a key destructor, a thread_local destructor, the main thread's
// atexit handlers and static destructors) and with thread creation
// failing.  Each answers its status and, where 0, the right values, on
// the team of 3 its commit planned; no helper outlives its thread, and the
// library starts none of the OpenMP runtime's threads.  On a machine of
// fewer than 3 processors the library's probe is shown 3, so that commits
// plan those teams everywhere (the processor budget then has each caller
// run the members it holds back).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/service/child.h"
#include "tests/service/fake_machine.h"
#include "tests/service/team_transforms.h"

namespace {

// Thread creation failure: 0 never, 1 always, 2 all but the first, 3 every
// other, counted from when it was set.
std::atomic<int> create_mode{0};
std::atomic<int> creates{0};

}  // namespace

extern "C" int pthread_create(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const int mode = create_mode.load(), k = creates++;
  if (mode == 1 || (mode == 2 && k > 0) || (mode == 3 && k % 2 == 1)) return EAGAIN;
  return real(t, a, f, arg);
}

namespace {

using zeb_test::BusyThreads;
using zeb_test::Case;
using zeb_test::TeamsSeen;
using zeb_test::Transform;
using zeb_test::all_threads;
using zeb_test::expect_teams_of_three;
using zeb_test::settled_threads;
using zeb_test::threads_named;

// Before the library's first call (see the top of the file).
const bool g_three_shown = zeb_test::ensure_processors(3);

class ThreadLifetime : public testing::TestWithParam<Case> {};

struct Outcome {
  std::atomic<int> calls{0}, wrong{0};
  void note(const Transform& t) {
    int64_t st = -1;
    const bool right = t.run(&st);
    ++calls;
    if (st != 0 || !right) ++wrong;
  }
};

// The exit work of a thread that ran teams: computes from a key destructor
// and from a thread_local destructor made before the first compute give
// the right values, and the thread's helpers end with it.
struct ComputeAtExit {
  const Transform* t;
  Outcome* o;
  ~ComputeAtExit() {
    if (t) o->note(*t);
  }
};
thread_local ComputeAtExit at_exit_local{nullptr, nullptr};

struct KeyJob {
  const Transform* t;
  Outcome* o;
};
void key_destructor(void* job) {
  KeyJob* j = static_cast<KeyJob*>(job);
  j->o->note(*j->t);
}

TEST_P(ThreadLifetime, ComputesFromTheThreadsExitWork) {
  const Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  pthread_key_t key;
  ASSERT_EQ(pthread_key_create(&key, key_destructor), 0);
  // ThreadSanitizer starts a thread of its own at the program's first
  // thread creation: a plain thread started, joined and gone from the list
  // first puts that one in the count before, so only threads the computes
  // leave make a difference.
  pid_t plain = 0;
  std::thread([&] { plain = gettid(); }).join();
  const std::string task = "/proc/self/task/" + std::to_string(plain);
  zeb_test::settled([&] { return access(task.c_str(), F_OK) == 0 ? 1 : 0; }, 0);
  const int before = all_threads();
  for (int first_at_exit = 0; first_at_exit < 2; ++first_at_exit) {
    Outcome o;
    KeyJob job{&t, &o};
    const TeamsSeen seen;
    std::thread([&] {
      // Made before the first compute, destroyed before the key.
      at_exit_local.t = &t;
      at_exit_local.o = &o;
      pthread_setspecific(key, &job);
      if (!first_at_exit) o.note(t);
    }).join();
    EXPECT_EQ(o.calls.load(), first_at_exit ? 2 : 3);
    EXPECT_EQ(o.wrong.load(), 0) << (first_at_exit ? "first compute at exit" : "after a compute");
    expect_teams_of_three(t, seen, o.calls.load());
    EXPECT_EQ(settled_threads(before), before) << "helpers left behind";
  }
  pthread_key_delete(key);
}

// The main thread computes in its atexit handlers and static destructors,
// after a team compute of its own: each prints its status, whether its
// values are right and whether its committed team of 3 ran.
const Transform* g_exit_transform = nullptr;
const TeamsSeen* g_exit_seen = nullptr;
void compute_at_exit() {
  const int64_t before = g_exit_seen->members();
  int64_t st = -1;
  const bool right = g_exit_transform->run(&st);
  const bool team = g_exit_transform->team == 3 && g_exit_seen->widest() == 3 && g_exit_seen->members() >= before + 3;
  printf("atexit %lld %d %d\n", static_cast<long long>(st), right ? 1 : 0, team ? 1 : 0);
  fflush(stdout);
}

TEST_P(ThreadLifetime, TheMainThreadComputesAtExit) {
  const Case c = GetParam();
  const zeb_test::ChildResult r = zeb_test::run_in_child(
      [c] {
        static const TeamsSeen seen;  // destroyed after both computes
        static Transform t(c);  // a static destructor after the atexit handler
        struct Last {
          ~Last() { compute_at_exit(); }
        };
        static Last last;
        if (!t.d) return 2;
        g_exit_transform = &t;
        g_exit_seen = &seen;
        int64_t st = -1;
        if (!t.run(&st) || st != 0) return 3;
        atexit(compute_at_exit);
        exit(0);
      },
      60);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "atexit 0 1 1\natexit 0 1 1\n");
}

// Beside two busy threads of the program, fresh threads compute while
// thread creation always fails, fails after one thread, or every other
// time: each tries to start helpers, its team's members run on the helpers
// it has and on itself, and the values are right.
TEST_P(ThreadLifetime, ThreadCreationFails) {
  const Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  const BusyThreads busy;
  for (int mode : {1, 2, 3}) {
    Outcome o;
    const TeamsSeen seen;
    // The computing thread itself is started before creation fails.
    std::atomic<bool> go{false};
    std::thread user([&] {
      while (!go.load()) std::this_thread::yield();
      for (int call = 0; call < 4; ++call) o.note(t);
    });
    creates = 0;
    create_mode = mode;
    go = true;
    user.join();
    create_mode = 0;
    EXPECT_EQ(o.wrong.load(), 0) << "creation mode " << mode;
    EXPECT_GT(creates.load(), 0) << "creation mode " << mode << ": no thread creation was tried";
    expect_teams_of_three(t, seen, o.calls.load());
  }
}

// Beside two busy threads, with helpers started and ended, the threads of
// the process are the program's own and the library's named helpers: no
// OpenMP runtime thread.
TEST_P(ThreadLifetime, NoRuntimeThreadsInAProgramWithoutOpenMP) {
  const Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  const BusyThreads busy;
  const int own = threads_named(false);
  const TeamsSeen seen;
  for (int round = 0; round < 3; ++round) {
    std::thread([&] {
      Outcome o;
      for (int call = 0; call < 20; ++call) o.note(t);
      EXPECT_EQ(o.wrong.load(), 0);
      EXPECT_EQ(threads_named(false), own + 1);
    }).join();
    EXPECT_EQ(zeb_test::settled([] { return threads_named(false); }, own), own);
  }
  expect_teams_of_three(t, seen, 3 * 20);
}

INSTANTIATE_TEST_SUITE_P(Teams, ThreadLifetime, testing::ValuesIn(zeb_test::kCases), zeb_test::case_name);

}  // namespace
