// The dedicated pass kernels of the general plan's mixed-radix drivers:
// radices 3, 5, 7, 11 and 13 (first and twiddled passes) and 2 and 4
// (twiddled passes only: the plan's first-pass radix is always odd), both
// directions.  Each is the one template of its shape fed with its radix (the
// last macro argument names the generated butterfly; radix 5 takes the
// recipe that adds x_0 last, as the other odd radices do); the build whose
// instance serves several builds defines it (plan_params.h).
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

ZEB_MR_ODD_KERNELS(3, bfly_r3)
ZEB_MR_ODD_KERNELS(5, bfly_r5_last)
#if ZEB_DEFINES_MR_R7_R13
ZEB_MR_ODD_KERNELS(7, bfly_r7)
ZEB_MR_ODD_KERNELS(11, bfly_r11)
ZEB_MR_ODD_KERNELS(13, bfly_r13)
#endif
#if ZEB_DEFINES_MR_R2
ZEB_MR_TWIDDLE_KERNEL(2, fwd, true, bfly_r2<true>)
ZEB_MR_TWIDDLE_KERNEL(2, bwd, false, bfly_r2<false>)
#endif
#if ZEB_DEFINES_MR_R4_FWD
ZEB_MR_TWIDDLE_KERNEL(4, fwd, true, bfly_r4<true>)
#endif
#if ZEB_DEFINES_MR_R4_BWD
ZEB_MR_TWIDDLE_KERNEL(4, bwd, false, bfly_r4<false>)
#endif
