// The steps of the split power-of-two driver under their own names, in the
// class's build: the recursive step on data the test put into bit-reversed
// order (order 18, depth 0, both directions) and, in the AVX build, the
// in-place split column kernel (2^14 points) through the self-check; the
// AVX build's split row gather into groups of four real parts and their
// four imaginary parts, and its inverse scatter; the SSE2 split steps (bit
// reversal, radix-4 passes, block passes) on tables made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dft/pow2/radix4.h"
#include "dft/support/rows.h"
#include "tests/pow2/cpow2_checks.h"
#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

using Rec = decltype(&zeb_dft_csplit_pow2_driver_rec_fwd_avx);
struct RecMembers {
  Rec fwd, bwd;
};
RecMembers rec_of(int cls) {
  switch (cls) {
    case 1: return {zeb_dft_csplit_pow2_driver_rec_fwd_sse3, zeb_dft_csplit_pow2_driver_rec_bwd_sse3};
    case 2: return {zeb_dft_csplit_pow2_driver_rec_fwd_ssse3, zeb_dft_csplit_pow2_driver_rec_bwd_ssse3};
    case 3: return {zeb_dft_csplit_pow2_driver_rec_fwd_sse42, zeb_dft_csplit_pow2_driver_rec_bwd_sse42};
    case 4:
    case 5: return {zeb_dft_csplit_pow2_driver_rec_fwd_avx, zeb_dft_csplit_pow2_driver_rec_bwd_avx};
    default: return {zeb_dft_csplit_pow2_driver_rec_fwd_sse2, zeb_dft_csplit_pow2_driver_rec_bwd_sse2};
  }
}

// A work area of the plan's size on a 64-byte boundary.
struct Work {
  std::vector<double> block;
  double* at;
  explicit Work(int64_t bytes) : block(static_cast<size_t>(bytes) / 8 + 16) {
    at = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(block.data()) + 63) & ~uintptr_t{63});
  }
};

uint64_t bit_reverse(uint64_t t, int k) {
  uint64_t r = 0;
  for (int b = 0; b < k; ++b) r |= ((t >> b) & 1) << (k - 1 - b);
  return r;
}

// A step that takes both parts in bit-reversed order and works in place.
template <class Step>
ComplexCall through_reversal(int k, Step step) {
  return [k, step](cd* in, cd* out) -> int64_t {
    const size_t n = size_t(1) << k;
    std::vector<double> re(n), im(n);
    for (size_t t = 0; t < n; ++t) re[bit_reverse(t, k)] = in[t].real(), im[bit_reverse(t, k)] = in[t].imag();
    step(re.data(), im.data());
    for (size_t t = 0; t < n; ++t) out[t] = cd(re[t], im[t]);
    return 0;
  };
}

}  // namespace

TEST(SplitPow2Steps, RecursiveStepOnReversedData) {
  const int cls = forced_class() < 0 ? 0 : forced_class();
  const int k = 18;
  const size_t n = size_t(1) << k;
  Pow2Plan pl(k, 8, true);
  ASSERT_NE(pl.h, nullptr);
  const zeb_dft_cpow2_plan* p = static_cast<const zeb_dft_cpow2_plan*>(pl.h);
  Work work(p->work_bytes);
  const RecMembers rec = rec_of(cls);
  for (bool fwd : {true, false}) {
    SCOPED_TRACE(fwd ? "forward" : "backward");
    const SelfCheckResult r = self_check(Problem{n, fwd ? -1 : 1, 1.0, log2_bound(n, 4.0)},
                                         through_reversal(k, [&](double* re, double* im) {
                                           (fwd ? rec.fwd : rec.bwd)(p, re, im, k, 0, work.at);
                                         }));
    EXPECT_TRUE(r.ok()) << r;
  }
}

