// The barrier of the threading record, on a synthetic machine of four
// processors with a policy of three threads: a planned run of three, which
// the budget gives a helper for one member only (another caller's team
// holds two processors), the caller running the other two in turn, passes
// it; a syncable team of three still meets there.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"
#include "tests/service/child.h"
#include "tests/service/fake_machine.h"

namespace {

constexpr int kTeam = 3;
constexpr int kRounds = 50;

// Installed before main, ahead of the first (and only) topology probe.
struct FourProcessors {
  zeb_test::FakeMachine machine = zeb_test::plain_machine(4);
  FourProcessors() { zeb_test::install_fake_machine(&machine); }
} four_processors;

struct Seen {
  std::atomic<int> members{0}, wrong_nthr{0}, early{0};
  std::atomic<int> arrived[kTeam] = {};
};

// Another caller's planned team of two, holding its two processors of the
// budget while its member 1 waits.
std::atomic<bool> holding{false}, let_go{false};
int64_t hold(int64_t ithr, int64_t, void*) {
  if (ithr != 1) return 0;
  holding = true;
  while (!let_go) std::this_thread::yield();
  return 0;
}

std::atomic<int> budget_takes{0};
std::atomic<int64_t> last_busy{0}, last_processors{0};

int64_t meet_often(int64_t, int64_t nthr, void* arg) {
  Seen& s = *static_cast<Seen*>(arg);
  ++s.members;
  if (nthr != kTeam) ++s.wrong_nthr;
  for (int round = 0; round < kRounds; ++round) ttl_barrier(0);
  return 0;
}

TEST(PlannedBarrier, APlannedRunHeldBackByTheBudgetPassesIt) {
  const zeb_test::ChildResult r = zeb_test::run_in_child(
      [] {
        std::thread other([] { zeb_serv_run_planned(2, hold, nullptr); });
        while (!holding) std::this_thread::yield();
        zeb_serv_team_budget_watch = [](int64_t busy, int64_t processors) {
          ++budget_takes;
          last_busy = busy;
          last_processors = processors;
        };
        Seen seen;
        const int64_t st = zeb_serv_run_planned(kTeam, meet_often, &seen);
        zeb_serv_team_budget_watch = nullptr;
        let_go = true;
        other.join();
        if (st != 0 || seen.members != kTeam || seen.wrong_nthr != 0) return 1;
        // One helper: the other caller's two, this caller and its helper.
        return budget_takes == 1 && last_busy == 4 && last_processors == 4 ? 0 : 2;
      },
      30);
  EXPECT_EQ(r.exit_code, 0) << "-1: a member waited at the barrier for ever; 2: no member was held back";
}

TEST(PlannedBarrier, ASyncableTeamStillMeetsThere) {
  zeb_serv_set_dynamic(0);
  ASSERT_EQ(zeb_serv_domain_max_threads(2), kTeam) << "run with ZEB_NUM_THREADS=3";
  Seen seen;
  const int64_t st = ttl_parallel_syncable_team(
      kTeam,
      [](void*, int64_t ithr, int64_t nthr, void* arg) -> int64_t {
        Seen& s = *static_cast<Seen*>(arg);
        ++s.members;
        if (nthr != kTeam) ++s.wrong_nthr;
        for (int round = 1; round <= kRounds; ++round) {
          s.arrived[ithr] = round;
          ttl_barrier(0);
          for (int t = 0; t < kTeam; ++t)
            if (s.arrived[t] < round) ++s.early;
          ttl_barrier(0);
        }
        return 0;
      },
      &seen);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(seen.members.load(), kTeam);
  EXPECT_EQ(seen.wrong_nthr.load(), 0) << "every member a thread of its own, the budget aside";
  EXPECT_EQ(seen.early.load(), 0);
}

}  // namespace
