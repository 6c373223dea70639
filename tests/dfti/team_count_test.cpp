// The thread count a committed descriptor reads back (DFTI_THREAD_CAP) and
// the one its plan text ends with are the team its computes run on, the
// team its plan holds.  The
// members that run are counted as the threading layer numbers them: every
// member of a team announces itself to the layer's watch.  Each case runs
// in a child of its own, since the thread environment is read once per
// process.
#include <gtest/gtest.h>
#include <omp.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "dfti/descriptor.h"
#include "service/thread_team.h"
#include "tests/service/child.h"
#include "tests/service/fake_machine.h"

namespace {

std::atomic<uint64_t> g_seen{0};  // member numbers 0 to 63 seen while counting
std::atomic<int> g_on_caller{0};   // members the calling thread ran
pthread_t g_caller;

void watch(int64_t ithr, int64_t) {
  if (ithr >= 0 && ithr < 64) g_seen.fetch_or(uint64_t{1} << ithr);
  if (pthread_equal(pthread_self(), g_caller)) ++g_on_caller;
}

struct Counts {
  int read_back = -1, printed = -1, ran = -1;
};

int threads_of_one_call(const zeb_bench::ZebRun& run, std::vector<double>& in, std::vector<double>& out) {
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<double>((i * 7919) % 1000) / 1000.0 - 0.5;
  g_seen = 0;
  g_on_caller = 0;
  g_caller = pthread_self();
  zeb_serv_team_watch = watch;
  const int64_t status = run.run(in.data(), out.data());
  zeb_serv_team_watch = nullptr;
  // A call that started no team announced no member.
  return status != 0 ? -1 : std::max(1, __builtin_popcountll(g_seen.load()));
}

// In the child: commit the problem with the cap and user threads given,
// then compute it in its direction.
int measure(const std::string& text, int cap, int user_threads) {
  zeb_bench::Problem p;
  std::string reason;
  if (!zeb_bench::parse_problem(text, &p, &reason)) return 3;
  zeb_bench::ZebRun run(p, cap);
  dfti_descriptor* d = run.descriptor();
  if (run.status() != 0) return 4;
  if (user_threads > 1 && (dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{user_threads}) != 0 ||
                           dfti_commit_descriptor(d) != 0))
    return 5;
  Counts c;
  int64_t read_back = 0;
  if (dfti_get_value(d, DFTI_THREAD_CAP, &read_back) != 0) return 6;
  c.read_back = static_cast<int>(read_back);
  c.printed = run.plan_threads();
  // Every driver runs the team of the plan: the count the commit worked
  // the team out in is left at another value, which a driver reading it
  // would run.
  d->thread_count = d->plan.team.count == 1 ? 8 : 1;
  const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
  std::vector<double> in(static_cast<size_t>(doubles)), out(static_cast<size_t>(doubles));
  c.ran = threads_of_one_call(run, in, out);
  printf("%d %d %d %s", c.read_back, c.printed, c.ran, run.plan().c_str());
  return 0;
}

Counts in_child(const std::function<void()>& setup, const std::string& text, int cap, int user_threads,
                std::string* plan) {
  const zeb_test::ChildResult r = zeb_test::run_in_child([&] {
    setup();
    return measure(text, cap, user_threads);
  });
  Counts c;
  int used = 0;
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(sscanf(r.output.c_str(), "%d %d %d %n", &c.read_back, &c.printed, &c.ran, &used), 3)
      << r.output;
  *plan = r.output.substr(static_cast<size_t>(used));
  return c;
}

struct Case {
  const char* problem;
  int cap;           // DFTI_THREAD_CAP, 0 leaves it to the library
  int user_threads;  // DFTI_NUMBER_OF_USER_THREADS
};

