// The engine's no-twiddle codelets: every size against the long-double
// reference in both directions, the four members of a direction bit for bit
// alike, the backward member the conjugate of the forward one (all sizes but
// 11), the values their grouping fixes, and the batch loop's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/engine/mr_nodes.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int64_t kSizes[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};

// The four members of index k and direction d on one input, each through
// its own layout: in place contiguous, in place at stride 3, out of place
// at strides 2 -> 5.  Results are gathered back to natural order.
std::vector<std::vector<cd>> run_members(int k, int d, const std::vector<cd>& x) {
  const int64_t n = kSizes[k];
  std::vector<std::vector<cd>> got;
  for (const zeb_dft_mr_ip_execute f : {zeb_dft_mr_notw_ip_a_table[d][k], zeb_dft_mr_notw_ip_b_table[d][k]}) {
    zeb_dft_mr_ip_node node{};
    node.stride = 3;
    node.distance = 1;
    std::vector<cd> data(3 * n + 1);
    for (int64_t j = 0; j < n; ++j) data[1 + 3 * j] = x[j];
    EXPECT_EQ(f(&node, reinterpret_cast<double*>(data.data()), nullptr, 1, 1), 0);
    std::vector<cd> y(n);
    for (int64_t j = 0; j < n; ++j) y[j] = data[1 + 3 * j];
    got.push_back(y);
  }
  for (const zeb_dft_mr_oop_execute f : {zeb_dft_mr_notw_oop_a_table[d][k], zeb_dft_mr_notw_oop_b_table[d][k]}) {
    zeb_dft_mr_oop_node node{};
    node.in_stride = 2;
    node.out_stride = 5;
    std::vector<cd> in(2 * n), out(5 * n);
    for (int64_t j = 0; j < n; ++j) in[2 * j] = x[j];
    EXPECT_EQ(f(&node, reinterpret_cast<double*>(out.data()), reinterpret_cast<const double*>(in.data()), nullptr, 0, 1,
                0),
              0);
    std::vector<cd> y(n);
    for (int64_t j = 0; j < n; ++j) y[j] = out[5 * j];
    got.push_back(y);
  }
  return got;
}

std::vector<cd> forward(int k, const std::vector<cd>& x) { return run_members(k, 0, x)[0]; }

}  // namespace

TEST(EngineCodelets, EverySizeMatchesTheReferenceAndItsMembersAgree) {
  for (int k = 1; k <= 19; ++k)
    for (int d = 0; d < 2; ++d) {
      const int64_t n = kSizes[k];
      SCOPED_TRACE(testing::Message() << "size " << n << (d ? " backward" : " forward"));
      const std::vector<cd> x = zeb_test::random_complex(n, 100 + n);
      const auto got = run_members(k, d, x);
      const auto ref = zeb_test::ref_dft(x, d ? 1 : -1);
      EXPECT_LE(zeb_test::max_abs_error(got[0].data(), ref), zeb_test::log2_bound(n, 2.0) * std::sqrt(n));
      for (size_t m = 1; m < got.size(); ++m)
        EXPECT_EQ(std::memcmp(got[0].data(), got[m].data(), 16 * n), 0) << "member " << m;
      // Backward is the conjugate of forward on the conjugated input.
      if (d == 1 && n != 11) {
        std::vector<cd> xc(n);
        for (int64_t j = 0; j < n; ++j) xc[j] = std::conj(x[j]);
        const std::vector<cd> f = forward(k, xc);
        for (int64_t j = 0; j < n; ++j) {
          EXPECT_EQ(std::conj(f[j]).real(), got[0][j].real()) << j;
          EXPECT_EQ(std::conj(f[j]).imag(), got[0][j].imag()) << j;
        }
      }
    }
}

// What the grouping of the symmetric forms gives on all-ones inputs.
TEST(EngineCodelets, AllOnesResidues) {
  const double e52 = std::ldexp(1.0, -52), e53 = std::ldexp(1.0, -53), e54 = std::ldexp(1.0, -54);
  struct Case {
    int k;
    std::vector<double> y;
  } cases[] = {
      {6, {7, 0, -e52, -e53, -e53, -e52, 0}},
      {10, {11, 0, -e52, -e52, -7 * e54, 0, 0, -7 * e54, -e52, -e52, 0}},
  };
  for (const Case& c : cases)
    for (int d = 0; d < 2; ++d) {
      const int64_t n = kSizes[c.k];
      const std::vector<cd> ones(n, cd(1.0, 1.0));
      const auto got = run_members(c.k, d, ones);
      for (int64_t j = 0; j < n; ++j) {
        EXPECT_EQ(got[0][j].real(), c.y[j]) << "size " << n << ", y" << j;
        EXPECT_EQ(got[0][j].imag(), c.y[j]) << "size " << n << ", y" << j;
      }
    }
}

