// A single split-storage transform on a team: the plan says when a team
// runs it (a member per 2^13 points from 2^15 points on, where the build's
// plan has a team form), a shorter length keeps the one-thread plan,
// and the team's results are those of one thread, bit for bit, and pass the
// self-check.  The suite runs this program with OMP_NUM_THREADS=8, which the
// test lowers to 1 for the one-thread results.
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"
#include "tests/support/self_check.h"

using namespace z1d_test;

namespace {

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

struct Split {
  std::vector<double> re, im;
};

dfti_descriptor* commit(int64_t n, bool in_place, double forward_scale) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) != 0) return nullptr;
  if (dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
      dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, forward_scale) == 0 && dfti_commit_descriptor(d) == 0)
    return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

int64_t compute(dfti_descriptor* d, bool in_place, int sign, Split& x, Split& y) {
  auto f = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
  if (in_place) {
    y = x;
    return f(d, y.re.data(), y.im.data());
  }
  return f(d, x.re.data(), x.im.data(), y.re.data(), y.im.data());
}

// The plan and both directions' results on `threads` threads.
struct Results {
  std::string plan;
  Split forward, backward;
};
Results run(int64_t n, bool in_place, double scale, int threads, const Split& x0) {
  omp_set_num_threads(threads);
  Results r;
  dfti_descriptor* d = commit(n, in_place, scale);
  if (!d) return r;
  r.plan = plan_of(d);
  Split x = x0;
  r.forward = r.backward = Split{std::vector<double>(n), std::vector<double>(n)};
  if (compute(d, in_place, -1, x, r.forward) != 0 || compute(d, in_place, +1, x, r.backward) != 0) r.plan = "failed";
  dfti_free_descriptor(&d);
  return r;
}

class SplitTeam : public testing::TestWithParam<int64_t> {};

TEST_P(SplitTeam, TeamResultsAreTheOneThreadResults) {
  const int64_t n = GetParam();
  ASSERT_EQ(zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT), 8) << "run with OMP_NUM_THREADS=8";
  const auto v = zeb_test::random_complex(static_cast<size_t>(n), 3);
  Split x0;
  for (const cd& z : v) {
    x0.re.push_back(z.real());
    x0.im.push_back(z.imag());
  }
  for (bool in_place : {false, true})
    for (double scale : {1.0, 1.0 / static_cast<double>(n), 3.0}) {
      SCOPED_TRACE(testing::Message() << (in_place ? "in place" : "out of place") << ", forward scale " << scale);
      const Results one = run(n, in_place, scale, 1, x0), eight = run(n, in_place, scale, 8, x0);
      ASSERT_EQ(one.plan.find("team"), std::string::npos) << one.plan;
      // A team runs the transform where the build has the plan's team form
      // (classes 3 to 5, from 2^18 points) and its rule lets members pay on
      // 8 threads (at class 5 at 2^18 points 7 in place and 3 out of place).
      const int64_t members = zeb_serv_team_for(ZEB_SERV_TEAM_SPLIT, n, in_place, 8);
      const bool team = members > 1;
      const std::string expected = "team " + std::to_string(members);
      EXPECT_EQ(eight.plan.find(expected) != std::string::npos, team) << eight.plan;
      EXPECT_TRUE(eight.forward.re == one.forward.re && eight.forward.im == one.forward.im);
      EXPECT_TRUE(eight.backward.re == one.backward.re && eight.backward.im == one.backward.im);
    }
  // The team's transform itself, both directions.
  omp_set_num_threads(8);
  for (bool in_place : {false, true})
    for (int sign : {-1, +1}) {
      dfti_descriptor* d = commit(n, in_place, 1.0);
      ASSERT_NE(d, nullptr);
      const auto r = zeb_test::self_check({static_cast<size_t>(n), sign, 1.0, bound(static_cast<size_t>(n))},
                                          [&](cd* in, cd* out) -> int64_t {
                                            Split x, y{std::vector<double>(n), std::vector<double>(n)};
                                            for (int64_t k = 0; k < n; ++k) {
                                              x.re.push_back(in[k].real());
                                              x.im.push_back(in[k].imag());
                                            }
                                            const int64_t st = compute(d, in_place, sign, x, y);
                                            for (int64_t k = 0; k < n; ++k) out[k] = cd(y.re[k], y.im[k]);
                                            return st;
                                          });
      EXPECT_TRUE(r.ok()) << r << (in_place ? " in place" : " out of place") << " sign " << sign;
      dfti_free_descriptor(&d);
    }
}

