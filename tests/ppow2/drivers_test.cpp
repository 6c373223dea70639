// The parallel power-of-two drivers: every length and part count against
// the exact phase ramp and the round trip, bit identity across team sizes,
// the scratch of a call that finds the buffer's taken, the scale rule, the
// selector's part counts and the buffers' sizes.  The
// drivers are compiled once, for every processor class.
#include <gtest/gtest.h>

#include <cmath>
#include "tests/ppow2/drivers.h"

using namespace ppow2_test;

namespace {

// exp(-2 pi i k / N), exact angles, k < N.
std::vector<zeb_test::cld> forward_ramp(size_t n) {
  std::vector<zeb_test::cld> w(n);
  for (size_t k = 0; k < n; ++k) w[k] = zeb_test::unit_root(k, n, -1);
  return w;
}

// Relative RMS distance of y from the ramp (conjugated for the inverse).
double ramp_error(const std::vector<cd>& y, const std::vector<zeb_test::cld>& ramp, bool conjugate) {
  long double num = 0;
  for (size_t k = 0; k < y.size(); ++k)
    num += std::norm(zeb_test::cld(y[k].real(), y[k].imag()) - (conjugate ? std::conj(ramp[k]) : ramp[k]));
  return static_cast<double>(std::sqrt(num / y.size()));
}

double rel_diff(const std::vector<cd>& a, const std::vector<cd>& b) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    num += std::norm(a[i] - b[i]);
    den += std::norm(b[i]);
  }
  return static_cast<double>(std::sqrt(num / den));
}

}  // namespace

