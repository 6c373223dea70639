// The team threads: every member runs exactly once and has returned when
// the call does; a member no helper has taken runs on the calling thread,
// so a helper that never wakes holds up nothing; a forked child and a
// thread that ends have helpers of their own, and those end with it; idle
// helpers sleep until they are woken; right
// after the program's own OpenMP region the members still run on the
// helpers, never on the runtime's threads.
#include <dirent.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "service/thread_platform.h"
#include "service/thread_team.h"
#include "tests/support/process_threads.h"
#include "tests/support/processors.h"
#include "tests/service/child.h"

namespace {

constexpr int kTeam = 4;

struct Runs {
  std::atomic<int> count[kTeam] = {};
  std::atomic<int> wrong{0};
  std::thread::id caller;
  std::atomic<int> on_caller{0};
};

void count_member(void* job, int64_t ithr, int64_t nthr) {
  Runs& r = *static_cast<Runs*>(job);
  if (nthr != kTeam || ithr < 0 || ithr >= kTeam || zeb_serv_team_member() != ithr || !zeb_serv_in_team()) ++r.wrong;
  if (ithr == kTeam - 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
  if (ithr >= 0 && ithr < kTeam) ++r.count[ithr];
  if (std::this_thread::get_id() == r.caller) ++r.on_caller;
}

std::atomic<int> helper_sleeps{0};
std::atomic<bool> quiet{false};
void counted_wait(zeb_serv_life* life, const int32_t* p, int32_t expected) {
  ++helper_sleeps;
  zeb_serv_life_wait(life, p, expected);
}
void switched_wake(const int32_t* p) {
  if (!quiet.load()) zeb_serv_plat_wake_all(p);
}

// With the helpers asleep and never woken, the caller runs every member
// itself; the helpers, woken by a later call, find those offers taken and
// serve the next ones.  First in the process, on a thread of its own, so
// that every helper starts after the waits are substituted and ends
// before they are restored.
TEST(TeamThreads, AMemberNoHelperTookRunsOnTheCaller) {
  const zeb_serv_wait_ops_t saved = zeb_serv_wait_ops;
  zeb_serv_wait_ops = {zeb_serv_plat_wait_while, switched_wake, nullptr, counted_wait};
  Runs first, held, after;
  std::thread caller([&] {
    zeb_serv_team_run(kTeam, count_member, &first);
    for (int i = 0; i < 10000 && helper_sleeps.load() < kTeam - 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // From the count into the sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (helper_sleeps.load() < kTeam - 1) return;
    quiet = true;
    held.caller = std::this_thread::get_id();
    zeb_serv_team_run(kTeam, count_member, &held);
    quiet = false;
    for (int call = 1; call <= 20; ++call) zeb_serv_team_run(kTeam, count_member, &after);
  });
  caller.join();
  zeb_serv_wait_ops = saved;
  ASSERT_GE(helper_sleeps.load(), kTeam - 1) << "the helpers never slept";
  for (int h = 0; h < kTeam; ++h) EXPECT_EQ(held.count[h].load(), 1) << "member " << h;
  EXPECT_EQ(held.on_caller.load(), kTeam);
  for (int h = 0; h < kTeam; ++h) EXPECT_EQ(after.count[h].load(), 20) << "member " << h;
  EXPECT_EQ(first.wrong.load() + held.wrong.load() + after.wrong.load(), 0);
}

// Each member runs once per call, whether the caller or a helper takes it,
// and the last member (the slowest) has returned when the call does.
TEST(TeamThreads, EveryMemberRunsOnceAndHasReturned) {
  Runs r;
  r.caller = std::this_thread::get_id();
  for (int call = 1; call <= 500; ++call) {
    zeb_serv_team_run(kTeam, count_member, &r);
    for (int h = 0; h < kTeam; ++h) ASSERT_EQ(r.count[h].load(), call) << "member " << h << ", call " << call;
  }
  EXPECT_EQ(r.wrong.load(), 0);
  EXPECT_FALSE(zeb_serv_in_team());
  EXPECT_EQ(zeb_serv_team_member(), 0);
}

// Members that wait for one another: each raises its flag and waits for all.
void meet(void* job, int64_t ithr, int64_t nthr) {
  std::atomic<int>* flags = static_cast<std::atomic<int>*>(job);
  flags[ithr] = 1;
  for (int64_t t = 0; t < nthr; ++t)
    while (!flags[t].load()) std::this_thread::yield();
}

int meet_once() {
  std::atomic<int> flags[kTeam] = {};
  zeb_serv_team_run(kTeam, meet, flags);
  for (auto& f : flags)
    if (!f.load()) return 1;
  return 0;
}

// The child has none of its parent's helpers: its members, which wait for
// one another, need helpers of its own.
TEST(TeamThreads, AForkedChildStartsHelpersOfItsOwn) {
  ASSERT_EQ(meet_once(), 0);
  const zeb_test::ChildResult child = zeb_test::run_in_child([] {
    alarm(20);  // a team waiting for its parent's helpers ends here
    return meet_once() + meet_once();
  });
  EXPECT_EQ(child.exit_code, 0);
}

TEST(TeamThreads, HelpersEndWithTheirThread) {
  const int before = zeb_test::process_threads();
  for (int round = 0; round < 3; ++round) {
    std::thread user([] { EXPECT_EQ(meet_once(), 0); });
    user.join();
  }
  EXPECT_EQ(zeb_test::process_threads(), before);
}

// Each helper of the process (the threads named as helpers), by thread
// identifier: its voluntary context switches, and whether it sleeps.
struct HelperState {
  long switches = 0;
  bool asleep = false;
};
std::map<std::string, HelperState> helper_states() {
  std::map<std::string, HelperState> states;
  DIR* d = opendir("/proc/self/task");
  if (!d) return states;
  while (dirent* e = readdir(d)) {
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(task + "/comm");
    std::string name;
    if (e->d_name[0] == '.' || !std::getline(comm, name) || name != "zeb-team") continue;
    std::ifstream status(task + "/status");
    HelperState& h = states[e->d_name];
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0) h.asleep = line.find('S', 6) != std::string::npos;
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) h.switches = std::stol(line.substr(24));
    }
  }
  closedir(d);
  return states;
}

