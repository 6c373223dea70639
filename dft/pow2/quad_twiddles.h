/* The twiddle table of the quad-split one-call transform of order k: for
 * every pass after the first, in the order the passes run, per group of four
 * butterfly columns m and exponent j = 1 .. r - 1, the four cos(2 pi j m / L)
 * and then the four -sin(2 pi j m / L) of the columns (L the length the pass
 * produces), read from a quarter-wave table.  Per-build sources. */
#ifndef ZEB_DFT_POW2_QUAD_TWIDDLES_H
#define ZEB_DFT_POW2_QUAD_TWIDDLES_H

#include <stdint.h>

#include "dft/pow2/quad_plan.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN

/* Lane c of a group holds column m0 + c, or with the middle lanes swapped
 * (the area order 0, 2, 1, 3 of quad_kernel.cpp's interleaved transforms up
 * to 1024 points) column m0 + 3 - c for c = 1, 2. */
inline double* quad_pass_twiddles(twiddle::Quarter w, int r, int64_t len, bool swapped, double* dst) {
  for (int64_t m0 = 0; m0 < len / r; m0 += 4)
    for (int j = 1; j < r; ++j, dst += 8)
      for (int c = 0; c < 4; ++c) {
        const int col = swapped && (c == 1 || c == 2) ? 3 - c : c;
        twiddle::factor(w, j * (m0 + col), len, dst + c, dst + 4 + c);
      }
  return dst;
}

/* Returns the end of the table. */
inline double* quad_twiddles(int k, twiddle::Quarter w, double* dst, bool swapped = false) {
  const zeb_quad_passes p = zeb_quad_pass_plan(k);
  int64_t len = p.first;
  for (int i = 0; i < p.count; ++i) {
    len *= p.radix[i];
    dst = quad_pass_twiddles(w, p.radix[i], len, swapped, dst);
  }
  return dst;
}

ZEB_BUILD_NS_END

#endif
