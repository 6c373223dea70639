// The team members' wait: members that wait beyond the spin sleep, and the
// last arrival wakes every one of them, round after round.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "service/thread_wait.h"

namespace {

TEST(ThreadWait, LateMemberWakesEverySleeper) {
  constexpr int kMembers = 6, kRounds = 40;
  std::vector<zeb_serv_wait_count> counts(kRounds, zeb_serv_wait_count{0, 0});
  std::vector<int> seen(kMembers * kRounds, -1);
  std::vector<std::thread> team;
  for (int m = 0; m < kMembers; ++m)
    team.emplace_back([&, m] {
      for (int r = 0; r < kRounds; ++r) {
        // One member per round arrives long after the others have gone to sleep.
        if (r % kMembers == m) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        zeb_serv_wait_count_add(&counts[r]);
        zeb_serv_wait_count_reach(&counts[r], kMembers);
        seen[m * kRounds + r] = __atomic_load_n(&counts[r].value, __ATOMIC_ACQUIRE);
      }
    });
  for (auto& t : team) t.join();
  for (int v : seen) EXPECT_EQ(v, kMembers);
  for (const auto& c : counts) EXPECT_EQ(c.sleepers, 0);
}

}  // namespace