// Batches, single transforms on a team (four-step, parallel power of two,
// blocked team, large real, split storage), the sizes just below a team,
// several dimensions, several user threads, and the fixed lengths of the
// AVX classes: a lone transform, a batch of one pair of 96 points and a
// batch of fewer transforms than the cap.
const Case kCases[] = {
    {"ocf64*10000", 16, 1},  {"ocb64*3", 8, 1},        {"icf1024*7", 4, 1},     {"ocf2048", 4, 1},
    {"ocf8192", 4, 1},       {"ocf65536", 16, 1},      {"icf65536", 2, 1},      {"ocf100000", 8, 1},
    {"orf65536", 16, 1},     {"irb65536", 16, 1},      {"orf32768", 4, 1},      {"orf64*100", 8, 1},
    {"osf65536", 16, 1},     {"isb32768", 16, 1},      {"osf16384", 16, 1},     {"osf65536", 2, 1},
    {"osf16*3", 8, 1},       {"osf16*100", 8, 1},      {"isf1024*7", 4, 1},     {"ocf64x64", 4, 1},
    {"orf64x64", 4, 1},      {"osf64x64", 4, 1},       {"osf65536", 16, 2},     {"osf1024*100", 16, 2},
    {"ocf64*10000", 16, 2},  {"orf64*10000", 0, 2},    {"ocf64*10000", 0, 1},   {"orf1048576", 0, 1},
    {"icf262144", 3, 1},     {"ocf1048576", 2, 1},     {"ocf96", 3, 1},         {"icb168", 4, 1},
    {"icf96*2", 3, 1},       {"ocb168*3", 4, 1},       {"ocf96*6", 4, 1},
};

TEST(TeamCount, ReadBackAndPrintedCountsAreTheTeamThatRuns) {
  // Shown four processors, and given four threads, where it has fewer, a
  // child plans the teams four would have.
  const auto four_at_least = [] {
    if (zeb_test::ensure_processors(4)) setenv("ZEB_NUM_THREADS", "4", 1);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.problem) + " cap " + std::to_string(c.cap) + " user threads " +
                 std::to_string(c.user_threads));
    std::string plan;
    const Counts n = in_child(four_at_least, c.problem, c.cap, c.user_threads, &plan);
    SCOPED_TRACE(plan);
    EXPECT_EQ(n.printed, n.read_back);
    EXPECT_EQ(n.ran, n.read_back);
    if (c.cap > 0) {
      EXPECT_LE(n.read_back, c.cap);
    }
    if (c.user_threads > 1) {
      EXPECT_EQ(n.read_back, 1);
    }
  }
}

// A cap below the domain's count (64 threads asked of the environment)
// bounds every driver's team, with dynamic adjustment on and off: the
// four-step, the parallel power of two, the large real, split storage (one
// transform and a batch) and a batch.
TEST(TeamCount, TheCapBoundsEveryDriverWithDynamicAdjustmentOnAndOff) {
  for (const char* dynamic : {"true", "false"})
    for (const char* problem : {"icf65536", "ocf1048576", "ocf131072", "orf65536", "orf1048576", "osf65536",
                                "osf16*100", "ocf64*10000", "orf64*1000"}) {
      SCOPED_TRACE(std::string(problem) + " dynamic " + dynamic);
      std::string plan;
      const Counts n = in_child(
          [dynamic] {
            setenv("ZEB_NUM_THREADS", "64", 1);
            setenv("ZEB_DYNAMIC", dynamic, 1);
          },
          problem, 3, 1, &plan);
      SCOPED_TRACE(plan);
      EXPECT_GE(n.read_back, 1);
      EXPECT_LE(n.read_back, 3);
      EXPECT_EQ(n.printed, n.read_back);
      EXPECT_EQ(n.ran, n.read_back);
    }
}

// Inside an active parallel region a descriptor committed outside it reads,
// with dynamic adjustment on, 1, the calling thread, which computes there
// alone; with it off the committed team, whose members the calling thread's
// helpers run, or the calling thread one after another where the region may
// not open a level more.  An uncommitted descriptor reads the cap as set.
struct RegionCase {
  const char* dynamic;  // ZEB_DYNAMIC
  int levels;           // omp_set_max_active_levels
  int inside;           // the count read inside the region
  bool on_caller;       // every member runs on the calling thread
};