// Member 1, as it starts, waits until the output is the one-thread
// result (or two seconds pass): the others must finish every pass without
// it, as when another process has taken its processor.
const Split* g_out = nullptr;
const Split* g_want = nullptr;
std::atomic<bool> g_waited_out{false};
void held_member(int64_t ithr, int64_t) {
  if (ithr != 1) return;
  for (int ms = 0; ms < 2000; ++ms) {
    if (g_out->re == g_want->re && g_out->im == g_want->im) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  g_waited_out = true;
}

TEST(SplitTeamHeldBack, AHeldBackMemberHasItsUnitsTakenByTheOthers) {
  const int64_t n = 65536;
  const auto v = zeb_test::random_complex(static_cast<size_t>(n), 5);
  Split x0;
  for (const cd& z : v) {
    x0.re.push_back(z.real());
    x0.im.push_back(z.imag());
  }
  const Results one = run(n, false, 1.0, 1, x0);
  omp_set_num_threads(8);
  dfti_descriptor* d = commit(n, false, 1.0);
  ASSERT_NE(d, nullptr);
  const std::string plan = plan_of(d);
  if (plan.find("team") == std::string::npos) {
    dfti_free_descriptor(&d);
    GTEST_SKIP() << "no team on this processor class: " << plan;
  }
  for (int sign : {-1, +1}) {
    SCOPED_TRACE(testing::Message() << "sign " << sign);
    Split x = x0, y{std::vector<double>(n), std::vector<double>(n)};
    g_out = &y;
    g_want = sign < 0 ? &one.forward : &one.backward;
    g_waited_out = false;
    zeb_serv_team_watch = held_member;
    EXPECT_EQ(compute(d, false, sign, x, y), 0);
    zeb_serv_team_watch = nullptr;
    EXPECT_FALSE(g_waited_out.load()) << "the team waited for its held-back member";
    EXPECT_TRUE(y.re == g_want->re && y.im == g_want->im);
  }
  dfti_free_descriptor(&d);
}

// The team form is the power-of-two plan's: other lengths keep the
// one-thread plan and its bits on 8 threads, where the rule would give a
// power of two of their size a team.
TEST(SplitTeamLengths, OtherLengthsRunOnOneThread) {
  for (int64_t n : {int64_t{98304}, int64_t{100000}})
    for (bool in_place : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (in_place ? " in place" : " out of place"));
      const auto v = zeb_test::random_complex(static_cast<size_t>(n), 7);
      Split x0;
      for (const cd& z : v) {
        x0.re.push_back(z.real());
        x0.im.push_back(z.imag());
      }
      const Results one = run(n, in_place, 1.0, 1, x0), eight = run(n, in_place, 1.0, 8, x0);
      EXPECT_EQ(eight.plan.find("team"), std::string::npos) << eight.plan;
      EXPECT_NE(eight.plan.find("threads 1"), std::string::npos) << eight.plan;
      EXPECT_TRUE(eight.forward.re == one.forward.re && eight.forward.im == one.forward.im);
      EXPECT_TRUE(eight.backward.re == one.backward.re && eight.backward.im == one.backward.im);
    }
}

// 2^14 points: the rule gives no team, so the one-thread plan; 2^15 and
// 2^16: four and eight members.
INSTANTIATE_TEST_SUITE_P(Lengths, SplitTeam,
                         testing::Values(int64_t{16384}, int64_t{32768}, int64_t{65536}, int64_t{262144}));

}  // namespace
