// Map ZCOPY, builds sse3 sse42 avx.
// Copy of one vector of complex doubles between two strides, y[i * incy] =
// x[i * incx], integers by reference.  Three loops by which side is
// contiguous, two elements per step; the builds differ in access width: AVX
// moves the two adjacent elements of its unit-stride side as one 32-byte
// access once that side is 32-byte aligned, and the records say whether an
// element moves as one 16-byte access (SSE4.2 up) or, in the SSE3 member
// (which also serves the SSE2 and SSSE3 classes), as two 8-byte words.  Pure copies: every build writes the same
// bits.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "dft/parallel/parallel_params.h"
#include "dft/parallel/z_blocks.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace {

inline void one(double* y, const double* x) {
  if constexpr (kParallel.copy_vector_elements) {
    vec::stu(y, vec::ldu(x));
  } else {
    std::memcpy(y, x, 8);
    std::memcpy(y + 1, x + 1, 8);
  }
}

// Elements i and i + 1 of the unit-stride side u and the strided side s.
template <bool FromUnit>
inline void two(double* u, double* s0, double* s1) {
  if (vec4::kWide && reinterpret_cast<uintptr_t>(u) % 32 == 0) {
    if constexpr (FromUnit) {
      const vec4::pd v = vec4::ld(u);
      vec::stu(s0, vec4::lo_half(v));
      vec::stu(s1, vec4::hi_half(v));
    } else {
      vec4::st(u, vec4::join(vec::ldu(s0), vec::ldu(s1)));
    }
    return;
  }
  if constexpr (FromUnit) {
    one(s0, u);
    one(s1, u + 2);
  } else {
    one(u, s0);
    one(u + 2, s1);
  }
}

// The AVX member first copies one element when the unit-stride side is 16-
// but not 32-byte aligned, so that its pairs fall on 32-byte boundaries.
inline int64_t lead_in(const double* u) { return vec4::kWide && reinterpret_cast<uintptr_t>(u) % 32 == 16 ? 1 : 0; }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_z_vector_copy)(const int64_t* n, const double* x, const int64_t* incx, double* y,
                                               const int64_t* incy) {
  const int64_t count = *n, sx = 2 * *incx, sy = 2 * *incy;
  if (count <= 0) return;
  double* src = const_cast<double*>(x);
  int64_t i = 0;
  if (sx == 2) {
    if (lead_in(src)) one(y, src), i = 1;
    for (; i + 2 <= count; i += 2) two<true>(src + 2 * i, y + i * sy, y + (i + 1) * sy);
  } else if (sy == 2) {
    if (lead_in(y)) one(y, src), i = 1;
    for (; i + 2 <= count; i += 2) two<false>(y + 2 * i, src + i * sx, src + (i + 1) * sx);
  } else {
    for (; i + 2 <= count; i += 2) {
      one(y + i * sy, src + i * sx);
      one(y + (i + 1) * sy, src + (i + 1) * sx);
    }
  }
  for (; i < count; ++i) one(y + i * sy, src + i * sx);
}
