// The real codelet table of the forced processor class: every real slot
// against the long-double reference, in place, misaligned and fenced, and the
// values whose bits the recipes fix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "dft/real1d/rcodelets.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

const zeb_dft_rdft_codelet_table& table() {
  const int k = zeb_test::forced_class();
  return *zeb_dft_rdft_codelet_tables[k < 0 ? 0 : k];
}

// scale 0 selects the unscaled slot.  The plan argument is never read, so
// any pointer will do.
void run(bool fwd, int n, double scale, const double* in, double* out) {
  const zeb_dft_rdft_codelet_table& t = table();
  if (scale == 0.0)
    (fwd ? t.fwd : t.bwd)[n - 1](in, out, &t, nullptr);
  else
    (fwd ? t.fwd_scaled : t.bwd_scaled)[n - 1](in, out, scale, nullptr);
}

std::vector<double> call(bool fwd, int n, double scale, std::vector<double> in) {
  std::vector<double> out(n);
  run(fwd, n, scale, in.data(), out.data());
  return out;
}

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The packed order of a real sequence's spectrum: R_0, [R_(N/2),] R_1, I_1, ...
std::vector<long double> packed(const std::vector<cld>& x, int n) {
  std::vector<long double> p{x[0].real()};
  if (n % 2 == 0 && n > 1) p.push_back(x[n / 2].real());
  for (int k = 1; k < (n + 1) / 2; ++k) {
    p.push_back(x[k].real());
    p.push_back(x[k].imag());
  }
  return p;
}

// The whole conjugate-even spectrum that a packed row stands for.
std::vector<cd> unpacked(const std::vector<double>& p, int n) {
  std::vector<cd> x(n);
  x[0] = p[0];
  if (n % 2 == 0 && n > 1) x[n / 2] = p[1];
  const int first = n % 2 == 0 ? 2 : 1;
  for (int k = 1; k < (n + 1) / 2; ++k) {
    x[k] = cd(p[first + 2 * (k - 1)], p[first + 2 * (k - 1) + 1]);
    x[n - k] = std::conj(x[k]);
  }
  return x;
}

TEST(RealCodelets, EverySlotMatchesTheReferenceInPlaceMisalignedAndFenced) {
  for (int n = 1; n <= 16; ++n) {
    for (bool fwd : {true, false}) {
      for (double scale : {0.0, 1.0, 0.5, 1.0 / n}) {
        SCOPED_TRACE(testing::Message() << (fwd ? "forward" : "backward") << " n=" << n << " scale=" << scale);
        const std::vector<double> x = zeb_test::random_real(n, 100 * n + (fwd ? 1 : 2));
        const std::vector<cld> spectrum = zeb_test::ref_dft_real(x.data(), n, -1);
        std::vector<double> in(n);
        std::vector<long double> want(n);
        double mass = 0;
        if (fwd) {
          in = x;
          const std::vector<long double> p = packed(spectrum, n);
          for (int i = 0; i < n; ++i) want[i] = p[i], mass += std::fabs(x[i]);
        } else {
          const std::vector<long double> p = packed(spectrum, n);
          for (int i = 0; i < n; ++i) in[i] = (double)p[i];
          const std::vector<cd> full = unpacked(in, n);
          const std::vector<cld> back = zeb_test::ref_dft(full, +1);
          for (int i = 0; i < n; ++i) want[i] = back[i].real(), mass += std::abs(full[i]);
        }
        const double s = scale == 0.0 ? 1.0 : scale;
        const double bound = zeb_test::log2_bound(n, 2.5) * mass * s;

        // Input and output one double off a 16-byte boundary, fenced on both sides.
        alignas(32) double in_buf[20], out_buf[20];
        const double fence = -123.25;
        for (double& v : out_buf) v = fence;
        std::memcpy(in_buf + 1, in.data(), n * sizeof(double));
        run(fwd, n, scale, in_buf + 1, out_buf + 1);
        EXPECT_EQ(out_buf[0], fence);
        EXPECT_EQ(out_buf[n + 1], fence);
        EXPECT_EQ(std::memcmp(in_buf + 1, in.data(), n * sizeof(double)), 0) << "input changed";
        for (int i = 0; i < n; ++i)
          EXPECT_LE(std::fabs((long double)out_buf[i + 1] - want[i] * s), bound) << "output " << i;

        const std::vector<double> aligned = call(fwd, n, scale, in);
        EXPECT_EQ(std::memcmp(aligned.data(), out_buf + 1, n * sizeof(double)), 0) << "alignment changed bits";
        std::vector<double> inplace = in;
        run(fwd, n, scale, inplace.data(), inplace.data());
        EXPECT_EQ(std::memcmp(aligned.data(), inplace.data(), n * sizeof(double)), 0) << "in place changed bits";
      }
    }
  }
}

