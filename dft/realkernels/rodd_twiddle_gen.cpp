// Map RODD_GEN_TWIDDLE_FWD, builds sse2 sse3 sse42 avx.
// The general forward twiddle pass of the real odd-length transform, in the
// builds its map names, one block per call: rows of r twiddles from n = 0,
// the butterfly's roots w(q k mod r) walked by index steps, the pair values
// of a column in the scratch (2(r - 1) doubles).  It is no template shared
// with the backward member (rodd_twiddle.cpp), which its map places in other
// builds: forward multiplies the legs by their twiddles before the
// butterfly and folds products, backward folds the inputs and multiplies
// the butterfly's outputs, so the two loops differ beyond the direction.
#include <stdint.h>

#include "dft/realkernels/rodd_butterfly.h"
#include "dft/realkernels/rodd_passes.h"
#include "service/build/build.h"

using namespace ZEB_BUILD_NS::rodd;

namespace {

// a times the twiddle t as stored.
inline void mul(double ar, double ai, const double* t, double* re, double* im) {
  *re = ar * t[0] - t[1] * ai;
  *im = t[0] * ai + ar * t[1];
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_rkern_twiddle_gen_fwd)(const double* in, double* out, int32_t r, int32_t m,
                                                       const double* w, const double* tw, double* sc) {
  const int32_t h = (r - 1) / 2, hm = (m - 1) / 2;
  const double x0 = in[0];
  double r0 = x0;
  for (int32_t q = 1; q <= h; ++q) {
    const double a = in[(int64_t)q * m], b = in[(int64_t)(r - q) * m];
    sc[2 * q - 2] = a + b;
    sc[2 * q - 1] = a - b;
    r0 = r0 + sc[2 * q - 2];
  }
  out[0] = r0;
  for (int32_t k = 1; k <= h; ++k) {
    double re = x0, im = 0.0;
    pair_sums(sc, w, h, k, r, re, im);
    out[2 * (int64_t)k * m - 1] = re;
    out[2 * (int64_t)k * m] = im;
  }
  for (int32_t j = 1; j <= hm; ++j) {
    const double* t = tw + 2 * (int64_t)r * j;
    const double zr = in[2 * j - 1], zi = in[2 * j];
    double br = zr, bi = zi;
    for (int32_t q = 1; q <= h; ++q) {
      double ar, ai, cr, ci;
      mul(in[(int64_t)q * m + 2 * j - 1], in[(int64_t)q * m + 2 * j], t + 2 * q, &ar, &ai);
      mul(in[(int64_t)(r - q) * m + 2 * j - 1], in[(int64_t)(r - q) * m + 2 * j], t + 2 * (r - q), &cr, &ci);
      double* s = sc + 4 * (q - 1);
      s[0] = ar + cr, s[1] = ai + ci, s[2] = ar - cr, s[3] = ai - ci;
      br = br + s[0], bi = bi + s[1];
    }
    out[2 * j - 1] = br;
    out[2 * j] = bi;
    for (int32_t k = 1; k <= h; ++k) {
      double alpha = zr, beta = zi, gamma = 0.0, delta = 0.0;
      column_sums(sc, w, h, k, r, alpha, beta, gamma, delta);
      const int64_t up = 2 * (int64_t)k * m + 2 * j, down = 2 * (int64_t)k * m - 2 * j;
      out[up - 1] = alpha - delta, out[up] = gamma + beta;
      out[down - 1] = alpha + delta, out[down] = gamma - beta;
    }
  }
}
