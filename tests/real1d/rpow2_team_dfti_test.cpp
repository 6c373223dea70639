// A single real power of two on the blocked team: the commit plans it where
// the team service's rule for its half length pays and is no smaller than
// the parallel real candidate's team, and whatever team a cap commits, its
// results in both directions, in and out of place, with the scales a caller
// sets, are the one-thread plan's bit for bit; several callers may compute
// on one such descriptor at once.
#include <gtest/gtest.h>

#include <vector>

#include "dfti/dfti.h"
#include "service/team_service.h"
#include "tests/service/fake_machine.h"
#include "tests/support/blocked_team.h"
#include "tests/support/reference_dft.h"

namespace {

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

struct Real {
  using Data = std::vector<double>;
  static constexpr int32_t kDomain = DFTI_REAL;
  static int64_t configure(dfti_descriptor* d) {
    return dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
  }
  static Data forward_input(int64_t n, uint64_t seed) { return zeb_test::random_real(static_cast<size_t>(n), seed); }
  // N/2 + 1 complex values, the first and the last real.
  static Data backward_input(int64_t n, uint64_t seed) {
    Data spectrum = zeb_test::random_real(static_cast<size_t>(n + 2), seed);
    spectrum[1] = spectrum[static_cast<size_t>(n) + 1] = 0.0;
    return spectrum;
  }
  // Forward N real values into N/2 + 1 complex ones, backward those into N
  // real values (in place in N + 2 doubles).
  static Data compute(dfti_descriptor* d, int64_t n, bool in_place, bool fwd, const Data& x) {
    const size_t out_size = static_cast<size_t>(fwd ? n + 2 : n);
    Data in = x, out(out_size);
    if (in_place) in.resize(static_cast<size_t>(n + 2));
    auto f = fwd ? dfti_compute_forward : dfti_compute_backward;
    const int64_t st = in_place ? f(d, in.data()) : f(d, in.data(), out.data());
    EXPECT_EQ(st, 0);
    if (!in_place) return out;
    in.resize(out_size);
    return in;
  }
  static bool team_expected(int64_t n, bool in_place, int64_t cap) {
    const int64_t blocked = zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n / 2, in_place, cap);
    return blocked >= 2 && blocked >= zeb_serv_team_for(ZEB_SERV_TEAM_LARGE_REAL, n, in_place, cap);
  }
};

class RealBlockedTeam : public testing::TestWithParam<int> {};

TEST_P(RealBlockedTeam, EveryTeamGivesTheOneThreadBits) {
  zeb_test::expect_every_team_gives_the_one_thread_bits<Real>(int64_t{1} << GetParam(), 3 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Orders, RealBlockedTeam, testing::Values(19, 20, 21));

TEST(RealBlockedTeamCallers, ConcurrentCallsOnOneDescriptorAgree) {
  zeb_test::expect_concurrent_calls_agree<Real>(int64_t{1} << 19);
}

}  // namespace
