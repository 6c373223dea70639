/* The entries of the scalar fixed-size kernels, over the generated bodies
 * (tools/codegen/fixed_scalar_pow2.py): one double per operation and per
 * move, no scale; every body reads all its input before its first store, so
 * the in-place entries are the out-of-place ones with output = input.  For
 * the sources of the kernels, per build. */
#ifndef ZEB_DFT_FIXED_FIXED_SCALAR_ENTRIES_H
#define ZEB_DFT_FIXED_FIXED_SCALAR_ENTRIES_H

#include <cstdint>

#include "dfti/descriptor.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {
#include "dft/fixed/fixed_scalar_bodies.h"

template <int N, bool Forward>
int32_t scalar(void* in, void* out) {
  ScalarPow2<N, Forward>::run(static_cast<const double*>(in), static_cast<double*>(out));
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_SCALAR_OOP(n, dir, fwd)                                                                           \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n##n##_oop_##dir)(dfti_descriptor*, void* x, void* y, void*, \
                                                                        void*) {                               \
    return ZEB_BUILD_NS::scalar<n, fwd>(x, y);                                                                              \
  }
#define ZEB_SCALAR_IP(n, dir, fwd)                                                                            \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n##n##_ip_##dir)(dfti_descriptor*, void* x, void*, void*,   \
                                                                       void*) {                                \
    return ZEB_BUILD_NS::scalar<n, fwd>(x, x);                                                                              \
  }
#define ZEB_SCALAR_ENTRIES(n) \
  ZEB_SCALAR_OOP(n, fwd, true) ZEB_SCALAR_OOP(n, bwd, false) ZEB_SCALAR_IP(n, fwd, true) ZEB_SCALAR_IP(n, bwd, false)

#endif