TEST(EngineCodelets, ImpulseAtOneGivesTheStoredRoots) {
  std::vector<cd> x(5);
  x[1] = 1.0;
  const std::vector<cd> y = forward(4, x);
  EXPECT_EQ(y[1], cd(0.30901699437494745, -0.9510565162951535));
  EXPECT_EQ(y[2], cd(-0.8090169943749475, -0.5877852522924731));
  for (int k = 1; k <= 19; ++k) {
    const int64_t n = kSizes[k];
    std::vector<cd> impulse(n);
    impulse[0] = 1.0;
    for (const cd& v : forward(k, impulse)) EXPECT_EQ(v, cd(1.0)) << "size " << n;
  }
}

// Values the sizes' groupings give exactly.
TEST(EngineCodelets, ExactValuesOfTheLargerSizes) {
  auto impulse_at_one = [](int k, int d) {
    std::vector<cd> x(kSizes[k]);
    x[1] = 1.0;
    return run_members(k, d, x)[0];
  };
  EXPECT_EQ(impulse_at_one(17, 0)[1], cd(0.9685831611286311, -0.2486898871648548));
  EXPECT_EQ(impulse_at_one(17, 0)[24], cd(0.9685831611286311, 0.2486898871648548));
  EXPECT_EQ(impulse_at_one(18, 0)[1], cd(0.9807852804032304, -0.19509032201612828));
  EXPECT_EQ(impulse_at_one(18, 1)[1], cd(0.9807852804032304, 0.19509032201612828));
  for (int d = 0; d < 2; ++d) {
    const std::vector<cd> y = impulse_at_one(19, d);
    const double i = d ? 1.0 : -1.0;
    EXPECT_EQ(y[16], cd(0.0, i));
    EXPECT_EQ(y[32], cd(-1.0, 0.0));
    EXPECT_EQ(y[48], cd(0.0, -i));
  }
  // Constant inputs leave exact zeros (+0 in size 32) where the grouping
  // cancels exactly.
  for (int k : {1, 2, 3, 4, 5, 7, 8, 9, 11, 14, 15, 17, 18, 19}) {
    const int64_t n = kSizes[k];
    const std::vector<cd> y = run_members(k, 0, std::vector<cd>(n, cd(1.0, 1.0)))[0];
    EXPECT_EQ(y[0], cd(static_cast<double>(n), static_cast<double>(n))) << "size " << n;
    for (int64_t j = 1; j < n; ++j) {
      EXPECT_EQ(y[j], cd(0.0, 0.0)) << "size " << n << ", y" << j;
      if (n == 32) {
        EXPECT_FALSE(std::signbit(y[j].real()) || std::signbit(y[j].imag())) << "y" << j;
      }
    }
  }
  // Size 16's backward output at k is its forward output at 16 - k.
  const std::vector<cd> x = zeb_test::random_complex(16, 5);
  const std::vector<cd> f = run_members(15, 0, x)[0], b = run_members(15, 1, x)[0];
  for (int k = 1; k < 16; ++k) {
    EXPECT_EQ(b[k].real(), f[16 - k].real()) << k;
    EXPECT_EQ(b[k].imag(), f[16 - k].imag()) << k;
  }
}

TEST(EngineCodelets, BatchLoop) {
  // count 0 and -1 touch nothing; a batch walks its distance; a negative
  // stride runs below the base.
  zeb_dft_mr_ip_node node{};
  node.stride = -1;
  node.distance = 5;
  std::vector<cd> data(15, cd(2.0, 3.0));
  double* base = reinterpret_cast<double*>(data.data());
  for (int64_t count : {0, -1}) {
    EXPECT_EQ(zeb_dft_mr_notw_ip_a_table[0][3](&node, base, nullptr, 3, count), 0);
    for (const cd& v : data) EXPECT_EQ(v, cd(2.0, 3.0));
  }
  EXPECT_EQ(zeb_dft_mr_notw_ip_a_table[0][3](&node, base, nullptr, 3, 3), 0);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(data[3 + 5 * t], cd(8.0, 12.0));
    for (int j = 1; j < 4; ++j) EXPECT_EQ(data[3 + 5 * t - j], cd(0.0, 0.0)) << t << " " << j;
    if (t < 2) {
      EXPECT_EQ(data[4 + 5 * t], cd(2.0, 3.0)) << "between transforms";
    }
  }
}