TEST(SplitPow2Steps, AvxColumnKernelOnReversedData) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  const int k = 14;
  const size_t n = size_t(1) << k;
  void* h = nullptr;
  ASSERT_EQ(zeb_dft_prim_pow2_split_create_avx(&h, 18, 8, 0), 0);
  const zeb_dft_cpow2_plan* p = static_cast<const zeb_dft_cpow2_plan*>(h);
  Work work(p->work_bytes);
  for (bool fwd : {true, false}) {
    SCOPED_TRACE(fwd ? "forward" : "backward");
    const SelfCheckResult r = self_check(
        Problem{n, fwd ? -1 : 1, 1.0, log2_bound(n, 4.0)}, through_reversal(k, [&](double* re, double* im) {
          (fwd ? zeb_dft_cpow2_split_kernel_tw_fwd_avx : zeb_dft_cpow2_split_kernel_tw_bwd_avx)(
              re, im, static_cast<int32_t>(n), p->twiddle_table, work.at);
        }));
    EXPECT_TRUE(r.ok()) << r;
  }
  zeb_dft_prim_pow2_split_free_avx(h);
}

// Three rows of 16 values, 40 apart: row r's values j land at
// work[32 r + 8 (j / 4) + j % 4] (real) and 4 further (imaginary); the
// scatter puts them back and touches nothing between the rows.
TEST(SplitPow2Steps, AvxRowGatherInGroupsOfFour) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  const int32_t stride = 40, rows = 3, len = 16;
  std::vector<double> re(stride * rows), im(stride * rows), work(2 * rows * len, -1.0);
  for (size_t i = 0; i < re.size(); ++i) re[i] = 0.25 + static_cast<double>(i), im[i] = -static_cast<double>(i);
  zeb_dft_sup_avx_k34(re.data(), im.data(), work.data(), stride, rows, len);
  for (int r = 0; r < rows; ++r)
    for (int j = 0; j < len; ++j) {
      const int at = 2 * len * r + 8 * (j / 4) + j % 4;
      EXPECT_EQ(work[at], re[r * stride + j]);
      EXPECT_EQ(work[at + 4], im[r * stride + j]);
    }
  std::vector<double> re2(re.size(), 7.0), im2(im.size(), 7.0);
  zeb_dft_sup_avx_k35(re2.data(), im2.data(), work.data(), stride, rows, len);
  for (size_t i = 0; i < re.size(); ++i) {
    const bool in_row = static_cast<int>(i % stride) < len;
    EXPECT_EQ(re2[i], in_row ? re[i] : 7.0) << i;
    EXPECT_EQ(im2[i], in_row ? im[i] : 7.0) << i;
  }
}

namespace {

// The swap-pair table of n points: the pairs (4i, 4r), i < r = bitrev(i)
// over k - 2 bits, then 0, then 4i for each i with bitrev(i) = i from the
// top, then 0.
std::vector<int32_t> pair_table(int k) {
  const int64_t q = int64_t{1} << (k - 2);
  std::vector<int32_t> t;
  for (int64_t i = 1; i < q; ++i) {
    const int64_t r = static_cast<int64_t>(bit_reverse(i, k - 2));
    if (i < r) t.push_back(4 * i), t.push_back(4 * r);
  }
  t.push_back(0);
  for (int64_t i = q - 1; i >= 1; --i)
    if (static_cast<int64_t>(bit_reverse(i, k - 2)) == i) t.push_back(4 * i);
  t.push_back(0);
  return t;
}

cd root(long double turns) {
  const long double a = 2.0L * 3.14159265358979323846264338327950288L * turns;
  return cd(static_cast<double>(std::cos(a)), static_cast<double>(-std::sin(a)));
}

}  // namespace

