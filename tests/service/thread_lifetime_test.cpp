// Team computes at the edges of a thread's life: from the thread's own
// exit work (a key destructor, a thread_local destructor, the main thread's
// atexit handlers and static destructors), with thread creation failing,
// and with allocations failing at a thread's first team compute.  Each
// answers its status and, where 0, the right values; no helper outlives its
// thread, and the library starts none of the OpenMP runtime's threads.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "tests/service/child.h"
#include "tests/support/processors.h"
#include "tests/support/reference_dft.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);

namespace {

// Allocation failure: while armed, the `fail_at`-th malloc or calloc of the
// process from now answers null; `failed` says whether it came.
std::atomic<int64_t> alloc_countdown{0};
std::atomic<bool> alloc_failed{false};
bool fail_this_allocation() {
  if (alloc_countdown.load(std::memory_order_relaxed) <= 0) return false;
  if (alloc_countdown.fetch_sub(1) != 1) return false;
  alloc_failed = true;
  return true;
}

// Thread creation failure: 0 never, 1 always, 2 all but the first, 3 every
// other, counted from when it was set.
std::atomic<int> create_mode{0};
std::atomic<int> creates{0};

}  // namespace

extern "C" void* malloc(size_t n) { return fail_this_allocation() ? nullptr : __libc_malloc(n); }
extern "C" void* calloc(size_t k, size_t n) { return fail_this_allocation() ? nullptr : __libc_calloc(k, n); }

extern "C" int pthread_create(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const int mode = create_mode.load(), k = creates++;
  if (mode == 1 || (mode == 2 && k > 0) || (mode == 3 && k % 2 == 1)) return EAGAIN;
  return real(t, a, f, arg);
}

namespace {

using zeb_test::cd;

// A transform that commits a team of 3 where there are 3 processors: a
// batch, and single powers of two in and out of place.
struct Case {
  const char* name;
  int64_t n, count;
  bool in_place;
};
const Case kCases[] = {{"ocf64*512", 64, 512, false}, {"icf262144", 262144, 1, true}, {"ocf262144", 262144, 1, false}};

struct Transform {
  const Case* c = nullptr;
  dfti_descriptor* d = nullptr;
  std::vector<cd> x;
  std::vector<zeb_test::cld> ref;  // of every transform of the batch, in turn

  explicit Transform(const Case& k) : c(&k) {
    x = zeb_test::random_complex(static_cast<size_t>(k.n * k.count), 5);
    for (int64_t b = 0; b < k.count; ++b) {
      const std::vector<zeb_test::cld> r = zeb_test::ref_dft(x.data() + b * k.n, static_cast<size_t>(k.n), -1);
      ref.insert(ref.end(), r.begin(), r.end());
    }
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, k.n) != 0) return;
    int64_t st = dfti_set_value(d, DFTI_THREAD_CAP, int64_t{3});
    if (st == 0 && k.count > 1) {
      st = dfti_set_value(d, DFTI_TRANSFORM_COUNT, k.count);
      if (st == 0) st = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, k.n);
      if (st == 0) st = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, k.n);
    }
    if (st == 0 && !k.in_place) st = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (st == 0) st = dfti_commit_descriptor(d);
    if (st != 0) dfti_free_descriptor(&d);
  }
  ~Transform() { dfti_free_descriptor(&d); }

  // One forward compute, the `fail_at`-th allocation of the call failing
  // where above 0: its status, and whether the values are right (or, for a
  // status other than 0, the output array untouched).
  bool run(int64_t* status, int64_t fail_at = 0) const {
    std::vector<cd> in = x, out(x.size(), cd(7, 7));
    alloc_countdown = fail_at;
    *status = c->in_place ? dfti_compute_forward(d, in.data()) : dfti_compute_forward(d, in.data(), out.data());
    alloc_countdown = 0;
    const std::vector<cd>& got = c->in_place ? in : out;
    if (*status != 0) return c->in_place ? got == x : got == std::vector<cd>(x.size(), cd(7, 7));
    return zeb_test::rel_rms_error(got.data(), ref) <= zeb_test::log2_bound(static_cast<size_t>(c->n), 4);
  }
};

