// Every slot of the small-codelet tables of the processor class under test
// (both layouts): accuracy against the long-double reference, scaling, the
// in-place and misaligned paths, and the mirror relation between directions.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/primitive/codelets_support.h"

using namespace zeb_test;

namespace {

std::vector<int> classes_under_test() {
  const int forced = forced_class();
  if (forced >= 0) return {forced};
  std::vector<int> all;
  for (int k = 0; k < 6; ++k)
    if (machine_supports_class(k)) all.push_back(k);
  return all;
}

struct Case {
  int cls;
  Layout layout;
  int n;
  int sub;
};

std::string describe(const Case& c) {
  static const char* subs[4] = {"fwd", "scaled fwd", "bwd", "scaled bwd"};
  return std::string(c.layout == Layout::cplx ? "interleaved" : "split") + " n=" + std::to_string(c.n) + " " +
         subs[c.sub] + " build " + build_name(c.cls);
}

template <class F>
void for_every_slot(F f) {
  for (int cls : classes_under_test())
    for (Layout layout : {Layout::cplx, Layout::split})
      for (int sub = 0; sub < 4; ++sub)
        for (int n = 1; n <= 16; ++n) f(Case{cls, layout, n, sub});
}

}  // namespace

TEST(SmallCodelets, EverySlotMatchesTheReferenceTransform) {
  for_every_slot([](const Case& c) {
    SCOPED_TRACE(describe(c));
    const bool scaled = c.sub % 2 == 1;
    const int sign = c.sub < 2 ? -1 : 1;
    const std::vector<double> scales = scaled ? std::vector<double>{1.0, 0.5, 1.0 / c.n} : std::vector<double>{1.0};
    for (double s : scales) {
      const auto x = random_complex(c.n, 1000 + c.n);
      const auto y = run_slot(table_of(c.layout, c.cls), c.layout, c.n, c.sub, x, s);
      auto ref = ref_dft(x, sign);
      for (auto& v : ref) v *= (long double)s;
      const double bound = 2.5 * log2_bound(c.n, 1.0) * sum_abs(x.data(), c.n) * s;
      EXPECT_LE(max_abs_error(y.data(), ref), c.n == 1 ? 0.0 : bound) << "s=" << s;
    }
  });
}

TEST(SmallCodelets, InPlaceAndMisalignedArraysGiveTheSameBits) {
  for_every_slot([](const Case& c) {
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 2000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    const auto apart = run_slot(t, c.layout, c.n, c.sub, x, 0.375);
    EXPECT_TRUE(same_bits(apart, run_slot(t, c.layout, c.n, c.sub, x, 0.375, Place::in_place)));
    EXPECT_TRUE(same_bits(apart, run_slot(t, c.layout, c.n, c.sub, x, 0.375, Place::misaligned)));
  });
}

// Backward output k is forward output N - k, bit for bit, except at length 9,
// whose backward twiddles act on other intermediate values.
TEST(SmallCodelets, BackwardIsTheMirroredForward) {
  for_every_slot([](const Case& c) {
    if (c.sub >= 2) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 3000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    const auto fwd = run_slot(t, c.layout, c.n, c.sub, x, 0.3);
    const auto bwd = run_slot(t, c.layout, c.n, c.sub + 2, x, 0.3);
    for (int k = 0; k < c.n; ++k) {
      if (c.n == 9 && k % 3 != 0) {
        EXPECT_NEAR(std::abs(bwd[k] - fwd[(9 - k) % 9]), 0.0, 1e-14) << "k=" << k;
        continue;
      }
      EXPECT_TRUE(std::memcmp(&bwd[k], &fwd[(c.n - k) % c.n], sizeof(cd)) == 0) << "k=" << k;
    }
  });
}

// Exchanging the real and imaginary arrays on both sides conjugates the
// transform: the forward split member so called is the backward one.
TEST(SmallCodelets, SplitForwardOnSwappedPartsIsTheBackward) {
  for_every_slot([](const Case& c) {
    if (c.layout != Layout::split || c.sub >= 2) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 3500 + c.n);
    std::vector<cd> swapped(c.n);
    for (int j = 0; j < c.n; ++j) swapped[j] = cd(x[j].imag(), x[j].real());
    const auto& t = table_of(c.layout, c.cls);
    auto y = run_slot(t, c.layout, c.n, c.sub, swapped, 0.3);
    for (auto& v : y) v = cd(v.imag(), v.real());
    EXPECT_TRUE(same_bits(y, run_slot(t, c.layout, c.n, c.sub + 2, x, 0.3)));
  });
}

// A scaled member with s = 1 is its unscaled member, except the scalar
// recipe's lengths 10, 14 and 15, whose scaled members group some sums apart.
TEST(SmallCodelets, ScaleOneGivesTheUnscaledBits) {
  for_every_slot([](const Case& c) {
    if (c.sub % 2 == 0) return;
    if (scalar_recipe(c.layout, c.cls, c.n) && (c.n == 10 || c.n == 14 || c.n == 15)) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 4000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    EXPECT_TRUE(same_bits(run_slot(t, c.layout, c.n, c.sub, x, 1.0), run_slot(t, c.layout, c.n, c.sub - 1, x, 1.0)));
  });
}

TEST(SmallCodelets, LengthOneKeepsSignedZerosAndNanPayloads) {
  for (int cls : classes_under_test())
    for (Layout layout : {Layout::cplx, Layout::split}) {
      SCOPED_TRACE(build_name(cls));
      double nan;
      const uint64_t payload = 0x7ff4000000000123ull;  // a signalling NaN with a payload
      std::memcpy(&nan, &payload, sizeof nan);
      const std::vector<cd> x{cd(-0.0, nan)};
      for (int sub : {0, 2}) EXPECT_TRUE(same_bits(run_slot(table_of(layout, cls), layout, 1, sub, x, 0), x));
    }
}
