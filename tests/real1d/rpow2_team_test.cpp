// The real power-of-two plan's team form at the orders whose half length is
// blocked, on teams of threads of our own: at 2, 3, 5 and 8 members, both
// directions, out of place and in place, the team's half spectrum (forward)
// and real values (backward) are the one-thread plan's bit for bit and an
// input out of place stays as it was; whether an order has the form, asked
// before any plan is made, is what its plan says; and a member held back
// until the others return has its units taken by them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "service/team_phase.h"
#include "tests/primitive/own_team.h"
#include "tests/real1d/real_builds.h"

using namespace zeb_test;

namespace {

struct TeamBuild {
  const char* name;
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*release)(zeb_dft_prim_spec*);
  int32_t (*half_fwd)(void*, void*, zeb_dft_prim_spec*, void*);
  int32_t (*half_bwd)(void*, void*, zeb_dft_prim_spec*, void*);
  int32_t (*runs)(int32_t, int32_t);
  int32_t (*phases)(const void*, int32_t, int32_t, int64_t*);
  int64_t (*work_bytes)(const void*, int64_t);
  int (*fwd)(const double*, double*, const void*, void*, int64_t, const zeb_serv_team_phase*);
  int (*bwd)(const double*, double*, const void*, void*, int64_t, const zeb_serv_team_phase*);
};

#define ZEB_RTEAM_BUILD(b, rel)                                                                              \
  TeamBuild {                                                                                                \
    #b, zeb_dft_prim_real_create_##b, rel, zeb_dft_d1d_halfspec_fwd_##b, zeb_dft_d1d_halfspec_bwd_##b,       \
        zeb_dft_rdft_pow2_team_runs_##b, zeb_dft_rdft_pow2_team_phases_##b,                                 \
        zeb_dft_rdft_pow2_team_work_bytes_##b, zeb_dft_rdft_pow2_halfspec_team_fwd_##b,                      \
        zeb_dft_rdft_pow2_halfspec_team_bwd_##b                                                             \
  }

// The real plan object's build at the class in force (class 5 runs the AVX
// one).
TeamBuild this_build() {
  static const TeamBuild all[] = {ZEB_RTEAM_BUILD(sse2, zeb_dft_prim_real_free_sse2),
                                  ZEB_RTEAM_BUILD(sse3, zeb_dft_prim_real_free_avx),
                                  ZEB_RTEAM_BUILD(ssse3, zeb_dft_prim_real_free_avx),
                                  ZEB_RTEAM_BUILD(sse42, zeb_dft_prim_real_free_avx),
                                  ZEB_RTEAM_BUILD(avx, zeb_dft_prim_real_free_avx)};
  const int cls = forced_class() < 0 ? 4 : forced_class();
  return all[cls > 4 ? 4 : cls];
}

Orders orders() { return orders_from("ZEB_RPOW2_TEAM_ORDERS", {19, 21}); }

