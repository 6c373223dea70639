// Map REAL_DIRECT, builds sse2.
// Direct evaluation of odd real lengths above 16 without a factor plan, the
// routines of the build its map names (the others use the primitive's): the
// packed odd order R0, R1, I1, ..., Rm, Im (m = (N-1)/2) forward, read
// backward, unscaled; each reads its whole input before writing, so input
// may be output.  The loops around the sums are those of the primitive's
// direct real evaluation of the other builds (dft/primitive/direct_real.h);
// the pair sums stay this routine's own: one chain here, two interleaved
// chains joined at the end there, which differ in the last bits, so neither
// may serve the other's classes.
#include <cstdint>

#include "dft/primitive/direct_real.h"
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

// Both directions (dft/primitive/direct_real.h), the pair terms summed in
// one chain.
template <bool fwd>
void direct(const double* in, double* out, int32_t n, const void* table, void* work) {
  const double* w = static_cast<const double*>(table);
  double* pairs = static_cast<double*>(work);
  const int32_t m = (n - 1) / 2;
  direct_real<fwd>(in, out, n, pairs,
                   [&](int32_t k, double& a, double& b) { pair_sums(pairs, w, n, m, k, a, b); });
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