// Between calls a helper sleeps until it is woken: the helpers of threads
// that ran teams and now wait switch out not once in two seconds.
TEST(TeamThreads, IdleHelpersSleepUntilWoken) {
  constexpr int kUsers = 3;
  std::atomic<int> ran{0};
  std::promise<void> leave;
  const std::shared_future<void> left = leave.get_future().share();
  std::vector<std::thread> users;
  for (int u = 0; u < kUsers; ++u)
    users.emplace_back([&] {
      ran += meet_once() == 0;
      left.wait();
    });
  while (ran.load() < kUsers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // From the end of their spin into their sleep, however long a loaded
  // machine keeps them from it.
  std::map<std::string, HelperState> before = helper_states();
  for (int i = 0; i < 500; ++i) {
    bool all = true;
    for (const auto& h : before) all = all && h.second.asleep;
    if (all) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    before = helper_states();
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::map<std::string, HelperState> after = helper_states();
  leave.set_value();
  for (std::thread& u : users) u.join();
  long woken = 0;
  int seen = 0;
  for (const auto& [tid, state] : after)
    if (before.count(tid)) {
      woken += state.switches - before.at(tid).switches;
      ++seen;
    }
  EXPECT_GE(seen, kUsers * (kTeam - 1)) << "the helpers of the waiting threads were not found";
  EXPECT_EQ(woken, 0) << "wake-ups of " << seen << " idle helpers in two seconds";
}

struct Where {
  std::atomic<int> runs{0}, on_runtime{0};
};

// Long enough that a helper kept from its processor begins late.
void where_member(void* job, int64_t ithr, int64_t nthr) {
  Where& w = *static_cast<Where*>(job);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(300)) {
  }
  ++w.runs;
  if (ithr == 1 && omp_in_parallel() && omp_get_thread_num() == 1) ++w.on_runtime;
}

// The program's region on both processors, then a team of two: the
// runtime's second thread spins where the helper would run.
int region_then_team(Where* w) {
  double sum = 0;
#pragma omp parallel for reduction(+ : sum) num_threads(2)
  for (int i = 0; i < 20000; ++i) sum += i * 0.5;
  zeb_serv_team_run(2, where_member, w);
  return sum > 0 ? 0 : 1;
}

// Runs body on a thread of its own held to two of the process's processors;
// the runtime's threads and the helpers it starts inherit that.
template <class Body> void on_two_processors(const Body& body) {
  std::thread([&] {
    ASSERT_TRUE(zeb_test::hold_to_two_processors());
    body();
  }).join();
}

// On two processors, calls that follow the program's own regions, while its
// threads still spin, run on the library's helpers and the caller alone.
TEST(TeamThreads, AfterTheProgramsRegionMembersRunOnTheHelpers) {
  ZEB_SKIP_WITHOUT_PROCESSORS(2, "members beside the runtime's spinning threads");
  Where seen;
  on_two_processors([&] {
    for (int call = 0; call < 300; ++call) ASSERT_EQ(region_then_team(&seen), 0);
  });
  EXPECT_EQ(seen.runs.load(), 600);
  EXPECT_EQ(seen.on_runtime.load(), 0);
}

}  // namespace
