// The five builds of the real plan object, reachable by name from one test
// process, conversions between the drivers' order and full spectra, and the
// description of a plan object for failure messages.
#ifndef ZEB_TESTS_REAL1D_REAL_BUILDS_H
#define ZEB_TESTS_REAL1D_REAL_BUILDS_H

#include <complex>
#include <vector>

#include "dft/real1d/real1d.h"
#include "tests/support/plan_trace.h"
#include "tests/support/reference_dft.h"

namespace real_test {

using zeb_test::plan_of;

using wrapper_fn = int32_t (*)(void*, void*, zeb_dft_prim_spec*, void*);

struct PrimBuild {
  int cls;
  const char* name;
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*work_size)(const zeb_dft_prim_spec*, int32_t*);
  int (*release)(zeb_dft_prim_spec*);
  wrapper_fn fwd, bwd, pairs_fwd, pairs_bwd, half_fwd, half_bwd;
};

#define ZEB_REAL_TEST_BUILD(b, k, ws, rel)                                                              \
  {k,                                                                                                   \
   #b,                                                                                                  \
   zeb_dft_prim_real_create_##b,                                                                        \
   ws,                                                                                                  \
   rel,                                                                                                 \
   zeb_dft_prim_real_fwd_##b,                                                                           \
   zeb_dft_prim_real_bwd_##b,                                                                           \
   zeb_dft_d1d_realpairs_fwd_##b,                                                                       \
   zeb_dft_d1d_realpairs_bwd_##b,                                                                       \
   zeb_dft_d1d_halfspec_fwd_##b,                                                                        \
   zeb_dft_d1d_halfspec_bwd_##b}

inline const std::vector<PrimBuild>& prim_builds() {
  static const std::vector<PrimBuild> all = {
      ZEB_REAL_TEST_BUILD(avx, 4, zeb_dft_prim_real_work_size, zeb_dft_prim_real_free_avx),
      ZEB_REAL_TEST_BUILD(sse42, 3, zeb_dft_prim_real_work_size, zeb_dft_prim_real_free_avx),
      ZEB_REAL_TEST_BUILD(ssse3, 2, zeb_dft_prim_real_work_size, zeb_dft_prim_real_free_avx),
      ZEB_REAL_TEST_BUILD(sse3, 1, zeb_dft_prim_real_work_size, zeb_dft_prim_real_free_avx),
      ZEB_REAL_TEST_BUILD(sse2, 0, zeb_dft_prim_real_work_size_sse2, zeb_dft_prim_real_free_sse2)};
  return all;
}

// The independent half X_0 .. X_floor(N/2) from the Nyquist-second order.
inline std::vector<zeb_test::cd> from_nyquist_second(const double* y, size_t n) {
  std::vector<zeb_test::cd> x(n / 2 + 1);
  x[0] = {y[0], 0.0};
  if (n % 2 == 0 && n > 1) x[n / 2] = {y[1], 0.0};
  for (size_t k = 1; 2 * k < n; ++k) x[k] = {y[2 * k - (n % 2)], y[2 * k + 1 - (n % 2)]};
  return x;
}

// Relative RMS error of a half spectrum against the first half of a full
// reference spectrum.
inline double half_error(const std::vector<zeb_test::cd>& got, const std::vector<zeb_test::cld>& ref) {
  std::vector<zeb_test::cld> head(ref.begin(), ref.begin() + got.size());
  return zeb_test::rel_rms_error(got.data(), head);
}

// Relative RMS error of real values against scale * expected.
inline double real_error(const double* got, const double* expected, size_t n, double scale) {
  long double num = 0, den = 0;
  for (size_t j = 0; j < n; ++j) {
    long double e = (long double)expected[j] * scale;
    num += (got[j] - e) * (got[j] - e);
    den += e * e;
  }
  return den == 0 ? (num == 0 ? 0.0 : 1.0) : (double)std::sqrt(num / den);
}

}  // namespace real_test

#endif
