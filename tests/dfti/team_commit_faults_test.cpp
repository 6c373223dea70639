// A commit that plans a team, with each of its allocations failing in turn:
// the commit answers 1 and leaves the descriptor uncommitted, or it answers
// 0 with a plan that computes the same transform as the commit without a
// failure (within the rounding bound).  One problem for each team the
// commit can plan: the four-step in and out of place, the complex and the
// real blocked teams, the split-storage team, the large real team and a
// batch shared by a team.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "tests/dfti/fixtures.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"

namespace {

struct Case {
  const char* problem;
  int cap;
  const char* team;  // the team the commit plans at some classes
};

// Relative RMS distance of a from b.
double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double diff = 0, norm = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    diff += (a[i] - b[i]) * (a[i] - b[i]);
    norm += b[i] * b[i];
  }
  return std::sqrt(diff / norm);
}

// The problem's output from one call of a committed run: its output array,
// or in place its input array.
std::vector<double> output(const zeb_bench::ZebRun& run, const zeb_bench::Problem& p, int64_t* status) {
  std::vector<double> in = zeb_test::random_real(static_cast<size_t>(p.count * p.input_doubles()), 5);
  if (p.real && p.forward == false) in.assign(in.size(), 0.25);  // any spectrum of a real signal's shape
  std::vector<double> out(static_cast<size_t>(p.count * p.output_doubles()));
  *status = run.run(in.data(), out.data());
  if (p.in_place) in.resize(out.size());
  return p.in_place ? in : out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.problem << " cap " << c.cap; }

// Teams of 3 on any machine: where it has fewer processors the library's
// probe is shown three, and the budget has the caller run the members it
// holds back.
const bool g_three_shown = zeb_test::ensure_processors(3);

class TeamCommitFaults : public testing::TestWithParam<Case> {};

TEST_P(TeamCommitFaults, EveryFailedAllocationAnswersOneOrAPlanThatComputesRight) {
  const Case& c = GetParam();
  zeb_bench::Problem p;
  std::string reason;
  ASSERT_TRUE(zeb_bench::parse_problem(c.problem, &p, &reason)) << reason;
  std::vector<double> want;
  {
    zeb_bench::ZebRun run(p, c.cap);
    ASSERT_EQ(run.status(), 0);
    // Which team a problem gets depends on the class: where none, the
    // other problems' teams stand for it.
    if (run.plan_threads() < 2)
      GTEST_SKIP() << c.problem << " (the " << c.team << ") on one thread at this class: " << run.plan();
    int64_t status = -1;
    want = output(run, p, &status);
    ASSERT_EQ(status, 0) << run.plan();
  }
  zeb_test::count_allocations();
  const double bound = zeb_test::log2_bound(static_cast<size_t>(p.points()), 4.0);
  int64_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE(testing::Message() << c.problem << " (the " << c.team << "), cap " << c.cap << ", allocation " << k
                                    << " fails");
    const int64_t before = zeb_test::allocations();
    zeb_test::fail_allocation(static_cast<int>(k));
    zeb_bench::ZebRun run(p, c.cap);
    const bool failed = zeb_test::allocations() - before >= k;
    zeb_test::fail_allocation(0);
    if (run.status() != 0) {
      EXPECT_EQ(run.status(), 1);
      EXPECT_TRUE(failed);
      if (dfti_descriptor* d = run.descriptor()) {
        int32_t state = DFTI_STATE_COMMITTED;
        EXPECT_EQ(dfti_get_value(d, DFTI_COMMIT_STATE, &state), 0);
        EXPECT_EQ(state, DFTI_STATE_UNCOMMITTED);
      }
    } else {
      int64_t status = -1;
      const std::vector<double> got = output(run, p, &status);
      ASSERT_EQ(status, 0) << run.plan();
      EXPECT_LE(distance(got, want), bound) << run.plan();
    }
    if (!failed) break;
    if (HasFailure() || k > 2000) break;
  }
  EXPECT_LT(k, 2000) << "the commit never went through without a failure";
}

const Case kCases[] = {
    {"icf49152", 3, "four-step"},      {"ocf196608", 3, "four-step"},
    {"icf262144", 3, "blocked team"},  {"ocf1048576", 3, "blocked team"},
    {"irf524288", 3, "real blocked team"}, {"orf786432", 3, "large real team"},
    {"osf65536", 3, "split-storage team"}, {"ocf1024*256", 3, "batch shared by a team"},
};

INSTANTIATE_TEST_SUITE_P(Teams, TeamCommitFaults, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.problem;
  for (char& ch : name)
    if (ch == '*') ch = '_';
  return name;
});

}  // namespace