TEST(ParallelPow2Select, PartCounts) {
  struct Case {
    int32_t dynamic;
    int64_t n;
    int32_t threads, parts;
  };
  const Case cases[] = {
      {0, 1024, 8, 8},    {0, 1024, 16, 8},   {0, 65536, 7, 4},    {0, 65536, 4, 4},   {0, 4096, 3, 2},
      {0, 4096, 2, 2},    {0, 4096, 1, 0},    {1, 1024, 16, 2},    {1, 65536, 16, 4},  {1, 131072, 8, 8},
      {1, 131072, 6, 4},  {1, 131072, 3, 2},  {1, 2048, 4, 4},     {1, 2048, 8, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zeb_dft_pow2par_parts(c.dynamic, c.n, c.threads), c.parts)
        << "dynamic " << c.dynamic << ", N " << c.n << ", " << c.threads << " threads";
}

// The buffer of each part count and length, per-thread scratch included.
TEST(ParallelPow2Select, TwiddleBufferBytes) {
  struct Row {
    int log2n;
    int64_t eight, four, two;
  };
  const Row rows[] = {
      {10, 16384, 16384, 16384},
      {11, 34816, 34816, 34816},
      {12, 73728, 73728, 81920},
      {13, 147456, 147456, 155648},
      {14, 401408, 311296, 294912},
      {15, 671744, 606208, 573440},
      {16, 1196032, 1196032, 1118208},
      {17, 2301952, 2236416, 2260992},
      {18, 4472832, 4407296, 4395008},
      {19, 8863744, 8790016, 8753152},
      {20, 19304448, 17448960, 17420288},
      {21, 36114432, 34881536, 34705408},
      {22, 71962624, 69517312, 69439488},
      {23, 151785472, 138690560, 138678272},
      {24, 303370240, 277356544, 277221376},
      {25, 571904000, 554450944, 554291200},
      {26, 1212846080, 1108623360, 1108480000},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(zeb_dft_pow2par_twiddle_bytes(8, r.log2n), r.eight) << "2^" << r.log2n;
    EXPECT_EQ(zeb_dft_pow2par_twiddle_bytes(4, r.log2n), r.four) << "2^" << r.log2n;
    EXPECT_EQ(zeb_dft_pow2par_twiddle_bytes(2, r.log2n), r.two) << "2^" << r.log2n;
  }
  EXPECT_EQ(zeb_dft_pow2par_twiddle_bytes(8, 9), 0);
  EXPECT_EQ(zeb_dft_pow2par_twiddle_bytes(3, 12), 0);
}

// Every length up to 2^22 and part count: the impulse at 1 gives the exact
// ramp in both directions and a random input survives the round trip.
TEST_F(DynamicOff, EveryLengthAndPartCount) {
  for (int k = 10; k <= 22; ++k) {
    const size_t n = size_t{1} << k;
    const double bound = zeb_test::log2_bound(n, 2.0);
    std::vector<cd> impulse(n);
    impulse[1] = 1;
    const std::vector<cd> x = zeb_test::random_complex(n, k);
    const std::vector<zeb_test::cld> ramp = forward_ramp(n);
    for (int parts : {8, 4, 2}) {
      SCOPED_TRACE(testing::Message() << "N = 2^" << k << ", " << parts << " parts");
      Driver drv(parts, k, parts);
      ASSERT_EQ(drv.setup_status(), 0);
      EXPECT_LE(ramp_error(drv.forward(impulse), ramp, false), bound);
      EXPECT_LE(ramp_error(drv.inverse(impulse), ramp, true), bound);
      const std::vector<cd> y = drv.forward(x);
      EXPECT_LE(rel_diff(drv.inverse(y, 1.0 / n), x), bound);
    }
  }
}

// The two shortest lengths have one plan for two and four parts.
TEST(ParallelPow2Drivers, TwoPartsEqualFourPartsAtTheShortLengths) {
  for (int k : {10, 11}) {
    const std::vector<cd> x = zeb_test::random_complex(size_t{1} << k, 7);
    Driver two(2, k, 2), four(4, k, 4);
    ASSERT_EQ(two.setup_status(), 0);
    ASSERT_EQ(four.setup_status(), 0);
    EXPECT_TRUE(same_bits(two.forward(x), four.forward(x))) << "2^" << k;
  }
}

TEST(ParallelPow2Drivers, ShortLengthsMatchTheReference) {
  for (int k : {10, 11, 12}) {
    const size_t n = size_t{1} << k;
    const std::vector<cd> x = zeb_test::random_complex(n, 3);
    Driver drv(4, k, 4);
    ASSERT_EQ(drv.setup_status(), 0);
    EXPECT_LE(zeb_test::rel_rms_error(drv.forward(x).data(), zeb_test::ref_dft(x, -1)), zeb_test::log2_bound(n, 2.0));
    EXPECT_LE(zeb_test::rel_rms_error(drv.inverse(x).data(), zeb_test::ref_dft(x, +1)), zeb_test::log2_bound(n, 2.0));
  }
}

TEST(ParallelPow2Drivers, ScaleOneIsSkippedOthersApplied) {
  const std::vector<cd> x = zeb_test::random_complex(2048, 5);
  Driver drv(2, 11, 2);
  ASSERT_EQ(drv.setup_status(), 0);
  const std::vector<cd> one = drv.forward(x, 1.0), half = drv.forward(x, 0.5), nan = drv.inverse(x, NAN);
  std::vector<cd> halved(one);
  for (cd& v : halved) v *= 0.5;
  EXPECT_TRUE(same_bits(half, halved));
  for (const cd& v : nan) ASSERT_TRUE(std::isnan(v.real()) && std::isnan(v.imag()));
}

// With dynamic adjustment off the team follows the committed count, here
// beyond the parts of every region and the K scratch slots of a thread-
// indexed pass (2^21 and 2^22 with eight parts have sixteen first-region
// parts); the environment allows 16 threads.
TEST_F(DynamicOff, SixteenThreadsGiveTheSerialBits) {
  for (int k : {21, 22}) {
    const std::vector<cd> x = zeb_test::random_complex(size_t{1} << k, 9);
    for (int parts : {8, 4, 2}) {
      SCOPED_TRACE(testing::Message() << "N = 2^" << k << ", " << parts << " parts");
      Driver drv(parts, k, 16);
      ASSERT_EQ(drv.setup_status(), 0);
      const std::vector<cd> wide = drv.forward(x), wide_inv = drv.inverse(x);
      drv.set_threads(1);
      EXPECT_TRUE(same_bits(drv.forward(x), wide));
      EXPECT_TRUE(same_bits(drv.inverse(x), wide_inv));
    }
  }
}

// A call that finds the buffer's scratch taken (another call on the same
// descriptor is running) computes on scratch of its own: the same bits,
// the buffer untouched, and the other call's flag left set.
TEST_F(DynamicOff, BusyScratchGivesTheSameBitsFromOwnScratch) {
  for (int parts : {8, 4, 2}) {
    const int k = 20;
    SCOPED_TRACE(testing::Message() << parts << " parts");
    const size_t n = size_t{1} << k;
    const std::vector<cd> x = zeb_test::random_complex(n, 4);
    Driver drv(parts, k, parts);
    ASSERT_EQ(drv.setup_status(), 0);
    const std::vector<cd> want = drv.forward(x);
    const int64_t bytes = zeb_dft_pow2par_twiddle_bytes(parts, k);
    const char* buffer = reinterpret_cast<const char*>(drv.descriptor()->twiddle_buffer);
    const std::vector<char> before(buffer, buffer + bytes);
    drv.descriptor()->twiddle_scratch_busy = 1;
    EXPECT_TRUE(same_bits(drv.forward(x), want));
    EXPECT_EQ(std::memcmp(before.data(), buffer, bytes), 0);
    EXPECT_EQ(drv.descriptor()->twiddle_scratch_busy, 1);
  }
}
