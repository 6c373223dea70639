/* The general first pass of the real odd-length transform, both directions,
 * for any odd radix p: forward, each group of p real values x_k (stride
 * a b from in + a g) becomes its half-complex block R_0, R_1, I_1, ..,
 * R_h, I_h at out + p g; backward, the block at in + p g becomes the
 * group's p values, unnormalised.  The pairs go to the scratch (x_k + x_p-k
 * and x_k - x_p-k forward, 2 R_k and 2 I_k backward), the roots w(m k mod p)
 * are walked by index steps and x_0 (R_0) is added first.  For the units the
 * algorithm list stamps; per-build code. */
#ifndef ZEB_DFT_REALKERNELS_RODD_FIRST_GEN_H
#define ZEB_DFT_REALKERNELS_RODD_FIRST_GEN_H

#include <stdint.h>

#include "dft/realkernels/rodd_butterfly.h"
#include "dft/realkernels/rodd_passes.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace rodd {

// Inlined, so that each member is the whole pass, as the fixed radices' are.
template <bool fwd>
inline __attribute__((always_inline)) void first_gen(const double* in, int32_t a, double* out, int32_t p, int32_t b,
                                                     const double* w, double* sc) {
  const int32_t h = (p - 1) / 2;
  const int64_t step = (int64_t)a * b;
  for (int32_t g = 0; g < b; ++g) {
    const double* src = in + (fwd ? (int64_t)a : (int64_t)p) * g;
    double* dst = out + (fwd ? (int64_t)p : (int64_t)a) * g;
    const double s0 = src[0];
    double t0 = s0;
    for (int32_t k = 1; k <= h; ++k) {
      if constexpr (fwd) {
        const double u = src[k * step], v = src[(p - k) * step];
        sc[2 * (k - 1)] = u + v;
        sc[2 * (k - 1) + 1] = u - v;
      } else {
        sc[2 * (k - 1)] = 2.0 * src[2 * k - 1];
        sc[2 * (k - 1) + 1] = 2.0 * src[2 * k];
      }
      t0 = t0 + sc[2 * (k - 1)];
    }
    dst[0] = t0;
    for (int32_t m = 1; m <= h; ++m) {
      double c = s0, d = 0.0;
      walk_roots(h, m, p, [&](int k, int j) {
        c = c + sc[2 * (k - 1)] * w[2 * j];
        d = d + sc[2 * (k - 1) + 1] * w[2 * j + 1];
      });
      if constexpr (fwd) {
        dst[2 * m - 1] = c;
        dst[2 * m] = d;
      } else {
        dst[m * step] = c + d;
        dst[(p - m) * step] = c - d;
      }
    }
  }
}

}  // namespace rodd
ZEB_BUILD_NS_END

#endif
