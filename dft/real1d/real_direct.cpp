// Map REAL_DIRECT, builds sse2.
// Direct evaluation of odd real lengths above 16 without a factor plan, the
// routines of the build its map names (the others use the primitive's): the
// packed odd order R0, R1, I1, ..., Rm, Im (m = (N-1)/2) forward, read
// backward, unscaled; each reads its whole input before writing, so input
// may be output.  The primitive's direct real evaluation of the other builds
// (dft/primitive/prim_direct_real.cpp) is no template away: it sums each
// output's pair terms in two interleaved chains joined at the end, and this
// one in a single chain, so the two differ in the last bits and neither may
// serve the other's classes.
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

// Both directions: the pairs into the work array (in_j + in_N-j and
// in_j - in_N-j forward, 2 R_j and 2 I_j backward), output 0 as their sum
// and x_0, then output k from the pair sums (R_k, I_k forward; the values k
// and N - k backward).
template <bool fwd>
void direct(const double* in, double* out, int32_t n, const void* table, void* work) {
  const double* w = static_cast<const double*>(table);
  double* pairs = static_cast<double*>(work);
  int32_t m = (n - 1) / 2;
  double x0 = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    if constexpr (fwd) {
      pairs[2 * (j - 1)] = in[j] + in[n - j];
      pairs[2 * (j - 1) + 1] = in[j] - in[n - j];
    } else {
      pairs[2 * (j - 1)] = 2.0 * in[2 * j - 1];
      pairs[2 * (j - 1) + 1] = 2.0 * in[2 * j];
    }
  }
  double s0 = x0;
  for (int32_t j = 1; j <= m; ++j) s0 += pairs[2 * (j - 1)];
  out[0] = s0;
  for (int32_t k = 1; k <= m; ++k) {
    double a = x0, b = 0.0;
    pair_sums(pairs, w, n, m, k, a, b);
    if constexpr (fwd) {
      out[2 * k - 1] = a;
      out[2 * k] = b;
    } else {
      out[k] = a + b;
      out[n - k] = a - b;
    }
  }
}
}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_fwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  direct<true>(in, out, n, table, work);
}

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_bwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  direct<false>(in, out, n, table, work);
}
