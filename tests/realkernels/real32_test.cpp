// The 32-point real codelets of all five builds, called by name: the
// patterns whose spectra are known exactly, the long-double reference,
// round trips, the scaled forms and in-place use, the same bits in every
// build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dft/realkernels/real32.h"
#include "tests/support/reference_dft.h"

namespace {

struct Build {
  int cls;
  const char* name;
  decltype(&zeb_dft_rkern_real32_fwd_avx) fwd, bwd;
  decltype(&zeb_dft_rkern_real32_scaled_fwd_avx) sfwd, sbwd;
};
#define BUILD(b, k)                                                                              \
  Build{k, #b, zeb_dft_rkern_real32_fwd_##b, zeb_dft_rkern_real32_bwd_##b,                       \
        zeb_dft_rkern_real32_scaled_fwd_##b, zeb_dft_rkern_real32_scaled_bwd_##b}
const Build kBuilds[] = {BUILD(avx, 4), BUILD(sse42, 3), BUILD(ssse3, 2), BUILD(sse3, 1), BUILD(sse2, 0)};

using Vec = std::vector<double>;
constexpr double kPi = 3.141592653589793;

Vec pattern(double (*f)(int)) {
  Vec x(32);
  for (int n = 0; n < 32; ++n) x[n] = f(n);
  return x;
}

// A packed spectrum with value v at position `at`, zero elsewhere.
Vec spike(int at, double v) {
  Vec s(32, 0.0);
  s[at] = v;
  return s;
}

// Signal and packed spectrum pairs that hold exactly, or to rounding with
// tolerance 1e-14.
struct Pair {
  const char* what;
  Vec signal, spectrum;
  bool exact;
};

std::vector<Pair> pairs() {
  Vec impulse_spectrum(32, 0.0);
  impulse_spectrum[0] = impulse_spectrum[1] = 1.0;
  for (int k = 1; k < 16; ++k) impulse_spectrum[2 * k] = 1.0;
  return {
      {"impulse", pattern([](int n) { return n == 0 ? 1.0 : 0.0; }), impulse_spectrum, true},
      {"ones", pattern([](int) { return 1.0; }), spike(0, 32), true},
      {"alternating", pattern([](int n) { return n % 2 ? -1.0 : 1.0; }), spike(1, 32), true},
      {"cosine", pattern([](int n) { return std::cos(2 * kPi * n / 32); }), spike(2, 16), false},
  };
}

void expect_close(const Vec& got, const Vec& want, bool exact) {
  for (int i = 0; i < 32; ++i) {
    if (exact)
      EXPECT_EQ(got[i], want[i]) << "at " << i;
    else
      EXPECT_NEAR(got[i], want[i], 1e-14) << "at " << i;
  }
}

TEST(Real32, KnownSpectra) {
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (const Pair& p : pairs()) {
      SCOPED_TRACE(testing::Message() << b.name << " " << p.what);
      Vec y(32);
      b.fwd(p.signal.data(), y.data(), nullptr, nullptr);
      expect_close(y, p.spectrum, p.exact);
    }
  }
}

// Single spectral values backward: R_0, R_16, R_1 and I_1 alone.
TEST(Real32, BackwardOfSingleBins) {
  struct Case {
    int at;
    double (*y)(int);
  } cases[] = {
      {0, [](int) { return 1.0; }},
      {1, [](int n) { return n % 2 ? -1.0 : 1.0; }},
      {2, [](int n) { return 2 * std::cos(2 * kPi * n / 32); }},
      {3, [](int n) { return -2 * std::sin(2 * kPi * n / 32); }},
  };
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b.name << " position " << c.at);
      Vec y(32);
      b.bwd(spike(c.at, 1.0).data(), y.data(), nullptr, nullptr);
      expect_close(y, pattern(c.y), c.at < 2);
    }
  }
}

// Random data: the reference, the round trip, the scaled forms, in place,
// and every build's bits equal to the first's.
TEST(Real32, ReferenceRoundTripScaledInPlace) {
  const Vec x = zeb_test::random_real(32, 5);
  const std::vector<zeb_test::cld> ref = zeb_test::ref_dft_real(x.data(), 32, -1);
  Vec first_fwd, first_bwd;
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    SCOPED_TRACE(b.name);
    Vec y(32), z(32);
    b.fwd(x.data(), y.data(), nullptr, nullptr);
    EXPECT_NEAR(y[0], (double)ref[0].real(), 1e-14);
    EXPECT_NEAR(y[1], (double)ref[16].real(), 1e-14);
    for (int k = 1; k < 16; ++k) {
      EXPECT_NEAR(y[2 * k], (double)ref[k].real(), 1e-14) << k;
      EXPECT_NEAR(y[2 * k + 1], (double)ref[k].imag(), 1e-14) << k;
    }
    b.bwd(y.data(), z.data(), nullptr, nullptr);
    for (int n = 0; n < 32; ++n) EXPECT_NEAR(z[n], 32 * x[n], 1e-13);
    if (first_fwd.empty()) first_fwd = y, first_bwd = z;
    EXPECT_EQ(y, first_fwd) << "builds differ";
    EXPECT_EQ(z, first_bwd) << "builds differ";
    struct Scale {
      double s, factor;
    } scales[] = {{1.0, 1.0}, {1.0 / 32, 1.0 / 32}};
    for (const Scale& s : scales) {
      Vec ys(32), zs(32);
      b.sfwd(x.data(), ys.data(), s.s, nullptr);
      b.sbwd(y.data(), zs.data(), s.s, nullptr);
      for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(ys[i], y[i] * s.factor) << i;
        EXPECT_EQ(zs[i], z[i] * s.factor) << i;
      }
    }
    Vec in(x);
    b.fwd(in.data(), in.data(), nullptr, nullptr);
    EXPECT_EQ(in, y);
    b.bwd(in.data(), in.data(), nullptr, nullptr);
    EXPECT_EQ(in, z);
  }
}

}  // namespace
