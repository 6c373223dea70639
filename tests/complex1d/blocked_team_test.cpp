// A single power-of-two transform on the blocked team: the commit plans it
// where the team service's rule prefers it to the four-step, and whatever
// team a cap commits, its results in both directions, in and out of place,
// with the scales a caller sets, are the one-thread plan's bit for bit;
// several callers may compute on one such descriptor at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "service/team_service.h"
#include "tests/complex1d/support.h"
#include "tests/support/processors.h"

using namespace z1d_test;

namespace {

struct Setting {
  bool in_place;
  double forward_scale, backward_scale;
};

dfti_descriptor* commit(int64_t n, const Setting& s, int64_t cap) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) != 0) return nullptr;
  if (dfti_set_value(d, DFTI_PLACEMENT, s.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
      dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, s.forward_scale) == 0 &&
      dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, s.backward_scale) == 0 &&
      dfti_set_value(d, DFTI_THREAD_CAP, cap) == 0 && dfti_commit_descriptor(d) == 0)
    return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

// One direction of x through d.
std::vector<cd> compute(dfti_descriptor* d, bool in_place, bool fwd, const std::vector<cd>& x) {
  auto f = fwd ? dfti_compute_forward : dfti_compute_backward;
  std::vector<cd> in = x, out(x.size());
  const int64_t st = in_place ? f(d, in.data()) : f(d, in.data(), out.data());
  EXPECT_EQ(st, 0);
  return in_place ? in : out;
}

bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(cd) * a.size()) == 0;
}

// Whether the commit should plan the blocked team for a cap: the rule's
// team pays and is no smaller than the four-step's, and the SSE builds do
// not give the length to the parallel power-of-two drivers (out of place on
// 2, 4 or 8 threads).
bool blocked_team_expected(int64_t n, bool in_place, int64_t cap) {
  if (!in_place && zeb_serv_cpu_type() <= ZEB_SERV_CPU_SSE42 && cap <= 8 && (cap & (cap - 1)) == 0) return false;
  const int64_t blocked = zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n, in_place, cap);
  return blocked >= 2 && blocked >= zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, n, in_place, cap);
}

class BlockedTeam : public testing::TestWithParam<int> {};

TEST_P(BlockedTeam, EveryTeamGivesTheOneThreadBits) {
  const int64_t n = int64_t{1} << GetParam();
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 7 + GetParam());
  const Setting settings[] = {{false, 1.0, 1.0}, {true, 1.0, 1.0 / static_cast<double>(n)}, {false, 3.0, 0.5}};
  bool planned = false;
  for (const Setting& s : settings) {
    SCOPED_TRACE(testing::Message() << (s.in_place ? "in place" : "out of place") << ", scales " << s.forward_scale
                                    << " and " << s.backward_scale);
    dfti_descriptor* one = commit(n, s, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(plan_of(one).find("team"), std::string::npos) << plan_of(one);
    const std::vector<cd> fwd1 = compute(one, s.in_place, true, x), bwd1 = compute(one, s.in_place, false, x);
    dfti_free_descriptor(&one);
    for (int64_t cap : {2, 3, 5, 8}) {
      dfti_descriptor* d = commit(n, s, cap);
      ASSERT_NE(d, nullptr);
      const std::string plan = plan_of(d);
      const bool blocked = plan.find("blocked team") != std::string::npos;
      EXPECT_EQ(blocked, blocked_team_expected(n, s.in_place, zeb_test::team_within(cap))) << plan;
      planned = planned || blocked;
      if (blocked) {
        EXPECT_TRUE(same_bits(compute(d, s.in_place, true, x), fwd1)) << "cap " << cap << ": " << plan;
        EXPECT_TRUE(same_bits(compute(d, s.in_place, false, x), bwd1)) << "cap " << cap << ": " << plan;
      }
      dfti_free_descriptor(&d);
    }
  }
  if (!planned) std::printf("[  NOTE    ] no cap planned the blocked team at %lld points here\n", static_cast<long long>(n));
}

INSTANTIATE_TEST_SUITE_P(Orders, BlockedTeam, testing::Values(18, 19, 20));

// The drivers take their members' work with each call: callers on one
// descriptor get the one-thread bits, none turned away.
TEST(BlockedTeamCallers, ConcurrentCallsOnOneDescriptorAgree) {
  const int64_t n = int64_t{1} << 18;
  const Setting s{false, 1.0, 1.0};
  dfti_descriptor* one = commit(n, s, 1);
  ASSERT_NE(one, nullptr);
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 11);
  const std::vector<cd> want = compute(one, false, true, x);
  dfti_free_descriptor(&one);
  dfti_descriptor* d = nullptr;
  for (int64_t cap = 2; cap <= 8 && !d; ++cap) {
    d = commit(n, s, cap);
    if (d && plan_of(d).find("blocked team") == std::string::npos) dfti_free_descriptor(&d);
  }
  if (!d) GTEST_SKIP() << "no cap plans the blocked team at " << n << " points here";
  int wrong[3] = {0, 0, 0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 3; ++t)
    callers.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) {
        std::vector<cd> y(static_cast<size_t>(n));
        if (dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data()) != 0 || !same_bits(y, want)) ++wrong[t];
      }
    });
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0) << plan_of(d);
  dfti_free_descriptor(&d);
}

}  // namespace
