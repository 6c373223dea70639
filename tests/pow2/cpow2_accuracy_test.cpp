// Power-of-two transforms through the primitive's compute entries of the
// class's build, held to the long-double reference (the self-check above
// order 16, where the reference takes longer than the transforms): every order in both directions, in and out of place, the
// input of an out-of-place call untouched, and each element scaled exactly
// once.  ZEB_POW2_ORDERS=a:b picks the orders (the long run takes 23:27).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "service/service.h"
#include "tests/pow2/cpow2_checks.h"
#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

struct Plan : Pow2Plan {
  Plan(int k, int32_t scale_type) : Pow2Plan(k, scale_type, false) {}
  int run(bool fwd, const cd* in, cd* out) const { return (fwd ? api.fwd : api.bwd)(in, out, h, nullptr); }
};

TEST(Cpow2Accuracy, EveryOrderBothDirectionsInAndOutOfPlace) {
  int lo, hi;
  order_range(&lo, &hi);
  hi = self_check_top(hi);
  for (int k = lo; k <= hi && k <= cpow2_this_build().max_order; ++k) {
    const size_t n = size_t(1) << k;
    Plan pl(k, 8);
    ASSERT_NE(pl.h, nullptr);
    for (int fwd = 0; fwd < 2; ++fwd) {
      SCOPED_TRACE(testing::Message() << "order " << k << (fwd ? " forward " : " backward ") << pl.api.name);
      if (k > 16) {
        Problem p{n, fwd ? -1 : 1, 1.0, log2_bound(n, 4.0)};
        EXPECT_TRUE(self_check(p, [&](cd* in, cd* out) { return int64_t(pl.run(fwd, in, out)); }).ok());
        const SelfCheckResult in_place = self_check(p, [&](cd* in, cd* out) {
          std::memcpy(out, in, n * sizeof(cd));
          return int64_t(pl.run(fwd, out, out));
        });
        EXPECT_TRUE(in_place.ok()) << "in place: " << in_place;
        continue;
      }
      std::vector<cd> x = random_complex(n, 100 + k), keep = x, y(n);
      const std::vector<cld> ref = ref_dft(x, fwd ? -1 : 1);
      ASSERT_EQ(pl.run(fwd, x.data(), y.data()), 0);
      EXPECT_LE(rel_rms_error(y.data(), ref), log2_bound(n, 3.0)) << "out of place";
      EXPECT_EQ(0, std::memcmp(x.data(), keep.data(), n * sizeof(cd))) << "input changed";
      ASSERT_EQ(pl.run(fwd, x.data(), x.data()), 0);
      EXPECT_LE(rel_rms_error(x.data(), ref), log2_bound(n, 3.0)) << "in place";
    }
  }
}

// Scale types 1, 2 and 4 on each method (codelets, one call, large orders).
TEST(Cpow2Accuracy, EachElementScaledExactlyOnce) {
  int lo, hi;
  order_range(&lo, &hi);
  if (lo > 22) GTEST_SKIP();
  expect_scaled_once({3, 5, 6, 7, 12, 17, 18}, false, 7, [](const Pow2Plan& pl, bool fwd, const cd* x, cd* y, size_t) {
    return (fwd ? pl.api.fwd : pl.api.bwd)(x, y, pl.h, nullptr);
  });
}

// The smallest order whose array the last-level cache cannot hold: there an
// aligned output takes the streaming stores of the blocked bit reversal.
int past_the_cache() {
  int k = 17;
  while ((int64_t{16} << k) <= zeb_serv_cache_size(0)) ++k;
  return k;
}

// Output arrays off a 32-byte boundary, and the output as the caller's work
// area: the same bits as the aligned out-of-place call (one-call orders, the
// index-driven and the blocked bit reversals of the drivers, the latter
// also streamed).
TEST(Cpow2Accuracy, AlignmentAndPlacementGiveTheSameBits) {
  for (int k : {7, 9, 11, 17, 19, past_the_cache()}) {
    const size_t n = size_t(1) << k;
    Plan pl(k, 8);
    std::vector<cd> x = random_complex(n, 3 * k);
    std::vector<double> a(2 * n + 8), b(2 * n + 8);
    double* aligned = at_boundary(a, 0);
    double* odd16 = at_boundary(b, 2);
    for (int fwd = 0; fwd < 2; ++fwd) {
      ASSERT_EQ(pl.run(fwd, x.data(), reinterpret_cast<cd*>(aligned)), 0);
      ASSERT_EQ(pl.run(fwd, x.data(), reinterpret_cast<cd*>(odd16)), 0);
      EXPECT_EQ(0, std::memcmp(aligned, odd16, n * sizeof(cd))) << "order " << k;
      std::memcpy(odd16, x.data(), n * sizeof(cd));
      ASSERT_EQ(pl.run(fwd, reinterpret_cast<cd*>(odd16), reinterpret_cast<cd*>(odd16)), 0);
      EXPECT_EQ(0, std::memcmp(aligned, odd16, n * sizeof(cd))) << "in place, order " << k;
    }
  }
}

}  // namespace
