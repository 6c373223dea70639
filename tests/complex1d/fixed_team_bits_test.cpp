// Batches of the fixed-size candidate on teams: on every team of 1 to 8
// members that the batch has shares for, each transform gets the bits the
// one-thread plan gives it, in and out of place, both directions, and the
// one-thread plan's output matches the long-double reference.  The pair
// kernels of 96 points and the two-pass kernels differ in the last bits, so
// a team that ran another kernel on any transform than the one-thread plan
// shows in the output.  The process runs on a synthetic machine of eight
// processors (ZEB_NUM_THREADS=8 and dynamic adjustment off), so a commit
// plans each of those teams however few processors the host has.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"

using namespace z1d_test;

namespace {

constexpr int64_t kMostMembers = 8;

// Installed before main, ahead of the library's first call and so of its one
// probe of the processors.
struct EightProcessors {
  zeb_test::FakeMachine machine = zeb_test::plain_machine(static_cast<int>(kMostMembers));
  EightProcessors() { zeb_test::install_fake_machine(&machine); }
} eight_processors;

struct Case {
  int64_t n, count;
  bool in_place;
};

std::string text_of(const Case& c) {
  return "n" + std::to_string(c.n) + "_count" + std::to_string(c.count) + (c.in_place ? "_in_place" : "_out_of_place");
}
std::string name_of(const testing::TestParamInfo<Case>& info) { return text_of(info.param); }
void PrintTo(const Case& c, std::ostream* os) { *os << text_of(c); }

// The transforms lie one after another, at a distance of one transform.
dfti_descriptor* commit(const Case& c, int64_t cap) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n) != 0) return nullptr;
  if (dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count) == 0 && dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.n) == 0 &&
      dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.n) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
      dfti_set_value(d, DFTI_THREAD_CAP, cap) == 0 && dfti_commit_descriptor(d) == 0)
    return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

// The output of one call on x (in place on a copy of it).
std::vector<cd> compute(dfti_descriptor* d, const Case& c, int sign, const std::vector<cd>& x) {
  std::vector<cd> a = x, out(x.size(), cd(-7.0, -7.0));
  auto f = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
  const int64_t st = c.in_place ? f(d, a.data()) : f(d, a.data(), out.data());
  EXPECT_EQ(st, 0) << plan_of(d);
  return c.in_place ? a : out;
}

// The team a cap of `members` commits, which the count read back names: no
// more members than the batch has shares, in whole pairs where the pair
// kernels take the batch.
int64_t team_for(const Case& c, int64_t members) {
  const int64_t shares = c.n == 96 && c.count % 2 == 0 ? c.count / 2 : c.count;
  return members < shares ? members : shares;
}

// The first transform whose bits differ between a and b, or -1.
int64_t first_other(const std::vector<cd>& a, const std::vector<cd>& b, int64_t n) {
  for (size_t at = 0; at < a.size(); at += static_cast<size_t>(n))
    if (std::memcmp(a.data() + at, b.data() + at, static_cast<size_t>(n) * sizeof(cd)) != 0)
      return static_cast<int64_t>(at) / n;
  return -1;
}

class FixedTeamBits : public testing::TestWithParam<Case> {};

TEST_P(FixedTeamBits, EveryTeamGivesTheOneThreadBits) {
  const Case c = GetParam();
  const std::string candidate = "fixed(" + std::to_string(c.n) + ")";
  dfti_descriptor* one = commit(c, 1);
  ASSERT_NE(one, nullptr);
  const std::string one_plan = plan_of(one);
  int64_t one_team = 0;
  ASSERT_EQ(dfti_get_value(one, DFTI_THREAD_CAP, &one_team), 0);
  ASSERT_EQ(one_team, 1) << one_plan;
  if (one_plan.find(candidate) == std::string::npos) {
    dfti_free_descriptor(&one);
    GTEST_SKIP() << "the fixed-size candidate is not planned on this class: " << one_plan;
  }
  const auto x = zeb_test::random_complex(static_cast<size_t>(c.n * c.count), static_cast<uint64_t>(c.n + c.count));
  std::vector<std::vector<cd>> want;
  for (int sign : {-1, 1}) {
    want.push_back(compute(one, c, sign, x));
    for (int64_t t = 0; t < c.count; ++t) {
      const auto ref = zeb_test::ref_dft(x.data() + t * c.n, static_cast<size_t>(c.n), sign);
      const cd* y = want.back().data() + t * c.n;
      ASSERT_LE(rel_rms(ref, 1, [&](size_t k) { return y[k]; }), bound(static_cast<size_t>(c.n)))
          << "transform " << t << ", sign " << sign;
    }
  }
  dfti_free_descriptor(&one);

  std::string not_planned;
  for (int64_t members = 2; members <= kMostMembers; ++members) {
    SCOPED_TRACE(testing::Message() << "team of " << members);
    dfti_descriptor* d = commit(c, members);
    ASSERT_NE(d, nullptr);
    int64_t team = 0;
    ASSERT_EQ(dfti_get_value(d, DFTI_THREAD_CAP, &team), 0);
    const std::string plan = plan_of(d);
    if (team != team_for(c, members) || plan.find(candidate) == std::string::npos) {
      not_planned += " " + std::to_string(members) + " (" + plan + ", team " + std::to_string(team) + ")";
    } else {
      for (int sign : {-1, 1}) {
        const auto got = compute(d, c, sign, x);
        EXPECT_EQ(first_other(got, want[sign < 0 ? 0 : 1], c.n), -1)
            << (sign < 0 ? "forward, " : "backward, ") << plan;
      }
    }
    dfti_free_descriptor(&d);
  }
  if (!not_planned.empty()) GTEST_SKIP() << "teams not planned as asked:" << not_planned;
}

// The candidate's lengths (dft/complex1d/fixed_candidate.cpp): 96, the one
// length with pair kernels (dft/fixed/n96_pairs.cpp), and 168, which has
// none.  Counts: one transform, one pair, and odd and even counts that
// equal shares of whole transforms cut into shares of both parities.
std::vector<Case> cases() {
  std::vector<Case> all;
  for (int64_t n : {96, 168})
    for (int64_t count : {1, 2, 7, 64, 1000, 1001})
      for (bool in_place : {false, true}) all.push_back({n, count, in_place});
  return all;
}
INSTANTIATE_TEST_SUITE_P(Batches, FixedTeamBits, testing::ValuesIn(cases()), name_of);

}  // namespace