TEST(TeamCount, InsideAParallelRegion) {
  for (const RegionCase& c : {RegionCase{"true", 1, 1, true}, RegionCase{"false", 1, 3, true},
                              RegionCase{"false", 2, 3, false}}) {
    SCOPED_TRACE(std::string("dynamic ") + c.dynamic + ", levels " + std::to_string(c.levels));
    const zeb_test::ChildResult r = zeb_test::run_in_child([&c] {
      zeb_test::ensure_processors(4);
      setenv("ZEB_DYNAMIC", c.dynamic, 1);
      setenv("ZEB_NUM_THREADS", "3", 1);
      omp_set_max_active_levels(c.levels);
      zeb_bench::Problem p;
      std::string reason;
      if (!zeb_bench::parse_problem("ocf64*10000", &p, &reason)) return 3;
      zeb_bench::ZebRun committed(p, 4);
      dfti_descriptor* uncommitted = nullptr;
      if (committed.status() != 0 ||
          dfti_create_descriptor_1d_double(&uncommitted, DFTI_COMPLEX_DOMAIN, int64_t{64}) ||
          dfti_set_value(uncommitted, DFTI_THREAD_CAP, int64_t{4}))
        return 4;
      const int64_t doubles = p.count * p.output_doubles() + 8;
      std::vector<double> in(static_cast<size_t>(doubles)), out(static_cast<size_t>(doubles));
      int64_t outside = 0, inside = 0, as_set = 0;
      int ran = -1, on_caller = -1;
      dfti_get_value(committed.descriptor(), DFTI_THREAD_CAP, &outside);
#pragma omp parallel num_threads(2)
#pragma omp master
      {
        dfti_get_value(committed.descriptor(), DFTI_THREAD_CAP, &inside);
        dfti_get_value(uncommitted, DFTI_THREAD_CAP, &as_set);
        ran = threads_of_one_call(committed, in, out);
        // With dynamic adjustment on the caller runs the members unannounced:
        // one thread.
        on_caller = std::max(1, g_on_caller.load());
      }
      dfti_free_descriptor(&uncommitted);
      printf("%lld %lld %lld %d %d", static_cast<long long>(outside), static_cast<long long>(inside),
             static_cast<long long>(as_set), ran, on_caller);
      return 0;
    });
    ASSERT_EQ(r.exit_code, 0) << r.output;
    long long outside = 0, inside = 0, as_set = 0;
    int ran = 0, on_caller = 0;
    ASSERT_EQ(sscanf(r.output.c_str(), "%lld %lld %lld %d %d", &outside, &inside, &as_set, &ran, &on_caller), 5)
        << r.output;
    EXPECT_EQ(outside, 3);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(ran, inside);
    if (c.on_caller) {
      EXPECT_EQ(on_caller, ran);
    }
    EXPECT_EQ(as_set, 4);
  }
}

// A process that may use three processors (a container, a scheduler's CPU
// set, taskset) commits at most three threads, however many it asks for.
TEST(TeamCount, ThreeProcessorsCapTheTeam) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  if (CPU_COUNT(&set) < 4) GTEST_SKIP() << "needs four processors, to hold a child to three of them";
  const auto three_processors = [&] {
    cpu_set_t three;
    CPU_ZERO(&three);
    for (int cpu = CPU_SETSIZE - 1, left = 3; cpu >= 0 && left > 0; --cpu)
      if (CPU_ISSET(cpu, &set)) CPU_SET(cpu, &three), --left;
    if (sched_setaffinity(0, sizeof three, &three) != 0) _exit(7);
    setenv("ZEB_NUM_THREADS", "32", 1);
  };
  for (const char* problem : {"ocf64*10000", "ocf1048576", "orf1048576", "osf16*10000"}) {
    SCOPED_TRACE(problem);
    std::string plan;
    const Counts n = in_child(three_processors, problem, 0, 1, &plan);
    SCOPED_TRACE(plan);
    EXPECT_GE(n.read_back, 1);
    EXPECT_LE(n.read_back, 3);
    EXPECT_EQ(n.printed, n.read_back);
    EXPECT_EQ(n.ran, n.read_back);
  }
}

// The processors the child may use: the last `count` of the parent's.
void keep_processors(int count) {
  cpu_set_t set, kept;
  if (sched_getaffinity(0, sizeof set, &set) != 0) _exit(7);
  CPU_ZERO(&kept);
  for (int cpu = CPU_SETSIZE - 1, left = count; cpu >= 0 && left > 0; --cpu)
    if (CPU_ISSET(cpu, &set)) CPU_SET(cpu, &kept), --left;
  if (sched_setaffinity(0, sizeof kept, &kept) != 0) _exit(7);
}

