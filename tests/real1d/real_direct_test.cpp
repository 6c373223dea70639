// The direct power-of-two node kernels of the four SSE builds, called by name
// on a node record: every length and packed format against the reference,
// the positions they write, scaling, in place, and identical bits in every
// build.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dft/real1d/d1d.h"
#include "tests/support/reference_dft.h"

namespace {

// Keeps one row of kernel pointers per build and drives every kernel through a hand-filled
// descriptor, with no create or commit call. Index l picks the length, n = 2 << l, in both arrays,
// so a row's entries must stay in ascending order of N. The tests skip a build whose class the
// machine does not support. Forward output is unpacked with pos_re and stored for the reference
// comparison, then fed to the backward kernel of the same build, so the round trip must give back
// the input times N and the scales.
struct Kernels {
  int cls;
  zeb_dft_kernel fwd[6], bwd[6];  // N = 2, 4, ..., 64
};
#define ZEB_ROW(b, k)                                                                              \
  {k,                                                                                              \
   {zeb_dft_d_fwd_n2_##b, zeb_dft_d_fwd_n4_##b, zeb_dft_d_fwd_n8_##b, zeb_dft_d_fwd_n16_##b,        \
    zeb_dft_d_fwd_n32_##b, zeb_dft_d_fwd_n64_##b},                                                 \
   {zeb_dft_d_bwd_n2_##b, zeb_dft_d_bwd_n4_##b, zeb_dft_d_bwd_n8_##b, zeb_dft_d_bwd_n16_##b,        \
    zeb_dft_d_bwd_n32_##b, zeb_dft_d_bwd_n64_##b}}
// The first supported row supplies the bits that AllBuildsGiveTheSameBits holds the later rows to.
const Kernels kBuilds[] = {ZEB_ROW(sse42, 3), ZEB_ROW(ssse3, 2), ZEB_ROW(sse3, 1), ZEB_ROW(sse2, 0)};

// Positions of R_k and I_k (-1: not stored) in a packed row of length N.
int pos_re(int format, int n, int k) {
  // For N=8 the Nyquist value R_4 sits at 7 in real pairs, at 1 in Nyquist-second and at 8
  // otherwise; R_3 sits at 5 in real pairs and at 6 otherwise. An imaginary part that is not zero
  // by symmetry follows its real part directly.
  if (k == 0) return 0;
  if (2 * k == n) return format == DFTI_PACKING_REAL_PAIRS ? n - 1 : format == DFTI_PACKING_NYQUIST_SECOND ? 1 : n;
  return format == DFTI_PACKING_REAL_PAIRS ? 2 * k - 1 : 2 * k;
}
int stored(int format, int n) {
  return format == DFTI_PACKING_REAL_PAIRS || format == DFTI_PACKING_NYQUIST_SECOND ? n : n + 2;
}

// Zeroing first leaves real_direct_packed off, so a test that wants the flag sets it itself. Both
// scales must then be set to 1 for unscaled results.
dfti_descriptor node_for(int format, int placement) {
  dfti_descriptor d;
  std::memset(&d, 0, sizeof d);
  d.packing_format = format;
  d.placement = placement;
  d.plan.forward_scale = 1.0;
  d.plan.backward_scale = 1.0;
  return d;
}

const int kFormats[] = {DFTI_PACKING_HALF_SPECTRUM, DFTI_PACKING_REAL_PAIRS, DFTI_PACKING_NYQUIST_SECOND,
                        DFTI_PACKING_CONJUGATE_EVEN};

}  // namespace

TEST(DirectPow2Kernels, EveryLengthAndFormatMatchesTheReference) {
  for (const Kernels& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int l = 0; l < 6; ++l) {
      const int n = 2 << l;
      std::vector<double> x = zeb_test::random_real(n, n);
      auto ref = zeb_test::ref_dft_real(x.data(), n, -1);
      for (int format : kFormats) {
        SCOPED_TRACE(testing::Message() << "class " << b.cls << " N=" << n << " format " << format);
        dfti_descriptor node = node_for(format, DFTI_NOT_INPLACE);
        // Two guard doubles remain behind the widest row of n + 2, four behind a row of n.
        std::vector<double> y(n + 4, 77.0);
        ASSERT_EQ(b.fwd[l](x.data(), y.data(), &node, nullptr), 0);
        std::vector<zeb_test::cd> half(n / 2 + 1);
        for (int k = 0; k <= n / 2; ++k) {
          int r = pos_re(format, n, k);
          // For k = 0 and k = N/2 the next double is not always an imaginary part: in
          // Nyquist-second order y[1] is R_N/2, and in real pairs y[n] is a guard.
          bool has_im = k != 0 && 2 * k != n;
          half[k] = {y[r], has_im ? y[r + 1] : 0.0};
        }
        std::vector<zeb_test::cld> head(ref.begin(), ref.begin() + n / 2 + 1);
        EXPECT_LE(zeb_test::rel_rms_error(half.data(), head), zeb_test::log2_bound(n, 2.5));
        if (stored(format, n) == n + 2) {
          EXPECT_EQ(y[1], 0.0);
          EXPECT_EQ(y[n + 1], 0.0);
        }
        for (int j = stored(format, n); j < n + 4; ++j) EXPECT_EQ(y[j], 77.0) << "wrote position " << j;
        // In place gives the same bits; backward returns N x and ignores the
        // zero imaginary parts of the complex-pair formats.
        std::vector<double> in_place(x);
        // The complex-pair formats write n + 2 doubles, two more than the input holds.
        in_place.resize(n + 2);
        ASSERT_EQ(b.fwd[l](in_place.data(), in_place.data(), &node, nullptr), 0);
        // Only the stored doubles are compared, since behind them y holds guards and in_place
        // holds zeros.
        EXPECT_EQ(0, std::memcmp(in_place.data(), y.data(), stored(format, n) * sizeof(double)));
        if (stored(format, n) == n + 2) {
          // Values this large would swamp the result if the backward kernel read them. The
          // in-place comparison has to come before this change to y.
          y[1] = 1e300;
          y[n + 1] = -1e300;
        }
        std::vector<double> z(n + 2, 77.0);
        ASSERT_EQ(b.bwd[l](y.data(), z.data(), &node, nullptr), 0);
        // With both scales at 1 the round trip multiplies by N, so the tolerance grows with N too.
        for (int j = 0; j < n; ++j) EXPECT_NEAR(z[j], n * x[j], 1e-13 * n);
        EXPECT_EQ(z[n], 77.0);
      }
    }
  }
}

TEST(DirectPow2Kernels, AllBuildsGiveTheSameBits) {
  for (int l = 0; l < 6; ++l) {
    const int n = 2 << l;
    std::vector<double> x = zeb_test::random_real(n, 3 * n);
    std::vector<double> first, y(n + 2), z(n + 2);
    for (const Kernels& b : kBuilds) {
      if (!zeb_test::machine_supports_class(b.cls)) continue;
      dfti_descriptor node = node_for(DFTI_PACKING_HALF_SPECTRUM, DFTI_NOT_INPLACE);
      // A power of two, so scaling normal values adds no rounding of its own.
      node.plan.forward_scale = 0.25;
      ASSERT_EQ(b.fwd[l](x.data(), y.data(), &node, nullptr), 0);
      ASSERT_EQ(b.bwd[l](y.data(), z.data(), &node, nullptr), 0);
      std::vector<double> both(y);
      // The spectrum and the N real results are joined, 2n + 2 doubles, so one comparison covers
      // both directions. memcmp also tells -0.0 from 0.0, which == would not.
      both.insert(both.end(), z.begin(), z.begin() + n);
      if (first.empty())
        first = both;
      else
        EXPECT_EQ(0, std::memcmp(first.data(), both.data(), both.size() * sizeof(double))) << "N=" << n;
    }
  }
}

TEST(DirectPow2Kernels, ScalesAndTheNyquistSecondInputFlag) {
  for (const Kernels& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    const int n = 16, l = 3;
    std::vector<double> x = zeb_test::random_real(n, 5);
    dfti_descriptor plain = node_for(DFTI_PACKING_HALF_SPECTRUM, DFTI_IN_PLACE_MODE);
    dfti_descriptor scaled = plain;
    scaled.plan.forward_scale = 1.0 / n;
    scaled.plan.backward_scale = 0.5;
    std::vector<double> y(n + 2), ys(n + 2);
    ASSERT_EQ(b.fwd[l](x.data(), y.data(), &plain, nullptr), 0);
    ASSERT_EQ(b.fwd[l](x.data(), ys.data(), &scaled, nullptr), 0);
    // Exact equality is fair because 1/16 is a power of two and the product does not round.
    for (int j = 0; j < n + 2; ++j) EXPECT_EQ(ys[j], y[j] * (1.0 / n));
    // In place with a complex-pair format the two doubles behind the result
    // are scaled with it.
    std::vector<double> row(ys);
    ASSERT_EQ(b.bwd[l](row.data(), row.data(), &scaled, nullptr), 0);
    // The factors are 16 from the round trip, 1/16 forward and 0.5 backward, leaving 0.5 x.
    for (int j = 0; j < n; ++j) EXPECT_NEAR(row[j], 0.5 * x[j], 1e-15);
    EXPECT_EQ(row[n], 0.5 * ys[n]);
    EXPECT_EQ(row[n + 1], 0.0);
    dfti_descriptor out_of_place = scaled;
    out_of_place.placement = DFTI_NOT_INPLACE;
    // Starting z as a copy of ys makes a scaled z[n] show up as a difference from ys[n].
    std::vector<double> z(ys);
    ASSERT_EQ(b.bwd[l](ys.data(), z.data(), &out_of_place, nullptr), 0);
    EXPECT_EQ(z[n], ys[n]) << "out of place only N outputs are scaled";
    // The flag makes the backward kernel read the Nyquist-second order.
    dfti_descriptor flagged = node_for(DFTI_PACKING_HALF_SPECTRUM, DFTI_NOT_INPLACE);
    // Overrides the half-spectrum format: ny has just n doubles with R_8 at position 1, and the
    // result must equal that of a node whose format is Nyquist-second.
    flagged.real_direct_packed = 1;
    dfti_descriptor nyquist = node_for(DFTI_PACKING_NYQUIST_SECOND, DFTI_NOT_INPLACE);
    std::vector<double> ny(n), z1(n), z2(n);
    ASSERT_EQ(b.fwd[l](x.data(), ny.data(), &nyquist, nullptr), 0);
    ASSERT_EQ(b.bwd[l](ny.data(), z1.data(), &flagged, nullptr), 0);
    ASSERT_EQ(b.bwd[l](ny.data(), z2.data(), &nyquist, nullptr), 0);
    EXPECT_EQ(z1, z2);
  }
}
