// Power-of-two transforms of split data (real parts in one array, imaginary
// parts in another) through the primitive's split entries of the class's
// build: every order in both directions against the long-double reference
// (the self-check above order 16), and in place or with only the real array
// in place the same bits as out of place; each element scaled exactly once;
// above the codelets bit for bit the interleaved transform's values; arrays
// on any 8-byte boundary.  ZEB_POW2_ORDERS=a:b picks the orders (the long run takes 23:27).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/pow2/cpow2_checks.h"
#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

struct SplitPlan : Pow2Plan {
  SplitPlan(int k, int32_t scale_type) : Pow2Plan(k, scale_type, true) {}
};

int run(const Pow2Plan& pl, bool fwd, const double* ir, const double* ii, double* or_, double* oi) {
  return (fwd ? pl.api.split_fwd : pl.api.split_bwd)(ir, ii, or_, oi, pl.h, nullptr);
}

// Where the results go: both arrays apart from the input, both in place, or
// the real parts in place and the imaginary parts apart.
enum class Placement { apart, in_place, real_in_place };
const char* name(Placement p) {
  return p == Placement::apart ? "out of place" : p == Placement::in_place ? "in place" : "real part in place";
}

// One split call on interleaved values: parts separated, transformed with
// the placement, joined again.  The input parts are checked unchanged where
// they are not the output.
struct SplitCall {
  const Pow2Plan& pl;
  bool fwd;
  Placement where;
  // The input parts that are not outputs are compared with the caller's
  // values afterwards; outputs are allocated only where the placement needs
  // them (the long orders hold gigabytes per array).
  int64_t operator()(const cd* in, cd* out, size_t n) const {
    std::vector<double> re(n), im(n);
    for (size_t i = 0; i < n; ++i) {
      re[i] = in[i].real();
      im[i] = in[i].imag();
    }
    std::vector<double> ore(where == Placement::apart ? n : 0), oim(where == Placement::in_place ? 0 : n);
    double* yr = where == Placement::apart ? ore.data() : re.data();
    double* yi = where == Placement::in_place ? im.data() : oim.data();
    const int s = run(pl, fwd, re.data(), im.data(), yr, yi);
    for (size_t i = 0; i < n; ++i) {
      if (yr != re.data() && re[i] != in[i].real()) return -1000;
      if (yi != im.data() && im[i] != in[i].imag()) return -1001;
    }
    for (size_t i = 0; i < n; ++i) out[i] = cd(yr[i], yi[i]);
    return s;
  }
};

TEST(CsplitPow2, EveryOrderBothDirectionsEveryPlacement) {
  int lo, hi;
  order_range(&lo, &hi);
  hi = self_check_top(hi);
  for (int k = lo; k <= hi && k <= cpow2_this_build().max_order; ++k) {
    const size_t n = size_t(1) << k;
    SplitPlan pl(k, 8);
    ASSERT_NE(pl.h, nullptr);
    for (int fwd = 0; fwd < 2; ++fwd) {
      SCOPED_TRACE(testing::Message() << "order " << k << (fwd ? " forward " : " backward ") << pl.api.name);
      const std::vector<cd> x = random_complex(n, 200 + k);
      std::vector<cd> y(n);
      ASSERT_EQ((SplitCall{pl, fwd == 1, Placement::apart}(x.data(), y.data(), n)), 0);
      if (k > 16) {
        Problem p{n, fwd ? -1 : 1, 1.0, log2_bound(n, 4.0)};
        const SelfCheckResult r =
            self_check(p, [&](cd* in, cd* out) { return SplitCall{pl, fwd == 1, Placement::apart}(in, out, n); });
        EXPECT_TRUE(r.ok()) << r;
      } else {
        EXPECT_LE(rel_rms_error(y.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(n, 3.0));
      }
      std::vector<cd> z(n);
      for (Placement where : {Placement::in_place, Placement::real_in_place}) {
        ASSERT_EQ((SplitCall{pl, fwd == 1, where}(x.data(), z.data(), n)), 0) << name(where);
        EXPECT_EQ(0, std::memcmp(y.data(), z.data(), n * sizeof(cd))) << name(where);
      }
    }
  }
}

// Scale types 1, 2 and 4 on each method (codelets, one call, the drivers'
// first orders and a level of the drivers).
TEST(CsplitPow2, EachElementScaledExactlyOnce) {
  int lo, hi;
  order_range(&lo, &hi);
  if (lo > 22) GTEST_SKIP();
  expect_scaled_once({3, 5, 6, 7, 12, 15, 17, 18}, true, 9, [](const Pow2Plan& pl, bool fwd, const cd* x, cd* y, size_t n) {
    return SplitCall{pl, fwd, Placement::apart}(x, y, n);
  });
}

// Split data runs the interleaved transform's passes through another
// storage, in the one-call orders and the drivers' alike: the same bits as
// the interleaved record.
TEST(CsplitPow2, DriverOrdersEqualTheInterleavedTransform) {
  const cpow2_api api = cpow2_this_build();
  for (int k : {7, 10, 12, 14, 16, 17, 18, 19, 20}) {
    const size_t n = size_t(1) << k;
    SplitPlan pl(k, 4);
    void* h = nullptr;
    ASSERT_EQ(api.create(&h, k, 4, 0), 0);
    const std::vector<cd> x = random_complex(n, 31 + k);
    for (int fwd = 0; fwd < 2; ++fwd) {
      std::vector<cd> y(n), z(n);
      ASSERT_EQ((fwd ? api.fwd : api.bwd)(x.data(), z.data(), h, nullptr), 0);
      ASSERT_EQ((SplitCall{pl, fwd == 1, Placement::apart}(x.data(), y.data(), n)), 0);
      EXPECT_EQ(0, std::memcmp(y.data(), z.data(), n * sizeof(cd))) << "order " << k << (fwd ? " forward" : " backward");
    }
    api.free(h);
  }
}

// Arrays off a 16-byte boundary give the same bits as aligned ones (one-call
// orders and both bit reversals of the drivers).
TEST(CsplitPow2, ArraysOnAnyBoundaryGiveTheSameBits) {
  for (int k : {7, 9, 11, 17, 19}) {
    const size_t n = size_t(1) << k;
    SplitPlan pl(k, 8);
    const std::vector<cd> x = random_complex(n, 5 * k);
    std::vector<double> a(4 * n + 8), b(4 * n + 8);
    double* al = at_boundary(a, 0);
    double* odd = at_boundary(b, 1);
    for (int fwd = 0; fwd < 2; ++fwd) {
      for (double* base : {al, odd})
        for (size_t i = 0; i < n; ++i) {
          base[i] = x[i].real();
          base[n + 1 + i] = x[i].imag();
        }
      ASSERT_EQ(run(pl, fwd, al, al + n + 1, al + 2 * n + 2, al + 3 * n + 3), 0);
      ASSERT_EQ(run(pl, fwd, odd, odd + n + 1, odd, odd + n + 1), 0);
      EXPECT_EQ(0, std::memcmp(al + 2 * n + 2, odd, n * sizeof(double))) << "real parts, order " << k;
      EXPECT_EQ(0, std::memcmp(al + 3 * n + 3, odd + n + 1, n * sizeof(double))) << "imaginary parts, order " << k;
    }
  }
}

}  // namespace
