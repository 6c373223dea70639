// The radix-4 family of class 0 called directly: the swap-pair bit reversal
// (tables and moves), the radix-4 passes at every length they serve against
// the reference, backward as the bit-exact conjugate of forward, the block
// passes joining two transforms, and the one-call transforms that reverse
// their input in the first sweep.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <vector>

#include "dft/pow2/radix4.h"
#include "dft/support/bitrev.h"
#include "dft/support/pow2_tables.h"
#include "tests/support/reference_dft.h"

using namespace zeb_test;

namespace {

double* d(std::vector<cd>& x) { return reinterpret_cast<double*>(x.data()); }

size_t bitrev(size_t j, int bits) {
  size_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((j >> b) & 1) << (bits - 1 - b);
  return r;
}

TEST(Radix4BitReversal, EightPointTableAndMoves) {
  int32_t t[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  zeb_dft_sup_bitrev_pairs_sse2(3, t);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 4);
  EXPECT_EQ(t[2], 0);
  std::vector<cd> x(8), y(8);
  for (int j = 0; j < 8; ++j) x[j] = cd(j, -j);
  zeb_dft_cpow2_bitrev_outplace_sse2(d(x), d(y), 8, t);
  const int want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(y[j], x[want[j]]) << j;
}

// Every length from 1 to 2^14, both forms; the small ones need no table.
TEST(Radix4BitReversal, PermutesEveryLength) {
  for (int k = 0; k <= 14; ++k) {
    const size_t n = size_t(1) << k;
    std::vector<int32_t> t(n / 4 + 16);
    zeb_dft_sup_bitrev_pairs_sse2(k, t.data());
    std::vector<cd> x = random_complex(n, k), keep = x, y(n);
    zeb_dft_cpow2_bitrev_outplace_sse2(d(x), d(y), int32_t(n), t.data());
    EXPECT_EQ(0, std::memcmp(x.data(), keep.data(), n * sizeof(cd))) << "input changed, order " << k;
    zeb_dft_cpow2_bitrev_inplace_sse2(d(x), int32_t(n), t.data());
    for (size_t j = 0; j < n; ++j) {
      ASSERT_EQ(y[j], keep[bitrev(j, k)]) << "out of place, order " << k << " element " << j;
      ASSERT_EQ(x[j], keep[bitrev(j, k)]) << "in place, order " << k << " element " << j;
    }
  }
}

// The triple table of order k, from the built-in quarter-wave table up to
// order 10 and from one of order k above.
std::vector<double> triples(int k) {
  std::vector<double> t(6 * ((size_t(1) << k) / 4 + 1) + 8), q((size_t(1) << k) / 4 + 8);
  if (k <= 10) {
    zeb_dft_sup_twiddle_plan_sse2(k, zeb_dft_sup_sine_table_1024, 10, t.data());
  } else {
    zeb_dft_sup_twiddle_quarter_sse2(k, q.data());
    zeb_dft_sup_twiddle_plan_sse2(k, q.data(), k, t.data());
  }
  return t;
}

// 4 to 4096 points (odd orders take a radix-2 stage): bit-reversed input to
// the natural-order transform; backward gives the conjugate of forward on
// the conjugated input, bit for bit.
TEST(Radix4Passes, EveryLengthAndBackwardAsConjugate) {
  for (int k = 2; k <= 12; ++k) {
    const size_t n = size_t(1) << k;
    std::vector<double> t = triples(k);
    std::vector<cd> x = random_complex(n, 40 + k), y(n), z(n);
    for (size_t j = 0; j < n; ++j) y[j] = x[bitrev(j, k)];
    for (size_t j = 0; j < n; ++j) z[j] = std::conj(y[j]);
    zeb_dft_cpow2_radix4_passes_fwd_sse2(d(y), int32_t(n), t.data());
    EXPECT_LE(rel_rms_error(y.data(), ref_dft(x, -1)), log2_bound(n, 3.0)) << "order " << k;
    zeb_dft_cpow2_radix4_passes_bwd_sse2(d(z), int32_t(n), t.data());
    for (size_t j = 0; j < n; ++j) ASSERT_EQ(z[j], std::conj(y[j])) << "order " << k << " element " << j;
  }
}

// The one-call transforms of 4 to 1024 points, whose first sweep reads the
// input in bit-reversed order (through a stack buffer in place) and whose
// roots are made once per process: out of place against the reference with
// the input left as it was and the bits of the passes on reversed input
// (roots made from the table on each call, one stage a sweep where the
// one-call transforms run two), in place the same bits, both directions.
TEST(Radix4OneCall, ReversedLoadsInAndOutOfPlace) {
  for (int k = 2; k <= 10; ++k) {
    const size_t n = size_t(1) << k;
    std::vector<double> t = triples(k);
    std::vector<int32_t> pairs(n / 4 + 16);
    zeb_dft_sup_bitrev_pairs_sse2(k, pairs.data());
    for (int dir : {-1, 1}) {
      const auto kernel = dir < 0 ? zeb_dft_cpow2_kernel_fwd_sse2 : zeb_dft_cpow2_kernel_bwd_sse2;
      std::vector<cd> x = random_complex(n, 70 + k), keep = x, y(n);
      kernel(d(x), d(y), int64_t(n), t.data(), pairs.data(), nullptr);
      EXPECT_EQ(0, std::memcmp(x.data(), keep.data(), n * sizeof(cd))) << "input changed, order " << k;
      EXPECT_LE(rel_rms_error(y.data(), ref_dft(keep, dir)), log2_bound(n, 3.0)) << "order " << k << " dir " << dir;
      std::vector<cd> r(n);
      zeb_dft_cpow2_bitrev_outplace_sse2(d(keep), d(r), int32_t(n), pairs.data());
      (dir < 0 ? zeb_dft_cpow2_radix4_passes_fwd_sse2 : zeb_dft_cpow2_radix4_passes_bwd_sse2)(d(r), int32_t(n), t.data());
      EXPECT_EQ(0, std::memcmp(r.data(), y.data(), n * sizeof(cd))) << "not the passes' bits, order " << k;
      kernel(d(x), d(x), int64_t(n), t.data(), pairs.data(), nullptr);
      EXPECT_EQ(0, std::memcmp(x.data(), y.data(), n * sizeof(cd))) << "in place differs, order " << k;
    }
  }
}

}  // namespace
