// A team rule's answer: the largest team the rule lets pay for a length,
// within the thread count and the points every member must get.
#include <gtest/gtest.h>

#include "service/team_rule.h"

namespace {

constexpr uint64_t bin_of(int64_t n) { return uint64_t{1} << zeb_serv_team_bin(n); }

TEST(TeamRule, HalfOctaveBins) {
  const struct {
    int64_t n;
    int bin;
  } cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 5}, {7, 5}, {8, 6},
               {16383, 27}, {16384, 28}, {24575, 28}, {24576, 29}, {32767, 29}, {int64_t{1} << 62, 124}};
  for (const auto& c : cases) EXPECT_EQ(zeb_serv_team_bin(c.n), c.bin) << c.n;
}

TEST(TeamRule, LargestPayingTeamWithinTheCountAndTheMembersShare) {
  // 2 members pay at 2^16 only, 3 nowhere, 4 from 2^15 except 2^17, 5 and
  // more from 1.5 2^16; a member takes 2^13 points or more.
  const zeb_serv_team_rule rule = {
      {bin_of(65536), 0, zeb_serv_team_from(32768) & ~bin_of(131072), zeb_serv_team_from(98304),
       zeb_serv_team_from(98304), zeb_serv_team_from(98304), zeb_serv_team_from(98304)},
      13};
  const struct {
    int64_t threads, points, team;
  } cases[] = {
      {1, 65536, 1},       {2, 65536, 2},      {3, 65536, 2},  // 3 loses: the 2 below it runs
      {8, 65536, 4},       {8, 98304, 8},      {6, 98304, 6},
      {15, 1 << 20, 15},   {16, 131072, 16},  // past 8 members the last entry
      {8, 131072, 8},      {4, 131072, 1},     {3, 131072, 1},  // 4 loses at 2^17, 2 and 3 too
      {8, 32768, 4},       {8, 16384, 1},  // 2^13 points a member at most
      {2, 0, 1},           {8, -5, 1},         {0, 65536, 1},   {-3, 65536, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zeb_serv_team_that_pays(&rule, c.threads, c.points), c.team) << c.threads << " threads, " << c.points;
}

}  // namespace