// On one processor no team is planned, whatever the cap: the commit keeps
// the plan one thread runs, the plan of cap 1.
TEST(TeamCount, OneProcessorPlansTheOneThreadPlan) {
  for (const char* dynamic : {"true", "false"})
    for (const char* problem : {"icf65536", "ocf65536", "ocf1048576", "orf1048576", "osf65536", "ocf64*10000"}) {
      SCOPED_TRACE(std::string(problem) + " dynamic " + dynamic);
      const auto one_processor = [dynamic] {
        keep_processors(1);
        setenv("ZEB_DYNAMIC", dynamic, 1);
      };
      std::string plan, one_thread_plan;
      const Counts n = in_child(one_processor, problem, 4, 1, &plan);
      in_child(one_processor, problem, 1, 1, &one_thread_plan);
      EXPECT_EQ(n.read_back, 1);
      EXPECT_EQ(n.ran, 1);
      EXPECT_EQ(plan, one_thread_plan);
    }
}

// Callers on several threads at once share the processors: a caller's
// team takes helpers only where processors are free of the library's
// other callers and their helpers.  The child may use three processors, or
// where the machine has fewer its probe is shown three.
TEST(TeamCount, ConcurrentCallersNeverRunMoreThreadsThanProcessors) {
  static std::atomic<int64_t> most{0}, grants{0}, held_to{0};
  const zeb_test::ChildResult r = zeb_test::run_in_child([] {
    if (!zeb_test::ensure_processors(3)) keep_processors(3);
    setenv("ZEB_NUM_THREADS", "3", 1);
    zeb_serv_team_budget_watch = [](int64_t busy, int64_t processors) {
      int64_t m = most.load();
      while (busy > m && !most.compare_exchange_weak(m, busy)) {
      }
      held_to.store(processors);
      grants.fetch_add(1);
    };
    zeb_bench::Problem p;
    std::string reason;
    if (!zeb_bench::parse_problem("ocf64*10000", &p, &reason)) return 3;
    std::vector<std::thread> callers;
    std::atomic<int> failed{0};
    for (int k = 0; k < 3; ++k)
      callers.emplace_back([&] {
        zeb_bench::ZebRun run(p, 0);
        const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
        std::vector<double> in(static_cast<size_t>(doubles), 0.25), out(static_cast<size_t>(doubles));
        for (int call = 0; call < 200; ++call)
          if (run.status() != 0 || run.run(in.data(), out.data()) != 0) failed.fetch_add(1);
      });
    for (std::thread& t : callers) t.join();
    printf("%lld %lld %lld %d", static_cast<long long>(most.load()), static_cast<long long>(held_to.load()),
           static_cast<long long>(grants.load()), failed.load());
    return 0;
  });
  ASSERT_EQ(r.exit_code, 0) << r.output;
  long long busiest = 0, processors = 0, taken = 0;
  int failed = 0;
  ASSERT_EQ(sscanf(r.output.c_str(), "%lld %lld %lld %d", &busiest, &processors, &taken, &failed), 4) << r.output;
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(processors, 3);
  EXPECT_GT(taken, 0);
  EXPECT_LE(busiest, 3);
}

// With the runtime's threads bound to places (OMP_PROC_BIND, registered
// once so), the calling thread may run on one processor while its teams run
// on every place: the count follows the places, not the calling thread.
TEST(TeamCount, BoundThreadsFollowThePlaces) {
  int processors = 0;
  for (int p = 0; p < omp_get_num_places(); ++p) processors += omp_get_place_num_procs(p);
  if (processors < 2) GTEST_SKIP() << "needs the runtime's threads bound to two processors or more";
  std::string plan;
  const Counts n = in_child([] {}, "ocf64*10000", 0, 1, &plan);
  SCOPED_TRACE(plan);
  EXPECT_GE(n.read_back, 2);
  EXPECT_EQ(n.ran, n.read_back);
}

}  // namespace
