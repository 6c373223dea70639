// The twiddle arithmetic of the two-factor split, shared by the block kernels
// and the column pass of one build so that the buffered and the direct modes
// give the same values.
#ifndef ZEB_DFT_LARGE_TWIDDLE_ARITH_H
#define ZEB_DFT_LARGE_TWIDDLE_ARITH_H

#include <stdint.h>

#include "dft/large/big2f.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace big2f {

// Columns per group: the AVX2 build works 4 wide, the others 8 wide.
constexpr int64_t kGroupWidth = ZEB_BUILD_IS(avx2) ? 4 : 8;

// x * exp(-/+ 2 pi i r k / N) from the chirp entries c[r + k] and c[|k - r|];
// the mirrored entries let |k - r| be read as k - r down to -3.
inline void twiddle(const double* c, int64_t r, int64_t k, bool forward, const double* x, double* y) {
  const double* a = c + 2 * (r + k);
  const double* b = c + 2 * (k - r >= -3 ? k - r : r - k);
  const double tr = a[0] * b[0] + a[1] * b[1];
  const double ti0 = a[1] * b[0] - a[0] * b[1];
  const double ti = forward ? ti0 : 0.0 - ti0;
  const double xr = x[0], xi = x[1];
  y[0] = tr * xr - ti * xi;
  y[1] = tr * xi + ti * xr;
}

}  // namespace big2f
ZEB_BUILD_NS_END

#endif