struct Plan {
  TeamBuild b = this_build();
  zeb_dft_prim_spec* p = nullptr;
  int64_t n;
  explicit Plan(int k) : n(int64_t{1} << k) { EXPECT_EQ(b.create(&p, static_cast<int32_t>(n), ZEB_SCALE_NONE, 0), 0); }
  ~Plan() {
    if (p) b.release(p);
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
};

// One direction of x (N real values forward, N + 2 of a half spectrum
// backward), in place or not, on one thread (team 1) or on a team whose
// member `held`, when below the team, starts only once the others have
// returned or two seconds have passed; *waited says whether the others
// waited for it.  The result has the output's length.
std::vector<double> run(const Plan& pl, bool in_place, bool fwd, const std::vector<double>& x, int64_t team,
                        int64_t held = -1, bool* waited = nullptr) {
  const size_t n = static_cast<size_t>(pl.n), out_size = fwd ? n + 2 : n;
  std::vector<double> in = x, out(in_place ? 0 : out_size);
  if (in_place) in.resize(n + 2);
  double* y = in_place ? in.data() : out.data();
  if (team == 1) {
    EXPECT_EQ((fwd ? pl.b.half_fwd : pl.b.half_bwd)(in.data(), y, pl.p, nullptr), 0);
  } else {
    int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
    const int32_t count = pl.b.phases(pl.p->pow2_sub, in_place, fwd, units);
    EXPECT_GT(count, 0);
    Block work(pl.b.work_bytes(pl.p->pow2_sub, team)), area(zeb_serv_team_phases_bytes(count, team));
    zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
    zeb_serv_team_phases_deal(phases, count, units, team, area.at());
    const auto entry = fwd ? pl.b.fwd : pl.b.bwd;
    const bool others_waited = run_own_team(
        team, held, [&](int64_t t) { EXPECT_EQ(entry(in.data(), y, pl.p->pow2_sub, work.at(), t, phases), 0); });
    if (waited) *waited = others_waited;
  }
  if (!in_place) {
    EXPECT_EQ(std::memcmp(in.data(), x.data(), sizeof(double) * x.size()), 0) << "the input changed";
    return out;
  }
  in.resize(out_size);
  return in;
}

// A direction's input: N real values, or the half spectrum of N real values
// (imaginary parts of X_0 and X_N/2 zero).
std::vector<double> input(const Plan& pl, bool fwd, uint64_t seed) {
  std::vector<double> x = random_real(static_cast<size_t>(fwd ? pl.n : pl.n + 2), seed);
  if (!fwd) x[1] = x[static_cast<size_t>(pl.n) + 1] = 0.0;
  return x;
}

struct Order {
  int k;
  bool in_place;
};

std::vector<Order> team_orders() {
  std::vector<Order> ks;
  for (int k = orders().first; k <= orders().last; ++k)
    for (bool in_place : {false, true})
      if (this_build().runs(k, in_place)) ks.push_back({k, in_place});
  return ks;
}

TEST(RealPow2Team, TheOrderQueryAgreesWithThePlan) {
  for (int k = orders().first; k <= orders().last; ++k) {
    const Plan pl(k);
    ASSERT_TRUE(pl.p && pl.p->is_pow2);
    for (int32_t in_place : {0, 1}) {
      int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
      const bool runs = this_build().runs(k, in_place) != 0;
      EXPECT_EQ(runs, pl.b.phases(pl.p->pow2_sub, in_place, 1, units) > 0) << "order " << k << ", forward";
      EXPECT_EQ(runs, pl.b.phases(pl.p->pow2_sub, in_place, 0, units) > 0) << "order " << k << ", backward";
    }
  }
  // Half lengths the one-call kernels take have none.
  EXPECT_EQ(this_build().runs(14, 0), 0);
}

TEST(RealPow2Team, TeamResultsAreTheOneThreadResultsBitForBit) {
  const std::vector<Order> ks = team_orders();
  // The paired split tables (every build but SSE2's) and the blocked half
  // lengths give the form.
  if (forced_class() >= 1) {
    EXPECT_FALSE(ks.empty()) << "no team form in build " << this_build().name;
  }
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  for (const Order& o : ks) {
    const Plan pl(o.k);
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << o.k << (o.in_place ? ", in place" : ", out of place")
                                      << (fwd ? ", forward" : ", backward"));
      const std::vector<double> x = input(pl, fwd, 71 + o.k);
      const std::vector<double> one = run(pl, o.in_place, fwd, x, 1);
      for (int64_t team : {2, 3, 5, 8}) {
        const std::vector<double> got = run(pl, o.in_place, fwd, x, team);
        EXPECT_EQ(std::memcmp(got.data(), one.data(), sizeof(double) * one.size()), 0) << "team of " << team;
      }
    }
  }
}

TEST(RealPow2Team, AHeldBackMemberHasItsUnitsTakenByTheOthers) {
  const std::vector<Order> ks = team_orders();
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  const Plan pl(ks.front().k);
  for (bool fwd : {true, false}) {
    SCOPED_TRACE(fwd ? "forward" : "backward");
    const std::vector<double> x = input(pl, fwd, 9);
    bool waited = true;
    const std::vector<double> got = run(pl, ks.front().in_place, fwd, x, 3, 1, &waited);
    EXPECT_FALSE(waited) << "the team waited for its held-back member";
    const std::vector<double> one = run(pl, ks.front().in_place, fwd, x, 1);
    EXPECT_EQ(std::memcmp(got.data(), one.data(), sizeof(double) * one.size()), 0);
  }
}

}  // namespace
