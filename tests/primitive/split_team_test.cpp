// The split plans' team form at the blocked orders, on teams of threads of
// our own so that every team size is exact: at 2, 3 and 5 members (odd
// counts leave the members' shares unequal), out of place, in place and
// with the real part alone in place, both directions of a plan that scales
// the forward one, the team's output is the one-thread plan's bit for bit
// and an input out of place stays as it was; the team's transform is held
// to the long-double reference; and a member held back until the others
// return has its units taken by them.  ZEB_SPLIT_TEAM_ORDERS=a:b picks the
// orders (default 18:19; the long run takes 22:23, where the levels split
// differently and an out-of-place reversal past the caches changes); an
// order the build's team form does not run is passed over.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/primitive/own_team.h"
#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

Orders orders() { return orders_from("ZEB_SPLIT_TEAM_ORDERS", {18, 19}); }

struct Split {
  std::vector<double> re, im;
  bool operator==(const Split& o) const { return re == o.re && im == o.im; }
};

Split input(int64_t n, uint64_t seed) {
  const std::vector<cd> v = random_complex(static_cast<size_t>(n), seed);
  Split x{std::vector<double>(n), std::vector<double>(n)};
  for (int64_t i = 0; i < n; ++i) x.re[i] = v[i].real(), x.im[i] = v[i].imag();
  return x;
}

// Where each part's output goes: its own array, or over the input.
struct Case {
  const char* name;
  bool re_in_place, im_in_place;
};
const Case kCases[] = {
    {"out of place", false, false},
    {"in place", true, true},
    {"real part in place", true, false},
};

struct Plan {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  int64_t n;
  explicit Plan(int k) : n(int64_t{1} << k) { EXPECT_EQ(api.split_create(&p, static_cast<int32_t>(n), ZEB_SCALE_FWD, 0), 0); }
  ~Plan() {
    if (p) api.split_free(p);
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
};

// One direction of x laid out as c says, on one thread (team 1) or on a
// team whose member `held`, when below the team, starts only once the
// others have returned or two seconds have passed; *waited says whether
// the others waited for it.
Split run(const Plan& pl, const Case& c, bool fwd, const Split& x, int64_t team, int64_t held = -1,
          bool* waited = nullptr) {
  Split in = x, out{std::vector<double>(pl.n), std::vector<double>(pl.n)};
  double* ore = c.re_in_place ? in.re.data() : out.re.data();
  double* oim = c.im_in_place ? in.im.data() : out.im.data();
  if (team == 1) {
    EXPECT_EQ((fwd ? pl.api.split_fwd : pl.api.split_bwd)(in.re.data(), in.im.data(), ore, oim, pl.p, nullptr), 0);
  } else {
    int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
    const int32_t count = pl.api.split_team_phases(pl.p, units);
    Block work(pl.api.split_team_work_bytes(pl.p, team)), area(zeb_serv_team_phases_bytes(count, team));
    zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
    zeb_serv_team_phases_deal(phases, count, units, team, area.at());
    const auto entry = fwd ? pl.api.split_team_fwd : pl.api.split_team_bwd;
    const bool others_waited = run_own_team(team, held, [&](int64_t t) {
      EXPECT_EQ(entry(in.re.data(), in.im.data(), ore, oim, pl.p, work.at(), t, team, phases), 0);
    });
    if (waited) *waited = others_waited;
  }
  if (!c.re_in_place) {
    EXPECT_EQ(std::memcmp(in.re.data(), x.re.data(), 8 * pl.n), 0) << "the real input changed";
  }
  if (!c.im_in_place) {
    EXPECT_EQ(std::memcmp(in.im.data(), x.im.data(), 8 * pl.n), 0) << "the imaginary input changed";
  }
  return Split{c.re_in_place ? in.re : out.re, c.im_in_place ? in.im : out.im};
}

// The orders of ZEB_SPLIT_TEAM_ORDERS the build's team form runs.
std::vector<int> team_orders() {
  std::vector<int> ks;
  for (int k = orders().first; k <= orders().last; ++k) {
    const Plan pl(k);
    if (pl.p && pl.api.split_has_team(pl.p)) ks.push_back(k);
  }
  return ks;
}

TEST(SplitDriverTeam, TeamResultsAreTheOneThreadResultsBitForBit) {
  const std::vector<int> ks = team_orders();
  // Every build with the blocked driver (all but SSE2's) has the team form.
  if (this_build().cls >= 1) {
    EXPECT_FALSE(ks.empty()) << "no team form in build " << this_build().name;
  }
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  for (int k : ks) {
    const Plan pl(k);
    const Split x = input(pl.n, 17 + k);
    for (const Case& c : kCases)
      for (bool fwd : {true, false}) {
        SCOPED_TRACE(testing::Message() << "order " << k << ", " << c.name << (fwd ? ", forward" : ", backward"));
        const Split one = run(pl, c, fwd, x, 1);
        for (int64_t team : {2, 3, 5}) {
          EXPECT_TRUE(run(pl, c, fwd, x, team) == one) << "team of " << team;
        }
      }
  }
}

TEST(SplitDriverTeam, TeamTransformMeetsTheReference) {
  const std::vector<int> ks = team_orders();
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  const Plan pl(ks.front());
  const Split x = input(pl.n, 5);
  std::vector<cd> xc(pl.n), got(pl.n);
  for (int64_t i = 0; i < pl.n; ++i) xc[i] = cd(x.re[i], x.im[i]);
  for (bool fwd : {true, false}) {
    const Split y = run(pl, kCases[0], fwd, x, 3);
    for (int64_t i = 0; i < pl.n; ++i) got[i] = cd(y.re[i], y.im[i]);
    std::vector<cld> ref = ref_dft(xc, fwd ? -1 : 1);
    // The plan scales the forward transform by 1/N.
    if (fwd)
      for (cld& v : ref) v /= static_cast<long double>(pl.n);
    EXPECT_LE(rel_rms_error(got.data(), ref), log2_bound(static_cast<size_t>(pl.n), 3.0))
        << (fwd ? "forward" : "backward") << ", order " << ks.front();
  }
}

TEST(SplitDriverTeam, AHeldBackMemberHasItsUnitsTakenByTheOthers) {
  const std::vector<int> ks = team_orders();
  if (ks.empty()) GTEST_SKIP() << "no team form at these orders in build " << this_build().name;
  const Plan pl(ks.front());
  const Split x = input(pl.n, 9);
  for (const Case& c : {kCases[0], kCases[1]})
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (fwd ? ", forward" : ", backward"));
      bool waited = true;
      const Split got = run(pl, c, fwd, x, 3, 1, &waited);
      EXPECT_FALSE(waited) << "the team waited for its held-back member";
      EXPECT_TRUE(got == run(pl, c, fwd, x, 1));
    }
}

}  // namespace
