// Map RODD_GEN_FIRST_FWD, builds sse2 sse42 avx.
// The general forward first pass of the real odd-length transform, in the
// builds its map names: the pairs in the scratch, the roots w(m k mod p)
// walked by index steps, x_0 added first.
#include <stdint.h>

#include "dft/realkernels/rodd_butterfly.h"
#include "dft/realkernels/rodd_passes.h"
#include "service/build/build.h"

using namespace ZEB_BUILD_NS::rodd;

extern "C" void ZEB_SFX(zeb_dft_rkern_first_gen_fwd)(const double* in, int32_t a, double* out, int32_t p,
                                                     int32_t b, const double* w, double* sc) {
  const int32_t h = (p - 1) / 2;
  const int64_t step = (int64_t)a * b;
  for (int32_t g = 0; g < b; ++g, out += p) {
    const double* x = in + (int64_t)a * g;
    const double x0 = x[0];
    double r0 = x0;
    for (int32_t k = 1; k <= h; ++k) {
      const double u = x[k * step], v = x[(p - k) * step];
      sc[2 * (k - 1)] = u + v;
      sc[2 * (k - 1) + 1] = u - v;
      r0 = r0 + sc[2 * (k - 1)];
    }
    out[0] = r0;
    for (int32_t m = 1; m <= h; ++m) {
      double re = x0, im = 0.0;
      walk_roots(h, m, p, [&](int k, int j) {
        re = re + sc[2 * (k - 1)] * w[2 * j];
        im = im + sc[2 * (k - 1) + 1] * w[2 * j + 1];
      });
      out[2 * m - 1] = re;
      out[2 * m] = im;
    }
  }
}
