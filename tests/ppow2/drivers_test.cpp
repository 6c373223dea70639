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
  for (int k : {10, 11, 12, 13}) {
    const size_t n = size_t{1} << k;
    const std::vector<cd> x = zeb_test::random_complex(n, 3);
    const std::vector<zeb_test::cld> fwd = zeb_test::ref_dft(x, -1), inv = zeb_test::ref_dft(x, +1);
    for (int parts : {4, 2}) {
      SCOPED_TRACE(testing::Message() << "N = 2^" << k << ", " << parts << " parts");
      Driver drv(parts, k, parts);
      ASSERT_EQ(drv.setup_status(), 0);
      EXPECT_LE(zeb_test::rel_rms_error(drv.forward(x).data(), fwd), zeb_test::log2_bound(n, 2.0));
      EXPECT_LE(zeb_test::rel_rms_error(drv.inverse(x).data(), inv), zeb_test::log2_bound(n, 2.0));
    }
  }
}

// The tables lie where their passes read them: each kind at its start,
// its entry of column K, row c holding e^(i (c K) 2 pi / L) exactly as the
// set-up's cosine and sine of that angle give it.
TEST(ParallelPow2Drivers, TablesLieInReadOrder) {
  typedef int64_t (*Position)(int64_t column, int64_t row);
  struct Table {
    int parts, log2n;
    int64_t start, columns, rows, length;
    Position at;
  };
  const auto runs8 = [](int64_t k, int64_t c) { return 8 * k + c; };
  const auto runs32 = [](int64_t k, int64_t c) { return 32 * k + c; };
  const auto bands16 = [](int64_t k, int64_t c) { return 256 * (k / 16) + 64 * (c / 4) + 4 * (k % 16) + c % 4; };
  const auto bands32 = [](int64_t k, int64_t c) { return 512 * (k / 16) + 64 * (c / 4) + 4 * (k % 16) + c % 4; };
  const Table tables[] = {
      {2, 12, 0, 1024, 4, 4096, [](int64_t k, int64_t c) { return 4 * k + c; }},
      {2, 13, 0, 512, 16, 8192, bands16},
      {2, 17, 131072, 1024, 8, 8192, runs8},
      {2, 17, 139264, 32, 32, 1024, runs32},
      {2, 18, 0, 8192, 32, 262144, bands32},
      {2, 18, 262144, 256, 32, 8192, bands32},
      {2, 18, 270336, 8, 32, 256, runs32},
      {2, 19, 0, 16384, 32, 524288, [](int64_t k, int64_t c) { return 1024 * (k / 32) + 128 * (c / 4) + 4 * (k % 32) + c % 4; }},
      {2, 19, 524288, 2048, 8, 16384, runs8},
      {2, 20, 0, 32768, 32, 1048576, [](int64_t k, int64_t c) { return 1024 * (k / 32) + 32 * c + k % 32; }},
      {2, 20, 1048576, 2048, 16, 32768, bands16},
      {2, 20, 1081344, 256, 8, 2048, runs8},
      {2, 22, 0, 131072, 32, 4194304, [](int64_t k, int64_t c) { return 512 * (k / 16) + 16 * c + k % 16; }},
      {2, 22, 4194304, 8192, 16, 131072, [](int64_t k, int64_t c) { return 512 * (k / 32) + 128 * (c / 4) + 4 * (k % 32) + c % 4; }},
      {2, 22, 4325376, 256, 32, 8192, bands32},
      {4, 14, 0, 1024, 16, 16384, [](int64_t k, int64_t c) { return 256 * (k / 16) + 32 * (c / 2) + 2 * (k % 16) + c % 2; }},
      {4, 19, 16896, 16384, 32, 524288, bands32},
      {4, 19, 0, 512, 32, 16384, bands32},
      {4, 19, 16384, 32, 16, 512, [](int64_t k, int64_t c) { return 16 * k + c; }},
      {8, 20, 1179648, 256, 32, 8192, bands32},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(testing::Message() << "N = 2^" << t.log2n << ", " << t.parts << " parts, table at " << t.start);
    Driver drv(t.parts, t.log2n, t.parts);
    ASSERT_EQ(drv.setup_status(), 0);
    const double* buffer = reinterpret_cast<const double*>(drv.descriptor()->twiddle_buffer);
    const double step = 6.283185307179586 / static_cast<double>(t.length);
    int64_t wrong = 0;
    for (int64_t k = 0; k < t.columns; ++k)
      for (int64_t c = 0; c < t.rows; ++c) {
        const double a = static_cast<double>(static_cast<int32_t>(k * c)) * step;
        const double* e = buffer + 2 * (t.start + t.at(k, c));
        wrong += e[0] != std::cos(a) || e[1] != std::sin(a);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The 8-part plans from 2^20 run their top level and region 2 in tiles of
// eight top-level columns and keep both tables in the tiles' order: per
// tile, per top-level row g, per column pair and (region 2) per class
// b >= 1, the pair's two cosines, then its two sines (region 2's row 0 is
// w(0) = (1, 0) throughout and not stored).  Region 2's column q is g mt + t
// for top-level column t < mt.
TEST(ParallelPow2Drivers, TiledTablesLieInTileOrder) {
  struct Table {
    int log2n;
    int64_t start, mt;
    int rows, classes;  // top-level rows; region-2 classes, 1 for the top-level table
    int64_t length;
  };
  const Table tables[] = {
      {20, 1048576, 8192, 16, 1, 131072},
      {20, 0, 8192, 16, 8, 1048576},
      {22, 4194304, 8192, 32, 1, 262144},
      {22, 0, 8192, 32, 16, 4194304},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(testing::Message() << "N = 2^" << t.log2n << ", table at " << t.start);
    Driver drv(8, t.log2n, 8);
    ASSERT_EQ(drv.setup_status(), 0);
    const double* table = reinterpret_cast<const double*>(drv.descriptor()->twiddle_buffer) + 2 * t.start;
    const double step = 6.283185307179586 / static_cast<double>(t.length);
    int64_t wrong = 0;
    for (int64_t k = 0; k < t.mt; ++k)
      for (int g = 0; g < t.rows; ++g)
        for (int b = t.classes == 1 ? 0 : 1; b < t.classes; ++b) {
          // The top-level table's entry of column k, row g; region 2's of
          // column g mt + k, row b.
          const int64_t column = t.classes == 1 ? k : g * t.mt + k;
          const int row = t.classes == 1 ? g : b;
          const double a = static_cast<double>(static_cast<int32_t>(column * row)) * step;
          const int stored = t.classes == 1 ? 1 : t.classes - 1, entry = t.classes == 1 ? b : b - 1;
          const double* pair = table + 4 * ((((k / 8) * t.rows + g) * 4 + k % 8 / 2) * stored + entry);
          wrong += pair[k % 2] != std::cos(a) || pair[2 + k % 2] != std::sin(a);
        }
    EXPECT_EQ(wrong, 0);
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

// From 2^18 points the team claims its work unit by unit, and at 2^20 with
// eight parts a class's top level waits for the units below it: teams of
// uneven size, which claim the units in other orders, give the serial bits.
TEST_F(DynamicOff, UnevenTeamsGiveTheSerialBits) {
  for (int k : {18, 20}) {
    const std::vector<cd> x = zeb_test::random_complex(size_t{1} << k, 11);
    Driver drv(8, k, 1);
    ASSERT_EQ(drv.setup_status(), 0);
    const std::vector<cd> serial = drv.forward(x), serial_inv = drv.inverse(x);
    for (int threads : {3, 5, 7}) {
      SCOPED_TRACE(testing::Message() << "N = 2^" << k << ", " << threads << " threads");
      drv.set_threads(threads);
      EXPECT_TRUE(same_bits(drv.forward(x), serial));
      EXPECT_TRUE(same_bits(drv.inverse(x), serial_inv));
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
