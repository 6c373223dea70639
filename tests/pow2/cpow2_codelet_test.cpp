// The 32- and 64-point codelets of the quad-split build, called directly:
// the reference result, and the bit-level equalities their callers rely on
// (scaled against prescaled input, in place, any alignment, and backward as
// the conjugate of forward on conjugated input); the one-call kernels'
// sub-transform and convolution forms against the one-call transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "dft/passes/array_utils.h"
#include "dft/pow2/cpow2.h"
#include "dft/primitive/prim.h"
#include "tests/support/reference_dft.h"

using namespace zeb_test;

namespace {

struct Codelet {
  int n;
  void (*fwd)(const double*, double*, const void*, void*);
  void (*bwd)(const double*, double*, const void*, void*);
  void (*fwd_scaled)(const double*, double*, double, void*);
  void (*bwd_scaled)(const double*, double*, double, void*);
};
const Codelet kCodelets[] = {
    {32, zeb_dft_cpow2_n32_fwd_avx, zeb_dft_cpow2_n32_bwd_avx, zeb_dft_cpow2_n32_scaled_fwd_avx,
     zeb_dft_cpow2_n32_scaled_bwd_avx},
    {64, zeb_dft_cpow2_n64_fwd_avx, zeb_dft_cpow2_n64_bwd_avx, zeb_dft_cpow2_n64_scaled_fwd_avx,
     zeb_dft_cpow2_n64_scaled_bwd_avx},
};

std::vector<double> flat(const std::vector<cd>& x) {
  return std::vector<double>(reinterpret_cast<const double*>(x.data()),
                             reinterpret_cast<const double*>(x.data()) + 2 * x.size());
}

TEST(Cpow2Codelets, MatchTheReferenceAndTheirBitLevelEqualities) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  for (const Codelet& c : kCodelets) {
    SCOPED_TRACE(testing::Message() << c.n << " points");
    const int n = c.n;
    const std::vector<cd> xs = random_complex(n, n);
    const std::vector<double> x = flat(xs);
    std::vector<double> y(2 * n), z(2 * n);
    for (int fwd = 0; fwd < 2; ++fwd) {
      auto plain = fwd ? c.fwd : c.bwd;
      auto scaled = fwd ? c.fwd_scaled : c.bwd_scaled;
      plain(x.data(), y.data(), nullptr, nullptr);
      EXPECT_LE(rel_rms_error(reinterpret_cast<cd*>(y.data()), ref_dft(xs, fwd ? -1 : 1)), log2_bound(n, 2.0));
      scaled(x.data(), z.data(), 1.0, nullptr);
      EXPECT_EQ(0, std::memcmp(y.data(), z.data(), 16 * n)) << "factor 1";
      std::vector<double> pre(x);
      for (double& v : pre) v *= 0.375;
      plain(pre.data(), y.data(), nullptr, nullptr);
      scaled(x.data(), z.data(), 0.375, nullptr);
      EXPECT_EQ(0, std::memcmp(y.data(), z.data(), 16 * n)) << "prescaled input";
      // in place, and off a 32-byte boundary by 8 and 16 bytes
      plain(x.data(), y.data(), nullptr, nullptr);
      for (int shift : {0, 1, 2}) {
        std::vector<double> buf(2 * n + 8);
        double* p = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(buf.data()) + 31) & ~uintptr_t(31)) + shift;
        std::memcpy(p, x.data(), 16 * n);
        plain(p, p, nullptr, nullptr);
        EXPECT_EQ(0, std::memcmp(y.data(), p, 16 * n)) << "in place, shift " << 8 * shift;
      }
    }
    // backward(x) = conj(forward(conj x)), up to the sign of zeros
    std::vector<double> cx(x);
    for (int i = 1; i < 2 * n; i += 2) cx[i] = -cx[i];
    c.fwd(cx.data(), y.data(), nullptr, nullptr);
    c.bwd(x.data(), z.data(), nullptr, nullptr);
    for (int i = 0; i < 2 * n; ++i) EXPECT_EQ(z[i], i % 2 ? -y[i] : y[i]) << "element " << i / 2;
  }
}

