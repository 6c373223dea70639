// What threads leave behind them: program threads that each compute once on
// a team and end keep no buffers after they have ended, and a child forked
// while other threads compute, or hold the library's lock, commits and
// computes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "bench/support/resident_memory.h"
#include "dfti/dfti.h"
#include "service/service.h"
#include "service/thread_team.h"
#include "tests/service/child.h"
#include "tests/service/fake_machine.h"
#include "tests/support/buffers_held.h"

namespace {

// Teams of two on any machine: where it has one processor the library's
// probe is shown two, and the budget has each caller run the member it
// holds back.
const bool g_two_shown = zeb_test::ensure_processors(2);

// A child that has not finished by then hangs.
constexpr double kChildSeconds = 5;

using zeb_test::Held;
using zeb_test::held;

// One out-of-place forward transform of n points: complex, or on split
// storage, or real.
enum class Kind { complex, split, real };
struct Transform {
  Kind kind;
  int64_t n;
  int64_t user_threads = 1;
};

class Descriptor {
 public:
  explicit Descriptor(const Transform& t) : t_(t), in_(2 * t.n + 2), out_(2 * t.n + 2) {
    for (size_t i = 0; i < in_.size(); ++i) in_[i] = std::sin(0.37 * static_cast<double>(i));
    status_ = dfti_create_descriptor_1d_double(&d_, t.kind == Kind::real ? DFTI_REAL : DFTI_COMPLEX_DOMAIN, t.n);
    if (status_ == 0) status_ = dfti_set_value(d_, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (status_ == 0 && t.kind == Kind::split)
      status_ = dfti_set_value(d_, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT);
    if (status_ == 0 && t.user_threads > 1)
      status_ = dfti_set_value(d_, DFTI_NUMBER_OF_USER_THREADS, t.user_threads);
    if (status_ == 0) status_ = dfti_commit_descriptor(d_);
  }
  ~Descriptor() { dfti_free_descriptor(&d_); }
  int64_t status() const { return status_; }

  // The status of one call, with arrays of the caller's own when several
  // threads compute at once.
  int64_t forward(std::vector<double>* out) {
    double* x = in_.data();
    double* y = out->data();
    if (t_.kind != Kind::split) return dfti_compute_forward(d_, x, y);
    return dfti_compute_forward(d_, x, x + t_.n, y, y + t_.n);
  }
  int64_t forward() { return forward(&out_); }
  const std::vector<double>& result() const { return out_; }
  size_t doubles() const { return out_.size(); }

 private:
  Transform t_;
  dfti_descriptor* d_ = nullptr;
  std::vector<double> in_, out_;
  int64_t status_;
};

std::atomic<int64_t> widest_team{0};
void note_team(int64_t, int64_t nthr) {
  int64_t w = widest_team.load();
  while (nthr > w && !widest_team.compare_exchange_weak(w, nthr)) {
  }
}

// Under AddressSanitizer the allocator is the sanitizer's: it holds freed
// blocks back in its quarantine (so VmRSS grows whatever the cache gives
// back, while the cache's own counts stay exact), and it takes no lock around
// fork() (see the fork case below).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif

// Threads one after another, each computing once on a team: after the first
// ten, every thread that ends takes its buffers (and its helpers' buffers)
// with it, so what the cache holds stays what it was, and so does VmRSS.
// The complex transform is long enough for a team of two to pay on every
// class, so that a team runs on every machine (see g_two_shown).
TEST(ShortLivedThreads, KeepNoBuffersOnceTheyHaveEnded) {
  const Transform cases[] = {{Kind::complex, 262144}, {Kind::split, 65536}, {Kind::real, 65536}};
  zeb_serv_team_watch = note_team;
  for (const Transform& t : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(t.kind) << ", " << t.n << " points");
    Descriptor d(t);
    ASSERT_EQ(d.status(), 0);
    ASSERT_EQ(d.forward(), 0);
    const std::vector<double> alone = d.result();
    widest_team = 0;
    Held first{};
    long rss_first = 0;
    for (int i = 1; i <= 100; ++i) {
      std::vector<double> y(d.doubles());
      int64_t status = -1;
      std::thread([&] { status = d.forward(&y); }).join();
      ASSERT_EQ(status, 0) << "thread " << i;
      ASSERT_EQ(y, alone) << "thread " << i;
      const Held now = held();
      if (i == 10) {
        first = now;
        rss_first = zeb_bench::resident_kib();
      } else if (i > 10) {
        ASSERT_EQ(now.records, first.records) << "thread " << i;
        ASSERT_EQ(now.bytes, first.bytes) << "thread " << i;
      }
    }
    if (!kSanitizerAllocator) {
      EXPECT_LE(zeb_bench::resident_kib(), rss_first + rss_first / 10)
          << "VmRSS in KiB after 100 threads, against after 10";
    }
    if (t.kind == Kind::complex) {
      EXPECT_GT(widest_team.load(), 1) << "no team ran" << (g_two_shown ? " (the probe shown two processors)" : "");
    }
  }
  zeb_serv_team_watch = nullptr;
}

// What a forked child does: a descriptor declared for two user threads
// takes the service lock at each compute.
int compute_on_a_fresh_descriptor() {
  Descriptor d({Kind::complex, 1024, 2});
  if (d.status() != 0 || d.forward() != 0) return 1;
  // The transform of x[k] = sin(0.37 k) at bin 0 is the plain sum.
  double re = 0, im = 0;
  for (int64_t k = 0; k < 1024; ++k) {
    re += std::sin(0.37 * static_cast<double>(2 * k));
    im += std::sin(0.37 * static_cast<double>(2 * k + 1));
  }
  return std::abs(d.result()[0] - re) < 1e-11 && std::abs(d.result()[1] - im) < 1e-11 ? 0 : 2;
}

// A child forked while another thread holds the service lock: the fork
// waits for the lock, so that the child's copy of it is free.
TEST(Fork, AChildForkedWhileAnotherThreadHoldsTheLockComputes) {
  std::atomic<int> step{0};
  std::thread holder([&] {
    zeb_serv_lock();
    step = 1;
    while (step.load() != 2) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    zeb_serv_unlock();
  });
  while (step.load() != 1) std::this_thread::yield();
  step = 2;
  const int code = zeb_test::run_in_child(compute_on_a_fresh_descriptor, kChildSeconds).exit_code;
  holder.join();
  EXPECT_EQ(code, 0) << "-1: the child hung";
}

// Children forked again and again beside two threads that take the lock
// often: one computing on a descriptor declared for two user threads (a
// slot at every call), one starting a new thread for each call on a team
// (a record at each start and its return at each end).
TEST(Fork, ChildrenForkedBesideComputingThreadsAllFinish) {
  if (kSanitizerAllocator) {
    // This compiler's AddressSanitizer allocator takes no lock around fork(),
    // so a child forked while another thread allocates can wait in it for
    // ever; the plain build runs the case.
    GTEST_SKIP() << "the sanitizer's allocator is not fork-safe beside allocating threads";
  }
  Descriptor shared({Kind::complex, 1024, 2});
  Descriptor team({Kind::complex, 65536});
  ASSERT_EQ(shared.status(), 0);
  ASSERT_EQ(team.status(), 0);
  std::atomic<bool> stop{false};
  std::atomic<int64_t> failures{0};
  std::thread slots([&] {
    std::vector<double> y(shared.doubles());
    while (!stop.load())
      if (shared.forward(&y) != 0) ++failures;
  });
  std::thread starts([&] {
    std::vector<double> y(team.doubles());
    while (!stop.load())
      std::thread([&] {
        if (team.forward(&y) != 0) ++failures;
      }).join();
  });
  int hung = 0, failed = 0;
  for (int i = 0; i < 200; ++i) {
    const int code = zeb_test::run_in_child(compute_on_a_fresh_descriptor, kChildSeconds).exit_code;
    hung += code == -1;
    failed += code > 0;
    if (hung > 0) break;
  }
  stop = true;
  slots.join();
  starts.join();
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
