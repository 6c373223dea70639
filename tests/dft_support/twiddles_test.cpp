// The twiddle forms against the long-double roots: every form at lengths
// from 3 to 2^24, over indices spread across the whole circle.  A form that
// rounds its angle once more than it should stays inside the bound; a wrong
// sign, quadrant or scale of the angle does not.  The named cos(pi x) and
// sin(pi x) keep the double nearest pi.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "dft/support/twiddles.h"
#include "tests/support/reference_dft.h"

namespace {

// The angle is rounded at most twice (the step, its product) before cos and
// sin round once: a few units of 2^-52 for angles up to 2 pi.
constexpr double kBound = 8 * 0x1p-52;

struct Form {
  const char* name;
  // The root the form makes for index m of length n ...
  zeb_tw_root (*root)(uint64_t m, uint64_t n);
  // ... and what it stands for: exp(sign 2 pi i m / (n_scale n)).
  int sign;
  uint64_t n_scale;
};

const Form kForms[] = {
    {"by_step 2 pi/n",
     [](uint64_t m, uint64_t n) { return zeb_tw_by_step(double(m), zeb_tw_step(double(n))); }, +1, 1},
    {"by_step pi/n, even index",
     [](uint64_t m, uint64_t n) { return zeb_tw_by_step(double(2 * m), zeb_tw_pi / double(n)); }, +1, 1},
    {"by_quotient",
     [](uint64_t m, uint64_t n) { return zeb_tw_by_quotient(double(m) / double(n)); }, -1, 1},
    {"by_long",
     [](uint64_t m, uint64_t n) { return zeb_tw_by_long((long double)m * 6.283185307179586L / (long double)n); }, +1,
     1},
    {"by_fraction_of_pi",
     [](uint64_t m, uint64_t n) { return zeb_tw_by_fraction_of_pi(double(m), double(n)); }, +1, 2},
};

TEST(Twiddles, EveryFormMatchesTheLongDoubleRoot) {
  for (const Form& f : kForms)
    for (uint64_t n : {3ull, 7ull, 64ull, 1000ull, 4099ull, 1ull << 20, 1ull << 24}) {
      const uint64_t step = n / 61 + 1;
      for (uint64_t m = 0; m < n; m += step) {
        const zeb_tw_root w = f.root(m, n);
        const zeb_test::cld ref = zeb_test::unit_root(m, f.n_scale * n, f.sign);
        EXPECT_LE(std::fabs(w.c - double(ref.real())), kBound) << f.name << " n " << n << " m " << m;
        EXPECT_LE(std::fabs(w.s - double(ref.imag())), kBound) << f.name << " n " << n << " m " << m;
      }
    }
}

// Index 0 is the exact 1 and +0 the tables' first entries rely on.
TEST(Twiddles, IndexZeroIsExactlyOne) {
  for (const Form& f : kForms) {
    const zeb_tw_root w = f.root(0, 1000);
    EXPECT_EQ(w.c, 1.0) << f.name;
    EXPECT_EQ(std::fabs(w.s), 0.0) << f.name;
  }
}

// cos(pi x) and sin(pi x) take x times the double nearest pi: cos(pi/2)
// and sin(pi) are the small nonzero values of that double, not 0.
TEST(Twiddles, CosPiAndSinPiGoThroughTheDoubleNearestPi) {
  const double pi = 3.141592653589793;
  EXPECT_EQ(zeb_dft_cospi(0.5), std::cos(0.5 * pi));
  EXPECT_NE(zeb_dft_cospi(0.5), 0.0);
  EXPECT_NEAR(zeb_dft_cospi(0.5), 6.123233995736766e-17, 1e-30);
  EXPECT_NE(zeb_dft_sinpi(1.0), 0.0);
  EXPECT_EQ(zeb_dft_sinpi(-0.25), std::sin(-0.25 * pi));
  EXPECT_EQ(zeb_dft_cospi(0.0), 1.0);
}

}  // namespace
