// The real power-of-two sub-object's factor tables of the class this process
// runs as: their layouts' first and last entries against independently
// computed factors, the boundaries they return, the two-level form from the
// build's order on, and the order-10 table standing in for smaller orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/real_twiddles.h"
#include "tests/support/reference_dft.h"

namespace {

int this_class() { return zeb_test::forced_class() < 0 ? 0 : zeb_test::forced_class(); }

struct Builders {
  const char* name;
  double* (*fwd)(int32_t, const double*, int32_t, double*);
  double* (*bwd)(int32_t, const double*, int32_t, double*);
  int two_level_order;
  bool paired;
};

#define ZEB_TEST_BUILDERS(b, order, paired) \
  Builders { #b, zeb_dft_sup_real_fwd_twiddle_##b, zeb_dft_sup_real_bwd_twiddle_##b, order, paired }

const Builders& this_build() {
  static const Builders builds[] = {ZEB_TEST_BUILDERS(sse2, 18, false), ZEB_TEST_BUILDERS(sse3, 18, true),
                                    ZEB_TEST_BUILDERS(ssse3, 17, true),  ZEB_TEST_BUILDERS(sse42, 19, true),
                                    ZEB_TEST_BUILDERS(avx, 17, true),    ZEB_TEST_BUILDERS(avx, 17, true)};
  return builds[this_class()];
}

// sin(2 pi i / 2^order) for i <= 2^order / 4.
std::vector<double> quarter_wave(int order) {
  const uint64_t t = UINT64_C(1) << order;
  std::vector<double> q(t / 4 + 1);
  for (uint64_t i = 0; i < q.size(); ++i) q[i] = (double)-zeb_test::unit_root(i, t, -1).imag();
  return q;
}

struct Pair {
  double re, im;
};
bool same_bits(Pair a, Pair b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The stored factor of index t <= N/4 of N: (cos, -sin), scaled (0.5 cos,
// 0.5 - 0.5 sin).  The cosine as the sine of the complementary angle, which
// is exact at the quarter point.
Pair factor(uint64_t t, uint64_t n, bool scaled) {
  const double c = (double)-zeb_test::unit_root(n / 4 - t, n, -1).imag();
  const double s = (double)-zeb_test::unit_root(t, n, -1).imag();
  return scaled ? Pair{0.5 * c, 0.5 - 0.5 * s} : Pair{c, 0.0 - s};
}

// Index t of a paired table whose first index is 1, and of an interleaved one.
Pair paired_at(const double* p, uint64_t t) {
  const uint64_t block = (t - 1) / 2, lane = (t - 1) % 2;
  return {p[4 * block + lane], p[4 * block + 2 + lane]};
}
Pair interleaved_at(const double* p, uint64_t i) { return {p[2 * i], p[2 * i + 1]}; }

struct Table {
  std::vector<double> storage;
  double* dst;
  explicit Table(size_t complex_values) : storage(2 * complex_values + 8) {
    dst = (double*)(((uintptr_t)storage.data() + 31) & ~(uintptr_t)31);
  }
};

// Orders below the two-level form: N/4 factors, scaled forward.
TEST(RealTwiddles, OneLevelFirstAndLastFactors) {
  const Builders& b = this_build();
  const std::vector<double> q10 = quarter_wave(10);
  for (int a : {6, 7, b.two_level_order - 1}) {
    const uint64_t n = UINT64_C(1) << a;
    const std::vector<double> own = a > 10 ? quarter_wave(a) : std::vector<double>();
    const double* q = a > 10 ? own.data() : q10.data();
    const int qa = a > 10 ? a : 10;
    for (bool fwd : {true, false}) {
      Table t(n / 4);
      double* end = (fwd ? b.fwd : b.bwd)(a, q, qa, t.dst);
      EXPECT_EQ((char*)end - (char*)t.dst, (ptrdiff_t)(16 * n / 4)) << b.name << " a " << a;
      const uint64_t first = b.paired ? 1 : 0, last = b.paired ? n / 4 : n / 4 - 1;
      const auto at = [&](uint64_t i) { return b.paired ? paired_at(t.dst, i) : interleaved_at(t.dst, i); };
      EXPECT_TRUE(same_bits(at(first), factor(first, n, fwd))) << b.name << " a " << a << " fwd " << fwd;
      EXPECT_TRUE(same_bits(at(last), factor(last, n, fwd))) << b.name << " a " << a << " fwd " << fwd;
    }
  }
}

TEST(RealTwiddles, ExactValuesOfOrderSix) {
  const Builders& b = this_build();
  const std::vector<double> q10 = quarter_wave(10);
  Table fwd(16), bwd(16);
  b.fwd(6, q10.data(), 10, fwd.dst);
  b.bwd(6, q10.data(), 10, bwd.dst);
  if (b.paired) {
    // t = 16: cos(pi/2) = +0 and -sin(pi/2) = -1.
    EXPECT_TRUE(same_bits(paired_at(bwd.dst, 16), Pair{0.0, -1.0}));
    EXPECT_TRUE(same_bits(paired_at(fwd.dst, 16), Pair{0.0, 0.0}));
  } else {
    EXPECT_TRUE(same_bits(interleaved_at(fwd.dst, 0), Pair{0.5, 0.5}));
    EXPECT_TRUE(same_bits(interleaved_at(bwd.dst, 0), Pair{1.0, 0.0}));
  }
  // The order-10 table read at stride 16 gives what a table of order 6 gives.
  const std::vector<double> q6 = quarter_wave(6);
  Table own(16);
  b.bwd(6, q6.data(), 6, own.dst);
  EXPECT_EQ(std::memcmp(own.dst, bwd.dst, 16 * 16), 0) << b.name;
}

TEST(RealTwiddles, TwoLevelFormFromTheBuildsOrderOn) {
  const Builders& b = this_build();
  for (int a : {b.two_level_order, b.two_level_order + 1}) {
    const uint64_t n = UINT64_C(1) << a, coarse = n / 2048;
    const std::vector<double> q = quarter_wave(a);
    Table fwd(512 + coarse), bwd(512 + coarse);
    EXPECT_EQ((char*)b.fwd(a, q.data(), a, fwd.dst) - (char*)fwd.dst, (ptrdiff_t)(16 * (512 + coarse))) << b.name;
    EXPECT_EQ((char*)b.bwd(a, q.data(), a, bwd.dst) - (char*)bwd.dst, (ptrdiff_t)(16 * (512 + coarse))) << b.name;
    EXPECT_EQ(std::memcmp(fwd.dst, bwd.dst, 16 * (512 + coarse)), 0) << "the forward table is not scaled";
    if (b.paired) {
      EXPECT_TRUE(same_bits(paired_at(bwd.dst, 1), factor(1, n, false)));
      EXPECT_TRUE(same_bits(paired_at(bwd.dst, 512), factor(512, n, false)));
    } else {
      EXPECT_TRUE(same_bits(interleaved_at(bwd.dst, 0), Pair{1.0, 0.0}));
      EXPECT_TRUE(same_bits(interleaved_at(bwd.dst, 511), factor(511, n, false)));
    }
    const double* c = bwd.dst + 1024;
    EXPECT_TRUE(same_bits(interleaved_at(c, 0), Pair{1.0, 0.0})) << b.name << " a " << a;
    EXPECT_TRUE(same_bits(interleaved_at(c, coarse - 1), factor(512 * (coarse - 1), n, false))) << b.name << " a " << a;
  }
}


// The split step's names for the builders give the same tables and ends.
TEST(RealTwiddles, SplitStepNamesBuildTheSameTables) {
  typedef double* (*builder)(int32_t, const double*, int32_t, double*);
#define ZEB_T_RSPLIT(b) {zeb_dft_sup_rsplit_twiddles_fwd_##b, zeb_dft_sup_rsplit_twiddles_bwd_##b},
  static const builder rsplit[][2] = {ZEB_T_RSPLIT(sse2) ZEB_T_RSPLIT(sse3) ZEB_T_RSPLIT(ssse3) ZEB_T_RSPLIT(sse42)
                                          ZEB_T_RSPLIT(avx) ZEB_T_RSPLIT(avx)};
  const Builders& b = this_build();
  for (int a : {2, 4, 6, 10, b.two_level_order - 1, b.two_level_order}) {
    const int qa = a <= 10 ? 10 : a;
    const std::vector<double> q = quarter_wave(qa);
    const size_t n = size_t{1} << a;
    for (int dir = 0; dir < 2; ++dir) {
      Table want(n / 4 + 520), got(n / 4 + 520);
      const double* end_want = (dir ? b.bwd : b.fwd)(a, q.data(), qa, want.dst);
      const double* end_got = rsplit[this_class()][dir](a, q.data(), qa, got.dst);
      ASSERT_EQ(end_want - want.dst, end_got - got.dst) << "order " << a;
      EXPECT_EQ(0, std::memcmp(want.dst, got.dst, 8 * (end_want - want.dst))) << "order " << a << " dir " << dir;
    }
  }
}
}  // namespace