// The sub-transform kernels (quad-split builds) and the partners (pair-blocked
// builds) on data already in bit-reversed order give the one-call
// transform's bits, left in the build's blocked layout (groups of `lanes`
// real parts, then their imaginary parts) or, asked for, interleaved.  The
// data sit off a 16-byte boundary, so the kernels run through the work area.
TEST(Cpow2SubKernel, MatchesTheOneCallTransformOnBitReversedData) {
  typedef void Partner(double*, int64_t, const void*, void*, int32_t);
  struct Build {
    int cls;
    int (*create)(void**, int32_t, int32_t, int32_t);
    void (*kernel)(const double*, double*, int64_t, const void*, const int32_t*, void*);
    void (*quad_sub)(double*, int64_t, const void*, void*);
    Partner* pair_sub;
    std::vector<int> orders;
  } builds[] = {
      {1, zeb_dft_prim_pow2_create_sse3, zeb_dft_cpow2_kernel_fwd_sse3, nullptr, zeb_dft_cpow2_subkernel_fwd_sse3, {6, 7, 11, 14}},
      {1, zeb_dft_prim_pow2_create_sse3, zeb_dft_cpow2_kernel_bwd_sse3, nullptr, zeb_dft_cpow2_subkernel_bwd_sse3, {6, 13}},
      {2, zeb_dft_prim_pow2_create_ssse3, zeb_dft_cpow2_kernel_bwd_ssse3, nullptr, zeb_dft_cpow2_kernel_tw_bwd_ssse3, {8, 16}},
      {3, zeb_dft_prim_pow2_create_sse42, zeb_dft_cpow2_kernel_fwd_sse42, nullptr, zeb_dft_cpow2_kernel_tw_fwd_sse42, {6, 7, 8, 10, 11, 16}},
      {3, zeb_dft_prim_pow2_create_sse42, zeb_dft_cpow2_kernel_bwd_sse42, nullptr, zeb_dft_cpow2_kernel_tw_bwd_sse42, {9, 12}},
      {4, zeb_dft_prim_pow2_create_avx, zeb_dft_cpow2_kernel_fwd_avx, zeb_dft_cpow2_subkernel_fwd_avx, nullptr, {11, 12, 13}},
      {4, zeb_dft_prim_pow2_create_avx, zeb_dft_cpow2_kernel_bwd_avx, zeb_dft_cpow2_subkernel_bwd_avx, nullptr, {11, 12, 13}},
  };
  for (const Build& b : builds) {
    if (!machine_supports_class(b.cls)) continue;
    for (int k : b.orders) {
      const int64_t n = int64_t(1) << k;
      void* h = nullptr;
      ASSERT_EQ(b.create(&h, k, 8, 0), 0);
      const zeb_dft_cpow2_plan* p = static_cast<const zeb_dft_cpow2_plan*>(h);
      const std::vector<double> x = flat(random_complex(n, k));
      std::vector<double> want(2 * n), work(2 * n + 4), rev(2 * n + 4);  // work: 16N bytes from a 32-byte boundary
      double* w = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(work.data()) + 31) & ~uintptr_t(31));
      b.kernel(x.data(), want.data(), n, p->twiddle_table, p->bitrev_table, w);
      double* r = rev.data() + 1;  // off a 16-byte boundary: through the work area
      const auto reverse_into = [&] {
        for (int64_t j = 0; j < n; ++j) {
          int64_t t = 0;
          for (int bit = 0; bit < k; ++bit) t |= ((j >> bit) & 1) << (k - 1 - bit);
          r[2 * j] = x[2 * t];
          r[2 * j + 1] = x[2 * t + 1];
        }
      };
      reverse_into();
      if (b.quad_sub)
        b.quad_sub(r, n, p->twiddle_table, w);
      else
        b.pair_sub(r, n, p->twiddle_table, w, 0);
      const int lanes = b.quad_sub ? 4 : 2;
      for (int64_t g = 0; g < n; g += lanes)
        for (int l = 0; l < lanes; ++l) {
          ASSERT_EQ(r[2 * g + l], want[2 * (g + l)]) << "order " << k << " element " << g + l;
          ASSERT_EQ(r[2 * g + lanes + l], want[2 * (g + l) + 1]) << "order " << k << " element " << g + l;
        }
      if (b.pair_sub) {
        reverse_into();
        b.pair_sub(r, n, p->twiddle_table, w, 1);
        EXPECT_EQ(0, std::memcmp(r, want.data(), 16 * n)) << "interleaved, order " << k;
      }
      zeb_dft_prim_pow2_free_avx(h);
    }
  }
}

