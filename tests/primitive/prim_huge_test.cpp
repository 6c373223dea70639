// Large lengths through every build this machine runs, in one process so the
// reference bins are summed once: forward at sampled bins against long-double
// sums with exact angle indices, and forward then backward against N x.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

std::vector<cld> sampled_bins(const std::vector<cd>& x, const std::vector<size_t>& bins) {
  size_t n = x.size();
  const long double two_pi = 6.283185307179586476925286766559L;
  std::vector<cld> out;
  for (size_t k : bins) {
    cld s = 0;
    for (size_t j = 0; j < n; ++j) {
      size_t e = (size_t)((unsigned __int128)j * k % n);
      long double a = -two_pi * (long double)e / (long double)n;
      s += cld(x[j]) * cld(std::cos(a), std::sin(a));
    }
    out.push_back(s);
  }
  return out;
}

double bound_for(const zeb_dft_prim_spec* p) {
  return p->inner_spec ? log2_bound(p->chirp_length, 5.0) : log2_bound(p->length, 3.0);
}

TEST(PrimHuge, EveryBuildAtSampledBinsAndRoundTrip) {
  for (int32_t n : {65537, 100000, 1048583}) {
    std::vector<cd> x = random_complex(n, 7);
    std::vector<size_t> bins = {1, (size_t)n / 3, (size_t)n - 1};
    std::vector<cld> ref = sampled_bins(x, bins);
    std::vector<cld> nx(n);
    for (int32_t i = 0; i < n; ++i) nx[i] = cld(x[i]) * (long double)n;
    std::vector<cd> y(n), back(n);
    for (int k = 0; k < 5; ++k) {
      if (!machine_supports_class(k)) continue;
      // the prime above 2^20 (a 2^22-point convolution) in the SSE2 and AVX builds only
      if (n > (1 << 20) && k != 0 && k != 4) continue;
      prim_api api = prim_build(k);
      zeb_dft_prim_spec* p = nullptr;
      ASSERT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
      ASSERT_EQ(api.fwd(x.data(), y.data(), p, nullptr), 0);
      double worst = 0;
      for (size_t i = 0; i < bins.size(); ++i) worst = std::max(worst, (double)std::abs(cld(y[bins[i]]) - ref[i]));
      // relative to the RMS size of a bin, sqrt(2N/3) for data in [-1, 1)
      EXPECT_LE(worst / std::sqrt(n * 2.0 / 3.0), 4 * bound_for(p)) << "N=" << n << " " << api.name;
      ASSERT_EQ(api.bwd(y.data(), back.data(), p, nullptr), 0);
      EXPECT_LE(rel_rms_error(back.data(), nx), 2 * bound_for(p)) << "N=" << n << " " << api.name;
      api.free(p);
    }
  }
}

}  // namespace
