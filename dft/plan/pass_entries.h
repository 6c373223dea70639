/* The extern "C" entries of the general plan's dedicated pass kernels, each
 * the one template of its shape fed with its radix and the generated
 * butterfly the last macro argument names, for the sources of each set of
 * radices (the build whose instance serves several builds defines it,
 * plan_params.h).  Per-build sources. */
#ifndef ZEB_DFT_PLAN_PASS_ENTRIES_H
#define ZEB_DFT_PLAN_PASS_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "dft/plan/mixed_radix.h"
#include "dft/plan/plan_params.h"

ZEB_BUILD_NS_BEGIN
#include "dft/plan/pass_loops.h"
ZEB_BUILD_NS_END

#define ZEB_MR_TWIDDLE_KERNEL(r, dir, fwd, ...)                                                             \
  extern "C" void ZEB_SFX(zeb_dft_mixed_radix_twiddle_r##r##_##dir)(const double* src, double* dst, int32_t l, \
                                                                  int32_t g0, int32_t n, const double* tw) { \
    ZEB_BUILD_NS::twiddle_pass<r, fwd, ZEB_BUILD_NS::__VA_ARGS__>(src, dst, l, g0, n, tw);                  \
  }

#define ZEB_MR_ODD_KERNELS(r, b)                                                                            \
  extern "C" void ZEB_SFX(zeb_dft_mixed_radix_first_r##r##_fwd)(const double* src, double* dst, int32_t a) { \
    ZEB_BUILD_NS::first_pass<r, ZEB_BUILD_NS::b<true>>(src, dst, a);                                        \
  }                                                                                                         \
  extern "C" void ZEB_SFX(zeb_dft_mixed_radix_first_r##r##_bwd)(const double* src, double* dst, int32_t a) { \
    ZEB_BUILD_NS::first_pass<r, ZEB_BUILD_NS::b<false>>(src, dst, a);                                       \
  }                                                                                                         \
  ZEB_MR_TWIDDLE_KERNEL(r, fwd, true, b<true>)                                                              \
  ZEB_MR_TWIDDLE_KERNEL(r, bwd, false, b<false>)

#endif
