// The interleaved plans' team form at the blocked orders, on teams of
// threads of our own: at 2, 3, 5 and 8 members (odd counts leave the
// members' shares unequal), out of place and in place, both directions of a
// plan that scales the forward one, the team's output is the one-thread
// plan's bit for bit and an input out of place stays as it was; whether a
// length has the form, asked before any plan is made, is what its plan
// says; the team's transform is held to the long-double reference; and a
// member held back until the others return has its units taken by them.
// ZEB_CPLX_TEAM_ORDERS=a:b picks the orders (default 18:20; the long run
// takes 21:23, where the levels split differently, the reversal out of
// place first copies the input, and out of place 2^22 has no team form).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/primitive/own_team.h"
#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

Orders orders() { return orders_from("ZEB_CPLX_TEAM_ORDERS", {18, 20}); }

struct Plan {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  int64_t n;
  explicit Plan(int k) : n(int64_t{1} << k) { EXPECT_EQ(api.create(&p, static_cast<int32_t>(n), ZEB_SCALE_FWD, 0), 0); }
  ~Plan() {
    if (p) api.free(p);
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
};

// One direction of x, in place or not, on one thread (team 1) or on a team
// whose member `held`, when below the team, starts only once the others
// have returned or two seconds have passed; *waited says whether the
// others waited for it.
std::vector<cd> run(const Plan& pl, bool in_place, bool fwd, const std::vector<cd>& x, int64_t team,
                    int64_t held = -1, bool* waited = nullptr) {
  std::vector<cd> in = x, out(in_place ? 0 : x.size());
  cd* y = in_place ? in.data() : out.data();
  if (team == 1) {
    EXPECT_EQ((fwd ? pl.api.fwd : pl.api.bwd)(in.data(), y, pl.p, nullptr), 0);
  } else {
    int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
    const int32_t count = pl.api.cplx_team_phases(pl.p, in_place, units);
    EXPECT_GT(count, 0);
    Block work(pl.api.cplx_team_work_bytes(pl.p, team)), area(zeb_serv_team_phases_bytes(count, team));
    zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
    zeb_serv_team_phases_deal(phases, count, units, team, area.at());
    const auto entry = fwd ? pl.api.cplx_team_fwd : pl.api.cplx_team_bwd;
    const bool others_waited =
        run_own_team(team, held, [&](int64_t t) { EXPECT_EQ(entry(in.data(), y, pl.p, work.at(), t, phases), 0); });
    if (waited) *waited = others_waited;
  }
  if (!in_place) {
    EXPECT_EQ(std::memcmp(in.data(), x.data(), sizeof(cd) * x.size()), 0) << "the input changed";
    return out;
  }
  return in;
}

struct Order {
  int k;
  bool in_place;
};

// The orders and placements of ZEB_CPLX_TEAM_ORDERS the build's team form
// runs.
std::vector<Order> team_orders() {
  std::vector<Order> ks;
  for (int k = orders().first; k <= orders().last; ++k)
    for (bool in_place : {false, true})
      if (this_build().cplx_team_runs(int64_t{1} << k, in_place)) ks.push_back({k, in_place});
  return ks;
}

TEST(CplxDriverTeam, TheLengthQueryAgreesWithThePlan) {
  for (int k = orders().first; k <= orders().last; ++k) {
    const Plan pl(k);
    for (int32_t in_place : {0, 1}) {
      int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
      EXPECT_EQ(pl.api.cplx_team_runs(pl.n, in_place) != 0, pl.api.cplx_team_phases(pl.p, in_place, units) > 0)
          << "order " << k << (in_place ? " in place" : " out of place");
    }
  }
  // Not a power of two, and the one-call orders, have none.
  EXPECT_EQ(this_build().cplx_team_runs(3 << 18, 1), 0);
  EXPECT_EQ(this_build().cplx_team_runs(1 << 12, 1), 0);
}

TEST(CplxDriverTeam, TeamResultsAreTheOneThreadResultsBitForBit) {
  const std::vector<Order> ks = team_orders();
  // Every build with the blocked driver (all but SSE2's) has the team form.
  if (this_build().cls >= 1) {
    EXPECT_FALSE(ks.empty()) << "no team form in build " << this_build().name;
  }
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  for (const Order& o : ks) {
    const Plan pl(o.k);
    const std::vector<cd> x = random_complex(static_cast<size_t>(pl.n), 31 + o.k);
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << o.k << (o.in_place ? ", in place" : ", out of place")
                                      << (fwd ? ", forward" : ", backward"));
      const std::vector<cd> one = run(pl, o.in_place, fwd, x, 1);
      for (int64_t team : {2, 3, 5, 8}) {
        const std::vector<cd> got = run(pl, o.in_place, fwd, x, team);
        EXPECT_EQ(std::memcmp(got.data(), one.data(), sizeof(cd) * one.size()), 0) << "team of " << team;
      }
    }
  }
}

TEST(CplxDriverTeam, TeamTransformMeetsTheReference) {
  const std::vector<Order> ks = team_orders();
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  const Plan pl(ks.front().k);
  const std::vector<cd> x = random_complex(static_cast<size_t>(pl.n), 5);
  for (bool fwd : {true, false}) {
    const std::vector<cd> y = run(pl, ks.front().in_place, fwd, x, 3);
    std::vector<cld> ref = ref_dft(x, fwd ? -1 : 1);
    // The plan scales the forward transform by 1/N.
    if (fwd)
      for (cld& v : ref) v /= static_cast<long double>(pl.n);
    EXPECT_LE(rel_rms_error(y.data(), ref), log2_bound(static_cast<size_t>(pl.n), 3.0))
        << (fwd ? "forward" : "backward") << ", order " << ks.front().k;
  }
}

TEST(CplxDriverTeam, AHeldBackMemberHasItsUnitsTakenByTheOthers) {
  const std::vector<Order> ks = team_orders();
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  const Plan pl(ks.front().k);
  const std::vector<cd> x = random_complex(static_cast<size_t>(pl.n), 9);
  for (bool in_place : {false, true})
    for (bool fwd : {true, false}) {
      if (!pl.api.cplx_team_runs(pl.n, in_place)) continue;
      SCOPED_TRACE(testing::Message() << (in_place ? "in place" : "out of place") << (fwd ? ", forward" : ", backward"));
      bool waited = true;
      const std::vector<cd> got = run(pl, in_place, fwd, x, 3, 1, &waited);
      EXPECT_FALSE(waited) << "the team waited for its held-back member";
      const std::vector<cd> one = run(pl, in_place, fwd, x, 1);
      EXPECT_EQ(std::memcmp(got.data(), one.data(), sizeof(cd) * one.size()), 0);
    }
}

}  // namespace
