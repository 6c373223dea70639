// Map FIXED_SIZE, builds sse2 sse3 ssse3 sse42.
// The kernels of the fixed-size tables of the SSE builds, over generated
// bodies checked against an extended-precision DFT: the packed ones are the
// unrolled power-of-two bodies (tools/codegen/unrolled_pow2.py), the scalar
// ones their width-1 form (tools/codegen/fixed_scalar_pow2.py), so that
// every build runs one arithmetic.
//
// Packed: an entry takes the unaligned route when an array is not 16-byte
// aligned, and there multiplies every result by its direction's scale as it
// stores it; the aligned route stores the plain results and scales them in a
// second pass unless the scale is exactly 1.0.  Scalar: fixed_scalar_entries.h;
// the scalar kernels of lengths 2 and 4, whose members one build defines for
// several, are units of their own (scalar_n2.cpp, and the length-4 units
// algorithms.txt stamps).  Every
// body reads all its input before its first store, so the in-place entries
// are the out-of-place ones with output = input.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "dft/fixed/fixed_params.h"
#include "dft/fixed/fixed_scalar_entries.h"
#include "dft/fixed/fixed_size.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/unrolled.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/unrolled_vec.h"
namespace {
#include "dft/pow2/unrolled_pow2_bodies.h"

template <bool Forward>
inline double scale_of(const dfti_descriptor* d) {
  return Forward ? d->plan.forward_scale : d->plan.backward_scale;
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
ZEB_PACKED_ENTRIES(8)
ZEB_PACKED_ENTRIES(16)
ZEB_PACKED_ENTRIES(32)
ZEB_PACKED_ENTRIES(64)
ZEB_PACKED_ENTRIES(128)
ZEB_PACKED_UNALIGNED(16)
ZEB_PACKED_UNALIGNED(32)
ZEB_PACKED_UNALIGNED(64)
ZEB_PACKED_UNALIGNED(128)
ZEB_SCALAR_ENTRIES(8)
ZEB_SCALAR_ENTRIES(16)
ZEB_SCALAR_ENTRIES(32)
ZEB_SCALAR_ENTRIES(64)

