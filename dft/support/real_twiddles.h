/* The forward and backward factor tables of the real power-of-two
 * sub-object of order a (N = 2^a): the factors exp(-2 pi i t / N) of its
 * split step, each cosine and sine read as one entry of the quarter-wave
 * table of order qa >= a (entry i = sin(2 pi i / 2^qa), i <= 2^qa / 4), the
 * forward table's scaled as 0.5 cos and 0.5 - 0.5 sin.
 *
 * Layouts: paired (the AVX, SSE4.2, SSSE3 and SSE3 builds, N >= 16) blocks
 * of t, t + 1 for t = 1, 3, .., N/4 - 1 as (cos t, cos t+1, -sin t,
 * -sin t+1); interleaved (the SSE2 build, and N <= 8) pairs (cos t, -sin t)
 * for t = 0 .. N/4 - 1; from the build's two-level order on, both tables
 * unscaled: 512 fine factors (paired t = 1 .. 512, or interleaved t = 0 ..
 * 511) and then N/2048 interleaved coarse factors for t = 512 q.  dst is
 * 32-byte aligned; the builders return the first 32-byte boundary at or
 * after the table's reserve (N/4 complex values, two for N <= 8 paired, 512
 * + N/2048 in the two-level form), where the next table goes. */
#ifndef ZEB_DFT_SUPPORT_REAL_TWIDDLES_H
#define ZEB_DFT_SUPPORT_REAL_TWIDDLES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declared for every build; ZEB_SUP_REAL_TWIDDLE_BUILDS (support_params.h)
 * says which define them. */
#define ZEB_DECLARE_REAL_TWIDDLES(b)                                                                  \
  double* zeb_dft_sup_real_fwd_twiddle_##b(int32_t a, const double* quarter, int32_t qa, double* dst); \
  double* zeb_dft_sup_real_bwd_twiddle_##b(int32_t a, const double* quarter, int32_t qa, double* dst);  \
  double* zeb_dft_sup_rsplit_twiddles_fwd_##b(int32_t a, const double* quarter, int32_t qa, double* dst); \
  double* zeb_dft_sup_rsplit_twiddles_bwd_##b(int32_t a, const double* quarter, int32_t qa, double* dst);
/* (The rsplit names are the split step's own for the same two builders.) */
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_REAL_TWIDDLES)

#ifdef __cplusplus
}
#endif

#endif
