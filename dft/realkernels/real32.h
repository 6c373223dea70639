/* The 32-point real codelets of every build (real32.cpp): forward into the
 * packed half spectrum, backward from it, unnormalised; the scaled forms
 * multiply by s on the way.  They read neither their plan nor their work
 * argument. */
#ifndef ZEB_DFT_REALKERNELS_REAL32_H
#define ZEB_DFT_REALKERNELS_REAL32_H

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_REAL32_DECLARE(b)                                                                        \
  void zeb_dft_rkern_real32_fwd_##b(const double* in, double* out, const void* plan, void* work);   \
  void zeb_dft_rkern_real32_bwd_##b(const double* in, double* out, const void* plan, void* work);   \
  void zeb_dft_rkern_real32_scaled_fwd_##b(const double* in, double* out, double s, void* work);    \
  void zeb_dft_rkern_real32_scaled_bwd_##b(const double* in, double* out, double s, void* work);
ZEB_FOR_EACH_BUILD(ZEB_REAL32_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
