// The region bodies of the eight-part 1024-point forward driver, run in
// order by a team (of one, three and eight threads, and outside a team)
// on the twiddle table of the driver's layout (entry 32r + m the root of
// unity of angle 2 pi r m / 1024), give the 1024-point forward DFT against
// the long-double reference; the input stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/reference_dft.h"

extern "C" {
void zeb_dft_dft_1024_8p_fwd_par_body(int32_t*, int32_t*, const int32_t*, double** output, const double** input);
void zeb_dft_dft_1024_8p_fwd_par_body2(int32_t*, int32_t*, const int32_t*, double** output, const double** tw);
}

using zeb_test::cd;

TEST(Pow2ParRegionBodies, Forward1024MatchesTheReference) {
  const std::vector<cd> x = zeb_test::random_complex(1024, 5);
  const std::vector<zeb_test::cld> ref = zeb_test::ref_dft(x, -1);
  std::vector<cd> tw(1024);
  for (int r = 0; r < 32; ++r)
    for (int m = 0; m < 32; ++m) {
      const long double a = 2.0L * 3.14159265358979323846264338327950288L * (r * m % 1024) / 1024.0L;
      tw[32 * r + m] = cd(static_cast<double>(std::cos(a)), static_cast<double>(std::sin(a)));
    }
  for (int team : {0, 1, 3, 8}) {
    SCOPED_TRACE("team " + std::to_string(team));
    std::vector<cd> in = x, out(1024, cd(-7.0, -7.0));
    double* o = reinterpret_cast<double*>(out.data());
    const double* i = reinterpret_cast<const double*>(in.data());
    const double* t = reinterpret_cast<const double*>(tw.data());
    const int32_t requested = team;
    if (team == 0) {
      zeb_dft_dft_1024_8p_fwd_par_body(nullptr, nullptr, &requested, &o, &i);
      zeb_dft_dft_1024_8p_fwd_par_body2(nullptr, nullptr, &requested, &o, &t);
    } else {
#pragma omp parallel num_threads(team)
      {
        zeb_dft_dft_1024_8p_fwd_par_body(nullptr, nullptr, &requested, &o, &i);
        zeb_dft_dft_1024_8p_fwd_par_body2(nullptr, nullptr, &requested, &o, &t);
      }
    }
    EXPECT_LE(zeb_test::rel_rms_error(out.data(), ref), zeb_test::log2_bound(1024, 4.0));
    EXPECT_EQ(in, x);
  }
}
