// The blocked team's checks, shared by the complex and the real tests: the
// commit plans the team where the team service's rule says it pays, and
// whatever team a cap commits, its results in both directions, in and out
// of place, with the scales a caller sets, are the one-thread plan's bit for
// bit; several callers may compute on one such descriptor at once.  A
// domain D supplies:
//   Data                          the array type of its values;
//   kDomain                       DFTI_COMPLEX_DOMAIN or DFTI_REAL;
//   configure(d)                  the settings of its own (0 or a status);
//   forward_input(n, seed), backward_input(n, seed)
//                                 the data the two directions read;
//   compute(d, n, in_place, forward, x)
//                                 one direction of x through d;
//   team_expected(n, in_place, cap)
//                                 whether the commit should plan the team.
#ifndef ZEB_TESTS_SUPPORT_BLOCKED_TEAM_H
#define ZEB_TESTS_SUPPORT_BLOCKED_TEAM_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "dfti/dfti.h"
#include "tests/support/plan_trace.h"

namespace zeb_test {

struct TeamSetting {
  bool in_place;
  double forward_scale, backward_scale;
};

template <class Data>
bool same_bits(const Data& a, const Data& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof a[0] * a.size()) == 0;
}

// A descriptor of n points committed with setting s under cap, or null.
template <class D>
dfti_descriptor* commit_team(int64_t n, const TeamSetting& s, int64_t cap) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, D::kDomain, n) != 0) return nullptr;
  if (D::configure(d) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, s.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
      dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, s.forward_scale) == 0 &&
      dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, s.backward_scale) == 0 &&
      dfti_set_value(d, DFTI_THREAD_CAP, cap) == 0 && dfti_commit_descriptor(d) == 0)
    return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

// Every cap's team against the one-thread plan, at n points.
template <class D>
void expect_every_team_gives_the_one_thread_bits(int64_t n, uint64_t seed) {
  const typename D::Data x = D::forward_input(n, seed), y = D::backward_input(n, seed + 2);
  const TeamSetting settings[] = {{false, 1.0, 1.0}, {true, 1.0, 1.0 / static_cast<double>(n)}, {false, 3.0, 0.5}};
  bool planned = false;
  for (const TeamSetting& s : settings) {
    SCOPED_TRACE(testing::Message() << (s.in_place ? "in place" : "out of place") << ", scales " << s.forward_scale
                                    << " and " << s.backward_scale);
    dfti_descriptor* one = commit_team<D>(n, s, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(plan_of(one).find("team"), std::string::npos) << plan_of(one);
    const typename D::Data fwd1 = D::compute(one, n, s.in_place, true, x),
                           bwd1 = D::compute(one, n, s.in_place, false, y);
    dfti_free_descriptor(&one);
    for (int64_t cap : {2, 3, 5, 8}) {
      dfti_descriptor* d = commit_team<D>(n, s, cap);
      ASSERT_NE(d, nullptr);
      const std::string plan = plan_of(d);
      const bool blocked = plan.find("blocked team") != std::string::npos;
      EXPECT_EQ(blocked, D::team_expected(n, s.in_place, cap)) << plan;
      planned = planned || blocked;
      if (blocked) {
        EXPECT_TRUE(same_bits(D::compute(d, n, s.in_place, true, x), fwd1)) << "cap " << cap << ": " << plan;
        EXPECT_TRUE(same_bits(D::compute(d, n, s.in_place, false, y), bwd1)) << "cap " << cap << ": " << plan;
      }
      dfti_free_descriptor(&d);
    }
  }
  if (!planned) GTEST_SKIP() << "no cap planned the blocked team at " << n << " points here: its bits are not checked";
}

// The drivers take their members' work with each call: three callers on one
// descriptor of n points out of place get the one-thread bits, none turned
// away.
template <class D>
void expect_concurrent_calls_agree(int64_t n) {
  const TeamSetting s{false, 1.0, 1.0};
  dfti_descriptor* one = commit_team<D>(n, s, 1);
  ASSERT_NE(one, nullptr);
  const typename D::Data x = D::forward_input(n, 11);
  const typename D::Data want = D::compute(one, n, false, true, x);
  dfti_free_descriptor(&one);
  dfti_descriptor* d = nullptr;
  for (int64_t cap = 2; cap <= 8 && !d; ++cap) {
    d = commit_team<D>(n, s, cap);
    if (d && plan_of(d).find("blocked team") == std::string::npos) dfti_free_descriptor(&d);
  }
  if (!d) GTEST_SKIP() << "no cap plans the blocked team at " << n << " points here";
  int wrong[3] = {0, 0, 0};
  std::thread callers[3];
  for (int t = 0; t < 3; ++t)
    callers[t] = std::thread([&, t] {
      for (int i = 0; i < 4; ++i) {
        typename D::Data y(want.size());
        if (dfti_compute_forward(d, const_cast<typename D::Data&>(x).data(), y.data()) != 0 || !same_bits(y, want))
          ++wrong[t];
      }
    });
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0) << plan_of(d);
  dfti_free_descriptor(&d);
}

}  // namespace zeb_test

#endif