struct Golden {
  const char* what;
  bool fwd;
  std::vector<double> in, out;
  bool signs;  // zero signs are part of the expectation
};

TEST(RealCodelets, StatedValuesHoldBitForBit) {
  const Golden cases[] = {
      {"forward 6, sampled cosine", true, {1, 0.5, -0.5, -1, -0.5, 0.5}, {0, 0, 3, -0.0, 0, 0}, true},
      {"backward 6, ramp",
       false,
       {1, 2, 3, 4, 5, 6},
       {19, -20.32050807568877, -1.5358983848622447, 3, -8.464101615137755, 14.320508075688773},
       true},
      {"forward 8, period 4", true, {0, 1, 0, -1, 0, 1, 0, -1}, {0, 0, 0, 0, 0, -4, 0, 0}, false},
      {"forward 2", true, {3, 5}, {8, -2}, true},
      {"backward 2", false, {3, 5}, {8, -2}, true},
      {"forward 4", true, {1, 2, 3, 4}, {10, -2, -2, 2}, true},
  };
  for (const Golden& g : cases) {
    SCOPED_TRACE(g.what);
    const int n = (int)g.in.size();
    const std::vector<double> got = call(g.fwd, n, 0.0, g.in);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(got[i], g.out[i]) << "output " << i;
      if (g.signs) {
        EXPECT_EQ(bits(got[i]), bits(g.out[i])) << "output " << i;
      }
    }
  }
}

// The unit impulse at x_1 gives R_k = C_k and I_k = S_k exactly: the literals
// themselves, including those a few units off the correctly rounded value.
TEST(RealCodelets, ImpulseResponsesShowTheStatedConstants) {
  struct Case { int n, index; double value; };
  const Case cases[] = {
      {5, 3, -0.8090169943749473},   // C_2 of 5
      {7, 6, -0.43388373911755823},  // S_3 of 7
      {11, 5, -0.142314838273285},   // C_3 of 11
      {13, 5, 0.120536680255323},    // C_3 of 13
  };
  for (const Case& c : cases) {
    std::vector<double> x(c.n, 0.0);
    x[1] = 1.0;
    EXPECT_EQ(bits(call(true, c.n, 0.0, x)[c.index]), bits(c.value)) << "n=" << c.n;
  }
}

TEST(RealCodelets, LengthOneCopiesThePatternAndScales) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  uint64_t payload_bits = bits(nan) | 0x5a5a5ULL;
  double payload;
  std::memcpy(&payload, &payload_bits, sizeof payload);
  for (bool fwd : {true, false}) {
    for (double v : {payload, -0.0, 2.5}) EXPECT_EQ(bits(call(fwd, 1, 0.0, {v})[0]), bits(v));
    EXPECT_EQ(call(fwd, 1, 0.25, {2.5})[0], 0.625);
  }
}

TEST(RealCodelets, ConstantAndImpulseInputsGiveExactSpectra) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    const bool exact_zeros = n == 2 || n == 3 || n == 4 || n == 6 || n == 8 || n == 9 || n == 12 || n == 16;
    const std::vector<double> flat = call(true, n, 0.0, std::vector<double>(n, 1.0));
    EXPECT_EQ(flat[0], n);
    for (int i = 1; i < n && exact_zeros; ++i) EXPECT_EQ(flat[i], 0.0) << "output " << i;

    std::vector<double> impulse(n, 0.0);
    impulse[0] = 1.0;
    const std::vector<double> spectrum = call(true, n, 0.0, impulse);
    const int reals = n % 2 == 0 ? 2 : 1;  // R_0 and R_(N/2) lead the row
    for (int i = 0; i < n; ++i) {
      const bool real_part = i < reals || (i - reals) % 2 == 0;
      EXPECT_EQ(spectrum[i], real_part ? 1.0 : 0.0) << "output " << i;
    }
    if (n < 3) continue;
    EXPECT_EQ(call(false, n, 0.0, impulse), std::vector<double>(n, 1.0));  // R_0 = 1 alone
    if (n % 2 == 0) {
      std::vector<double> nyquist(n, 0.0), alternating(n);
      nyquist[1] = 1.0;  // R_(N/2) = 1 alone
      for (int i = 0; i < n; ++i) alternating[i] = i % 2 ? -1.0 : 1.0;
      EXPECT_EQ(call(false, n, 0.0, nyquist), alternating);
    }
  }
}

