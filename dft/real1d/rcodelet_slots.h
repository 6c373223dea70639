/* Calls into this build's real codelet table (lengths 1 to 16).  Per-build
 * sources of the real plan object only (builds avx, sse42, ssse3, sse3,
 * sse2). */
#ifndef ZEB_DFT_REAL1D_RCODELET_SLOTS_H
#define ZEB_DFT_REAL1D_RCODELET_SLOTS_H

#include "dft/real1d/rcodelets.h"
#include "service/build/build.h"

#define ZEB_RCODELETS ZEB_SFX(zeb_dft_rdft_codelet_table)

/* The real transform of n <= 16 values into (or from) the Nyquist-second
 * order, by the scaled or the unscaled codelet. */
static inline void zeb_real_codelet_fwd(const double* in, double* out, int n, int scaled, double s,
                                        const void* plan, void* work) {
  if (scaled)
    ZEB_RCODELETS.fwd_scaled[n - 1](in, out, s, work);
  else
    ZEB_RCODELETS.fwd[n - 1](in, out, plan, work);
}
static inline void zeb_real_codelet_bwd(const double* in, double* out, int n, int scaled, double s,
                                        const void* plan, void* work) {
  if (scaled)
    ZEB_RCODELETS.bwd_scaled[n - 1](in, out, s, work);
  else
    ZEB_RCODELETS.bwd[n - 1](in, out, plan, work);
}
/* The complex transform of h <= 16 interleaved values: forward from in to
 * out, backward in place. */
static inline void zeb_half_cplx_fwd(const double* in, double* out, int h, const void* plan, void* work) {
  ZEB_RCODELETS.cplx_fwd[h - 1](in, out, plan, work);
}
static inline void zeb_half_cplx_bwd(double* out, int h) { ZEB_RCODELETS.cplx_bwd[h - 1](out, out, nullptr, nullptr); }

#endif
