// Map REAL_DIRECT, builds sse2.
// Direct evaluation of odd real lengths above 16 without a factor plan, the
// routines of the build its map names (the others use the primitive's): the
// packed odd order R0, R1, I1, ..., Rm, Im (m = (N-1)/2) forward, read
// backward, unscaled; each reads its whole input before writing, so input
// may be output.
#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"

// Direct evaluation: each pair j, N - j folds into one sum and one
// difference; the twiddle index jk mod N is stepped without division.
ZEB_BUILD_NS_BEGIN
namespace {
// Output k's two sums over the pairs j = 1 .. m, added to a and b: the
// pair values p[2(j - 1)] times the cosine, and p[2(j - 1) + 1] times the
// sine, of exponent j k.
inline void pair_sums(const double* p, const double* w, int32_t n, int32_t m, int32_t k, double& a, double& b) {
  int32_t idx = 0;
  for (int32_t j = 1; j <= m; ++j) {
    idx += k;
    if (idx >= n) idx -= n;
    a += p[2 * (j - 1)] * w[2 * idx];
    b += p[2 * (j - 1) + 1] * w[2 * idx + 1];
  }
}
}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_fwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  const double* w = static_cast<const double*>(table);
  double* sd = static_cast<double*>(work);
  int32_t m = (n - 1) / 2;
  double x0 = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    sd[2 * (j - 1)] = in[j] + in[n - j];
    sd[2 * (j - 1) + 1] = in[j] - in[n - j];
  }
  double r0 = x0;
  for (int32_t j = 1; j <= m; ++j) r0 += sd[2 * (j - 1)];
  out[0] = r0;
  for (int32_t k = 1; k <= m; ++k) {
    double r = x0, i = 0.0;
    pair_sums(sd, w, n, m, k, r, i);
    out[2 * k - 1] = r;
    out[2 * k] = i;
  }
}

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_bwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  const double* w = static_cast<const double*>(table);
  double* xy = static_cast<double*>(work);
  int32_t m = (n - 1) / 2;
  double x0 = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    xy[2 * (j - 1)] = 2.0 * in[2 * j - 1];
    xy[2 * (j - 1) + 1] = 2.0 * in[2 * j];
  }
  double y0 = x0;
  for (int32_t j = 1; j <= m; ++j) y0 += xy[2 * (j - 1)];
  out[0] = y0;
  for (int32_t t = 1; t <= m; ++t) {
    double g = x0, h = 0.0;
    pair_sums(xy, w, n, m, t, g, h);
    out[t] = g + h;
    out[n - t] = g - h;
  }
}
