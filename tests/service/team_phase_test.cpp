// The units of a team's phases: dealt as equal runs (of whole groups where
// asked), each taken exactly once however few members take them, a member
// taking its own from the front before the others' from their backs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "service/team_phase.h"

namespace {

// One phase of `units` dealt to `team` in groups of `group` (0: the
// ungrouped deal).
struct Dealt {
  std::vector<unsigned char> area;
  zeb_serv_team_phase phase;
  Dealt(int64_t units, int64_t group, int64_t team) : area(static_cast<size_t>(zeb_serv_team_phases_bytes(1, team) + 64)) {
    void* at = area.data() + (64 - reinterpret_cast<uintptr_t>(area.data()) % 64) % 64;
    if (group == 0)
      zeb_serv_team_phases_deal(&phase, 1, &units, team, at);
    else
      zeb_serv_team_phases_deal_grouped(&phase, 1, &units, &group, team, at);
  }
};

// What member t takes, in order, until none is left.
std::vector<int64_t> take_all(const zeb_serv_team_phase& ph, int64_t t) {
  std::vector<int64_t> got;
  for (int64_t u; zeb_serv_team_phase_take(&ph, t, &u);) got.push_back(u);
  return got;
}

TEST(TeamPhase, RunsAreWholeGroups) {
  // 12 units in groups of 3 (4 groups) over 3 members: groups 0, 1 and 2-3.
  Dealt d(12, 3, 3);
  EXPECT_EQ(take_all(d.phase, 0), (std::vector<int64_t>{0, 1, 2, 5, 4, 3, 11, 10, 9, 8, 7, 6}));
  Dealt e(12, 3, 3);
  int64_t u = -1;
  ASSERT_EQ(zeb_serv_team_phase_take(&e.phase, 1, &u), 1);
  EXPECT_EQ(u, 3);
  ASSERT_EQ(zeb_serv_team_phase_take(&e.phase, 2, &u), 1);
  EXPECT_EQ(u, 6);
  // Ungrouped, the same 12 units go 4 to a member.
  Dealt f(12, 0, 3);
  ASSERT_EQ(zeb_serv_team_phase_take(&f.phase, 2, &u), 1);
  EXPECT_EQ(u, 8);
}

TEST(TeamPhase, EveryUnitOnceWhateverMembersTake) {
  for (int64_t team : {1, 2, 5, 8})
    for (int64_t takers = 1; takers <= team; ++takers) {
      Dealt d(40, 4, team);
      std::vector<int> seen(40, 0);
      // The takers in turns, one unit at a time, as members that run.
      for (bool any = true; any;) {
        any = false;
        for (int64_t t = 0; t < takers; ++t) {
          int64_t u;
          if (zeb_serv_team_phase_take(&d.phase, t, &u)) {
            ++seen[static_cast<size_t>(u)];
            zeb_serv_team_phase_finish(&d.phase);
            any = true;
          }
        }
      }
      zeb_serv_team_phase_await(&d.phase);
      for (int64_t u = 0; u < 40; ++u) EXPECT_EQ(seen[static_cast<size_t>(u)], 1) << team << " " << takers << " " << u;
    }
}

}  // namespace
