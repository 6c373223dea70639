// A single power-of-two transform on the blocked team: the commit plans it
// where the team service's rule prefers it to the four-step, and whatever
// team a cap commits, its results in both directions, in and out of place,
// with the scales a caller sets, are the one-thread plan's bit for bit;
// several callers may compute on one such descriptor at once.
#include <gtest/gtest.h>

#include <vector>

#include "service/team_service.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"
#include "tests/support/blocked_team.h"

using namespace z1d_test;

namespace {

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

struct Complex {
  using Data = std::vector<cd>;
  static constexpr int32_t kDomain = DFTI_COMPLEX_DOMAIN;
  static int64_t configure(dfti_descriptor*) { return 0; }
  static Data forward_input(int64_t n, uint64_t seed) { return zeb_test::random_complex(static_cast<size_t>(n), seed); }
  // The backward direction reads the same kind of values.
  static Data backward_input(int64_t n, uint64_t seed) { return forward_input(n, seed - 2); }
  static Data compute(dfti_descriptor* d, int64_t, bool in_place, bool fwd, const Data& x) {
    auto f = fwd ? dfti_compute_forward : dfti_compute_backward;
    Data in = x, out(x.size());
    const int64_t st = in_place ? f(d, in.data()) : f(d, in.data(), out.data());
    EXPECT_EQ(st, 0);
    return in_place ? in : out;
  }
  // The rule's team pays and is no smaller than the four-step's, and the SSE
  // builds do not give the length to the parallel power-of-two drivers (out
  // of place on 2, 4 or 8 threads).
  static bool team_expected(int64_t n, bool in_place, int64_t cap) {
    if (!in_place && zeb_serv_cpu_type() <= ZEB_SERV_CPU_SSE42 && cap <= 8 && (cap & (cap - 1)) == 0) return false;
    const int64_t blocked = zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n, in_place, cap);
    return blocked >= 2 && blocked >= zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, n, in_place, cap);
  }
};

class BlockedTeam : public testing::TestWithParam<int> {};

TEST_P(BlockedTeam, EveryTeamGivesTheOneThreadBits) {
  zeb_test::expect_every_team_gives_the_one_thread_bits<Complex>(int64_t{1} << GetParam(), 7 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Orders, BlockedTeam, testing::Values(18, 19, 20));

TEST(BlockedTeamCallers, ConcurrentCallsOnOneDescriptorAgree) {
  zeb_test::expect_concurrent_calls_agree<Complex>(int64_t{1} << 18);
}

}  // namespace