// Bluestein's fused convolutions: the bits of the forward one-call
// transform, the array utilities' complex multiply by the filter and the
// backward one, at the orders they serve, on a padded vector whose second
// half is zero.  The fused forms never read that half (it holds NaNs
// here); the chirp form writes chirp times the first l values and nothing
// past them.
TEST(Cpow2FilteredConvolve, GivesTheBitsOfItsThreeSteps) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  for (int k : {11, 14, 15}) {
    const int64_t n = int64_t(1) << k;
    void* h = nullptr;
    ASSERT_EQ(zeb_dft_prim_pow2_create_avx(&h, k, 8, 0), 0);
    const zeb_dft_cpow2_plan* p = static_cast<const zeb_dft_cpow2_plan*>(h);
    std::vector<double> x = flat(random_complex(n, k));
    const std::vector<double> filter = flat(random_complex(n, k + 1)), chirp = flat(random_complex(n, k + 2));
    std::fill(x.begin() + n, x.end(), 0.0);
    std::vector<double> a(2 * n + 4), b(2 * n + 4), area(2 * n + 4);
    const auto on32 = [](std::vector<double>& v) {
      return reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(v.data()) + 31) & ~uintptr_t(31));
    };
    double *want = on32(a), *got = on32(b), *w = on32(area);
    const auto padded = [&] {
      std::memcpy(got, x.data(), 8 * n);
      std::fill(got + n, got + 2 * n, std::nan(""));
    };
    std::memcpy(want, x.data(), 16 * n);
    zeb_dft_cpow2_kernel_fwd_avx(want, want, n, p->twiddle_table, p->bitrev_table, w);
    ASSERT_EQ(zeb_dft_util_mul_z_inplace_avx(filter.data(), want, (int32_t)n), 0);
    zeb_dft_cpow2_kernel_bwd_avx(want, want, n, p->twiddle_table, p->bitrev_table, w);
    padded();
    zeb_dft_cpow2_filtered_convolve_avx(got, filter.data(), n, p->twiddle_table, p->bitrev_table, w);
    EXPECT_EQ(0, std::memcmp(got, want, 16 * n)) << "order " << k;
    for (int64_t l : {n / 2 - 3, n / 2 - 2, n / 2 - 1, n / 2}) {
      std::vector<double> chirped(2 * l), out(2 * l + 2, -1.0);
      ASSERT_EQ(zeb_dft_util_mul_z_avx(chirp.data(), want, chirped.data(), (int32_t)l), 0);
      padded();
      zeb_dft_cpow2_chirp_convolve_avx(got, out.data(), chirp.data(), l, filter.data(), n, p->twiddle_table,
                                       p->bitrev_table, w);
      EXPECT_EQ(0, std::memcmp(out.data(), chirped.data(), 16 * l)) << "order " << k << ", " << l << " values";
      EXPECT_EQ(out[2 * l], -1.0) << "order " << k << ", " << l << " values";
    }
    zeb_dft_prim_pow2_free_avx(h);
  }
}

// The SSE builds' 32-point codelets run the same operations on half-width
// registers: the same bits as the AVX build's.
TEST(Cpow2Codelets, SseBuildsGiveTheAvxBits) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  const std::vector<double> x = flat(random_complex(32, 5));
  std::vector<double> want(64), got(64);
  zeb_dft_cpow2_n32_fwd_avx(x.data(), want.data(), nullptr, nullptr);
  for (auto f : {zeb_dft_cpow2_n32_fwd_sse2, zeb_dft_cpow2_n32_fwd_sse3, zeb_dft_cpow2_n32_fwd_ssse3, zeb_dft_cpow2_n32_fwd_sse42}) {
    f(x.data(), got.data(), nullptr, nullptr);
    EXPECT_EQ(0, std::memcmp(want.data(), got.data(), sizeof(double) * 64));
  }
}

}  // namespace
