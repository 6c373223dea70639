// Map SUP_POW2_TABLE, builds sse2 sse3 ssse3 sse42 avx.
// The quarter-wave table of order k: sin(2 pi i/2^k) for i = 0 .. 2^k/4.
// Up to order 10 it is the constant table sampled with a stride; above, the
// C runtime's sine up to an eighth of the circle and its cosine beyond, so no
// argument exceeds pi/4.
#include <math.h>

#include "dft/support/pow2_tables.h"
#include "dft/support/table_align.h"
#include "dft/support/twiddles.h"
#include "service/build/build.h"

extern "C" double* ZEB_SFX(zeb_dft_sup_twiddle_quarter)(int32_t k, double* dst) {
  const int64_t n = int64_t{1} << k, quarter = n / 4;
  if (k <= 10) {
    for (int64_t i = 0; i < quarter; ++i) dst[i] = zeb_dft_sup_sine_table_1024[i << (10 - k)];
    dst[quarter] = 1.0;
  } else {
    const double c = zeb_tw_step(static_cast<double>(n));
    for (int64_t i = 0; i <= n / 8; ++i) dst[i] = sin(zeb_tw_angle_by_step(static_cast<double>(i), c));
    for (int64_t i = n / 8 + 1; i <= quarter; ++i)
      dst[i] = cos(zeb_tw_angle_by_step(static_cast<double>(quarter - i), c));
  }
  return zeb_sup_round32(dst + quarter + 1);
}