int threads_named(bool helpers) {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      char path[300], name[64] = "";
      snprintf(path, sizeof path, "/proc/self/task/%s/comm", e->d_name);
      if (FILE* f = fopen(path, "r")) {
        if (!fgets(name, sizeof name, f)) name[0] = '\0';
        fclose(f);
      }
      n += (strncmp(name, "zeb-team", 8) == 0) == helpers;
    }
    closedir(dir);
  }
  return n;
}
int all_threads() { return threads_named(true) + threads_named(false); }

// Waits for helpers that ended to leave the process's list (their join
// returned, the list may lag).
int settled_threads(int expected) {
  int n = all_threads();
  for (int i = 0; i < 200 && n != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = all_threads();
  }
  return n;
}

// Two threads of the program's own that spin while they live.
struct BusyThreads {
  std::atomic<bool> stop{false};
  std::thread spin[2];
  BusyThreads() {
    for (std::thread& t : spin)
      t = std::thread([this] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyThreads() {
    stop = true;
    for (std::thread& t : spin) t.join();
  }
};

class ThreadLifetime : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!zeb_test::has_processors(3, "team computes at a thread's edges")) GTEST_SKIP();
  }
};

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
  const int before = all_threads();
  for (int first_at_exit = 0; first_at_exit < 2; ++first_at_exit) {
    Outcome o;
    KeyJob job{&t, &o};
    std::thread([&] {
      at_exit_local = {&t, &o};  // made before the first compute, destroyed before the key
      pthread_setspecific(key, &job);
      if (!first_at_exit) o.note(t);
    }).join();
    EXPECT_EQ(o.calls.load(), first_at_exit ? 2 : 3);
    EXPECT_EQ(o.wrong.load(), 0) << (first_at_exit ? "first compute at exit" : "after a compute");
    EXPECT_EQ(settled_threads(before), before) << "helpers left behind";
  }
  pthread_key_delete(key);
}

// The main thread computes in its atexit handlers and static destructors,
// after a team compute of its own.
const Transform* g_exit_transform = nullptr;
void compute_at_exit() {
  int64_t st = -1;
  const bool right = g_exit_transform->run(&st);
  printf("atexit %lld %d\n", static_cast<long long>(st), right ? 1 : 0);
  fflush(stdout);
}

TEST_P(ThreadLifetime, TheMainThreadComputesAtExit) {
  const Case c = GetParam();
  const zeb_test::ChildResult r = zeb_test::run_in_child(
      [c] {
        static Transform t(c);  // a static destructor after the atexit handler
        struct Last {
          ~Last() { compute_at_exit(); }
        };
        static Last last;
        if (!t.d) return 2;
        g_exit_transform = &t;
        int64_t st = -1;
        if (!t.run(&st) || st != 0) return 3;
        atexit(compute_at_exit);
        exit(0);
      },
      60);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "atexit 0 1\natexit 0 1\n");
}

// Beside two busy threads of the program, fresh threads compute while
// thread creation always fails, fails after one thread, or every other
// time: the team shrinks and the values are right.
TEST_P(ThreadLifetime, ThreadCreationFails) {
  const Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  const BusyThreads busy;
  for (int mode : {1, 2, 3}) {
    Outcome o;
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
  for (int round = 0; round < 3; ++round) {
    std::thread([&] {
      Outcome o;
      for (int call = 0; call < 20; ++call) o.note(t);
      EXPECT_EQ(o.wrong.load(), 0);
      EXPECT_EQ(threads_named(false), own + 1);
    }).join();
    EXPECT_EQ(threads_named(false), own);
  }
}

// The k-th allocation of a thread's first team compute fails, for every k
// until one compute makes none fail: each answers 1 with its output
// untouched, or 0 with the right values, and nothing aborts.
TEST_P(ThreadLifetime, AllocationFailsAtAThreadsFirstTeamCompute) {
  const Transform t(GetParam());
  ASSERT_NE(t.d, nullptr);
  for (int64_t k = 1;; ++k) {
    ASSERT_LT(k, 2000) << "allocations do not end";
    int64_t st = -1;
    bool right = false, failed = false;
    std::thread([&] {
      alloc_failed = false;
      right = t.run(&st, k);
      failed = alloc_failed.load();
    }).join();
    EXPECT_TRUE(st == 0 || st == 1) << "allocation " << k << ": status " << st;
    EXPECT_TRUE(right) << "allocation " << k << ": status " << st;
    if (!failed) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Teams, ThreadLifetime, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) {
                           std::string s = i.param.name;
                           for (char& ch : s)
                             if (ch == '*') ch = 'x';
                           return s;
                         });

}  // namespace