// The SSE2 split steps, by name at every class: the bit reversal out of
// place and in place under both names; the radix-4 passes of 64, 128 and
// 1024 bit-reversed points with a table of rows (W^j, W^2j, W^3j); two
// 1024-point spectra (of the even and the odd samples) joined by the block
// passes into the 2048-point one.
TEST(SplitPow2Steps, Sse2SplitSteps) {
  for (int k : {6, 10}) {
    const int64_t n = int64_t{1} << k;
    const std::vector<int32_t> table = pair_table(k);
    std::vector<double> x(n), want(n);
    for (int64_t t = 0; t < n; ++t) x[t] = 0.5 + static_cast<double>(t), want[bit_reverse(t, k)] = x[t];
    for (auto out_of_place : {zeb_dft_csplit_pow2_bitrev_outplace_sse2, zeb_dft_csplit_bitrev_outplace_sse2}) {
      std::vector<double> y(n, -1.0);
      out_of_place(x.data(), y.data(), static_cast<int32_t>(n), table.data());
      EXPECT_EQ(y, want) << "out of place, n " << n;
    }
    for (auto in_place : {zeb_dft_csplit_pow2_bitrev_inplace_sse2, zeb_dft_csplit_bitrev_inplace_sse2}) {
      std::vector<double> y = x;
      in_place(y.data(), static_cast<int32_t>(n), table.data());
      EXPECT_EQ(y, want) << "in place, n " << n;
    }
  }

  for (int k : {6, 7, 10}) {
    const int64_t n = int64_t{1} << k;
    std::vector<cd> triples(3 * (n / 4 + 1));
    for (int64_t j = 0; j <= n / 4; ++j)
      for (int m = 1; m <= 3; ++m) triples[3 * j + m - 1] = root(static_cast<long double>(m * j % n) / n);
    const std::vector<cd> x = random_complex(n, 31 + k);
    for (bool fwd : {true, false}) {
      std::vector<double> re(n), im(n);
      for (int64_t t = 0; t < n; ++t) re[bit_reverse(t, k)] = x[t].real(), im[bit_reverse(t, k)] = x[t].imag();
      (fwd ? zeb_dft_csplit_pow2_radix_passes_fwd_sse2 : zeb_dft_csplit_pow2_radix_passes_bwd_sse2)(
          re.data(), im.data(), static_cast<int32_t>(n), reinterpret_cast<const double*>(triples.data()));
      std::vector<cd> got(n);
      for (int64_t t = 0; t < n; ++t) got[t] = cd(re[t], im[t]);
      EXPECT_LE(rel_rms_error(got.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(n, 4.0))
          << "radix passes, n " << n << (fwd ? " forward" : " backward");
    }
  }

  const int64_t n = 2048, b = 1024;
  std::vector<cd> quarter(n / 4);
  for (int64_t s = 0; s < n / 4; ++s) quarter[s] = root(static_cast<long double>(s) / n);
  const std::vector<cd> x = random_complex(n, 77);
  for (bool fwd : {true, false}) {
    std::vector<cd> even(b), odd(b);
    for (int64_t t = 0; t < b; ++t) even[t] = x[2 * t], odd[t] = x[2 * t + 1];
    const std::vector<cld> fe = ref_dft(even, fwd ? -1 : 1), fo = ref_dft(odd, fwd ? -1 : 1);
    std::vector<double> re(n), im(n);
    for (int64_t t = 0; t < b; ++t) {
      re[t] = static_cast<double>(fe[t].real()), im[t] = static_cast<double>(fe[t].imag());
      re[b + t] = static_cast<double>(fo[t].real()), im[b + t] = static_cast<double>(fo[t].imag());
    }
    (fwd ? zeb_dft_csplit_pow2_block_passes_fwd_sse2 : zeb_dft_csplit_pow2_block_passes_bwd_sse2)(
        re.data(), im.data(), static_cast<int32_t>(n), static_cast<int32_t>(b),
        reinterpret_cast<const double*>(quarter.data()), 128);
    std::vector<cd> got(n);
    for (int64_t t = 0; t < n; ++t) got[t] = cd(re[t], im[t]);
    EXPECT_LE(rel_rms_error(got.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(n, 4.0))
        << "block passes" << (fwd ? " forward" : " backward");
  }
}