TEST(RealCodelets, ZeroInputGivesPositiveZeros) {
  // Backward: every output, unscaled and scaled.
  for (int n = 1; n <= 16; ++n)
    for (double scale : {0.0, 0.5})
      for (double v : call(false, n, scale, std::vector<double>(n, 0.0)))
        EXPECT_FALSE(std::signbit(v)) << "n=" << n << " scale=" << scale;
  // Forward: the outputs formed as 0.0 - v.
  struct Case { int n; std::vector<int> outputs; };
  const Case cases[] = {{8, {5}}, {10, {9}}, {12, {11}}, {14, {9, 13}}, {15, {4, 6}}};
  for (const Case& c : cases)
    for (double scale : {0.0, 0.5}) {
      const std::vector<double> got = call(true, c.n, scale, std::vector<double>(c.n, 0.0));
      for (int i : c.outputs) EXPECT_FALSE(std::signbit(got[i])) << "n=" << c.n << " output " << i;
    }
}

// The factor enters the first-stage values only, so 1.0 and 0.5 reproduce the
// unscaled bits and their exact halves, except where the scaled forms of 10,
// 14 and 15 add their centre samples last.
TEST(RealCodelets, ScaledFormsAgreeWithUnscaledBits) {
  for (int n = 2; n <= 16; ++n) {
    if (n == 10 || n == 14 || n == 15) continue;
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << (fwd ? "forward" : "backward") << " n=" << n);
      const std::vector<double> x = zeb_test::random_real(n, 7 * n);
      const std::vector<double> plain = call(fwd, n, 0.0, x);
      const std::vector<double> one = call(fwd, n, 1.0, x);
      const std::vector<double> half = call(fwd, n, 0.5, x);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(bits(one[i]), bits(plain[i])) << "output " << i;
        EXPECT_EQ(bits(half[i]), bits(plain[i] * 0.5)) << "output " << i;
      }
    }
  }
}

// The scaled forms of 10, 14 and 15 add the centre sample of the groups that
// do not start at x_0 after their pair terms.  A centre of 1 with two pair
// terms of 2^-53 shows it: 1 + 2^-53 rounds back to 1 each time, while
// 2^-53 + 2^-53 = 2^-52 survives being added to 1.
TEST(RealCodelets, ScaledFormsOf10And14And15AddTheirCentresLast) {
  const double e = std::ldexp(1.0, -53);
  struct Case { bool fwd; int n; std::vector<std::pair<int, double>> in; double unscaled, scaled; };
  const Case cases[] = {
      {true, 10, {{5, 1.0}, {7, e}, {9, e}}, 1.0, 1.0 + 2 * e},   // centre x_5, pairs (x_7, x_3), (x_9, x_1)
      {true, 14, {{7, 1.0}, {9, e}, {11, e}}, 1.0, 1.0 + 2 * e},  // centre x_7
      {true, 15, {{5, 1.0}, {8, e}, {11, e}}, 1.0, 1.0 + 2 * e},  // centre x_5, pairs (x_8, x_2), (x_11, x_14)
      {false, 10, {{1, 1.0}, {2, e / 2}, {6, e / 2}}, 1.0, 1.0 + 2 * e},   // centre R_5, pairs R_3, R_1 doubled
      {false, 14, {{1, 1.0}, {6, e / 2}, {10, e / 2}}, 1.0, 1.0 + 2 * e},  // centre R_7, pairs R_5, R_3 doubled
      {false, 15, {{9, 1.0}, {1, e}, {3, e}}, 2.0, 2.0 + 4 * e},  // centre R_5, pair sums R_1 + R_4, R_2 + R_7
  };
  for (const Case& c : cases) {
    std::vector<double> x(c.n, 0.0);
    for (const auto& [index, value] : c.in) x[index] = value;
    EXPECT_EQ(call(c.fwd, c.n, 0.0, x)[0], c.unscaled) << (c.fwd ? "forward " : "backward ") << c.n;
    EXPECT_EQ(call(c.fwd, c.n, 1.0, x)[0], c.scaled) << (c.fwd ? "forward " : "backward ") << c.n;
  }
}

}  // namespace
