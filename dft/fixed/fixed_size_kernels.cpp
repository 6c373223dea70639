// The kernels of the fixed-size tables of the SSE builds, over generated
// bodies checked against an extended-precision DFT: the packed ones are the
// unrolled power-of-two bodies (tools/codegen/unrolled_pow2.py), the scalar
// ones their width-1 form (tools/codegen/fixed_scalar_pow2.py), so that
// every build runs one arithmetic.
//
// Packed: an entry takes the unaligned route when an array is not 16-byte
// aligned, and there multiplies every result by its direction's scale as it
// stores it; the aligned route stores the plain results and scales them in a
// second pass unless the scale is exactly 1.0.  Scalar: one double per
// operation and per move, no scale.  Every body reads all its input before its first store,
// so the in-place entries are the out-of-place ones with output = input.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "dft/fixed/fixed_params.h"
#include "dft/fixed/fixed_size.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/unrolled.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/unrolled_vec.h"
namespace {
#include "dft/pow2/unrolled_pow2_bodies.h"
#include "dft/fixed/fixed_scalar_bodies.h"

template <bool Forward>
inline double scale_of(const dfti_descriptor* d) {
  return Forward ? d->forward_scale : d->backward_scale;
}

// The unaligned route: any addresses, each result scaled as it is stored.
template <int N, bool Forward>
int32_t unaligned(dfti_descriptor* d, void* in, void* out) {
  const double s = scale_of<Forward>(d);
  Unrolled<N, Forward>::template run<U::Twin, U::Twin>(static_cast<const double*>(in), static_cast<double*>(out),
                                                        U::Scaled{vec::load_dup(&s)});
  return 0;
}

template <int N, bool Forward>
void aligned(dfti_descriptor* d, const double* x, double* y) {
  Unrolled<N, Forward>::template run<U::Aligned, U::Aligned>(x, y, U::Plain{});
  const double s = scale_of<Forward>(d);
  if (s == 1.0) return;
  if constexpr (N == 128) {
    ZEB_SFX(zeb_dft_scale_d256)(y, 1, s, 256);
  } else {
    const vec::pd f = vec::load_dup(&s);
    for (int i = 0; i < 2 * N; i += 2) vec::AlignedPairs::st(y + i, vec::mul(vec::AlignedPairs::ld(y + i), f));
  }
}

template <int N, bool Forward>
int32_t packed(dfti_descriptor* d, void* in, void* out) {
  if (!vec::aligned16(in, out)) {
    unaligned<N, Forward>(d, in, out);
    return 0;
  }
  aligned<N, Forward>(d, static_cast<const double*>(in), static_cast<double*>(out));
  return 0;
}

template <int N, bool Forward>
int32_t scalar(void* in, void* out) {
  ScalarPow2<N, Forward>::run(static_cast<const double*>(in), static_cast<double*>(out));
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_PACKED_ENTRIES(n)                                                                                  \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_oop_fwd)(dfti_descriptor * d, void* x, void* y, void*, \
                                                                      void*) {                                \
    return packed<n, true>(d, x, y);                                                                           \
  }                                                                                                            \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_oop_bwd)(dfti_descriptor * d, void* x, void* y, void*, \
                                                                      void*) {                                \
    return packed<n, false>(d, x, y);                                                                          \
  }                                                                                                            \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_ip_fwd)(dfti_descriptor * d, void* x, void*, void*,    \
                                                                     void*) {                                 \
    return packed<n, true>(d, x, x);                                                                           \
  }                                                                                                            \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_ip_bwd)(dfti_descriptor * d, void* x, void*, void*,    \
                                                                     void*) {                                 \
    return packed<n, false>(d, x, x);                                                                          \
  }
#define ZEB_PACKED_UNALIGNED(n)                                                                                  \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_unaligned_fwd)(dfti_descriptor * d, void* x, void* y, \
                                                                            void*, void*) {                     \
    return unaligned<n, true>(d, x, y);                                                                          \
  }                                                                                                              \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_n##n##_unaligned_bwd)(dfti_descriptor * d, void* x, void* y, \
                                                                            void*, void*) {                     \
    return unaligned<n, false>(d, x, y);                                                                         \
  }
#define ZEB_SCALAR_OOP(n, dir, fwd)                                                                           \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n##n##_oop_##dir)(dfti_descriptor*, void* x, void* y, void*, \
                                                                        void*) {                               \
    return scalar<n, fwd>(x, y);                                                                              \
  }
#define ZEB_SCALAR_IP(n, dir, fwd)                                                                            \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_n##n##_ip_##dir)(dfti_descriptor*, void* x, void*, void*,   \
                                                                       void*) {                                \
    return scalar<n, fwd>(x, x);                                                                              \
  }
#define ZEB_SCALAR_ENTRIES(n) \
  ZEB_SCALAR_OOP(n, fwd, true) ZEB_SCALAR_OOP(n, bwd, false) ZEB_SCALAR_IP(n, fwd, true) ZEB_SCALAR_IP(n, bwd, false)

ZEB_PACKED_ENTRIES(8)
ZEB_PACKED_ENTRIES(16)
ZEB_PACKED_ENTRIES(32)
ZEB_PACKED_ENTRIES(64)
ZEB_PACKED_ENTRIES(128)
ZEB_PACKED_UNALIGNED(16)
ZEB_PACKED_UNALIGNED(32)
ZEB_PACKED_UNALIGNED(64)
ZEB_PACKED_UNALIGNED(128)
#if ZEB_DEFINES_FIXED_SIZE_N4_OOP_FWD
ZEB_SCALAR_OOP(4, fwd, true)
#endif
#if ZEB_DEFINES_FIXED_SIZE_N4_OOP_BWD
ZEB_SCALAR_OOP(4, bwd, false)
#endif
#if ZEB_DEFINES_FIXED_SIZE_N4_IP_FWD
ZEB_SCALAR_IP(4, fwd, true)
#endif
#if ZEB_DEFINES_FIXED_SIZE_N4_IP_BWD
ZEB_SCALAR_IP(4, bwd, false)
#endif
ZEB_SCALAR_ENTRIES(8)
ZEB_SCALAR_ENTRIES(16)
ZEB_SCALAR_ENTRIES(32)
ZEB_SCALAR_ENTRIES(64)

#if ZEB_DEFINES_FIXED_SIZE_N2
// Length 2, the same both ways: both inputs are read before either output.
extern "C" int32_t zeb_dft_z1d_fixed_scalar_n2_oop_sse2(dfti_descriptor*, void* in, void* out, void*, void*) {
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  const double a = x[0], b = x[1], c = x[2], e = x[3];
  y[0] = a + c;
  y[1] = b + e;
  y[2] = a - c;
  y[3] = b - e;
  return 0;
}
extern "C" int32_t zeb_dft_z1d_fixed_scalar_n2_ip_sse2(dfti_descriptor* d, void* data, void*, void*, void*) {
  return zeb_dft_z1d_fixed_scalar_n2_oop_sse2(d, data, data, nullptr, nullptr);
}
#endif
