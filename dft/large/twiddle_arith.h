// The column grouping of the two-factor split and the per-element twiddle of
// its direct mode, which forms the factor first and then applies it.  The
// block kernels of the buffered mode apply the two table entries one after
// the other instead, so the modes agree within rounding.
#ifndef ZEB_DFT_LARGE_TWIDDLE_ARITH_H
#define ZEB_DFT_LARGE_TWIDDLE_ARITH_H

#include <stdint.h>

#include <cmath>

#include "dft/large/big2f.h"
#include "dft/large/large_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
static_assert(kBig2f.fused || !vec::kFma, "a build with FMA fuses the products");
namespace big2f {

constexpr int64_t kGroupWidth = kBig2f.group_width;

// p q + s, fused or rounded product then sum as the build's record says.
inline double madd(double p, double q, double s) {
  if constexpr (kBig2f.fused) return std::fma(p, q, s);
  return p * q + s;
}

// x * exp(-/+ 2 pi i r k / N) from the chirp entries a = c[r + k] and
// b = c[|k - r|]: t = a conj(b), conjugated backward, then t x; the mirrored
// entries let |k - r| be read as k - r down to -3.
inline void twiddle(const double* c, int64_t r, int64_t k, bool forward, const double* x, double* y) {
  const double* a = c + 2 * (r + k);
  const double* b = c + 2 * (k - r >= -3 ? k - r : r - k);
  const double tr = madd(a[0], b[0], a[1] * b[1]);
  const double ti0 = madd(a[1], b[0], -(a[0] * b[1]));
  const double ti = forward ? ti0 : 0.0 - ti0;
  const double xr = x[0], xi = x[1];
  y[0] = madd(tr, xr, -(ti * xi));
  y[1] = madd(tr, xi, ti * xr);
}

}  // namespace big2f
ZEB_BUILD_NS_END

#endif
