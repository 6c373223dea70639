// Map UTIL_MUL_Z, builds sse2 sse3 avx.
// Pointwise complex products on plain arrays, in the builds its map names.
#include <stdint.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "dft/support/complex_loops.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

// z = x * y over n complex values; z may be y.
static int mul_z(const double* x, const double* y, double* z, int32_t n) {
  if (!x || !y || !z) return -8;
  if (n <= 0) return -6;
  if constexpr (ZEB_HAS_SUP_MUL_Z_BODY) {  // the support layer's SSE3 loops
    if (z == y)
      ZEB_MEMBER_OR_NULL(zeb_dft_util_mul_z_inplace_body, SUP_MUL_Z_BODY)(x, z, n);
    else
      ZEB_MEMBER_OR_NULL(zeb_dft_util_mul_z_body, SUP_MUL_Z_BODY)(x, y, z, n);
  } else if constexpr (ZEB_BUILD_NS::kPasses.vector_mul_z) {
    // (xr yr, xr yi) + (-(xi yi), xi yr): a difference is the sum with the
    // subtrahend's sign flipped, bit for bit, so one vector add makes both parts.
    using namespace ZEB_BUILD_NS::vec;
    const pd flip_re = set(-0.0, 0.0);
    for (long i = 0; i < 2L * n; i += 2) {
      const pd a = ldu(x + i), b = ldu(y + i);
      stu(z + i, add(mul(dup_lo(a), b), flip(mul(dup_hi(a), swap(b)), flip_re)));
    }
  } else {  // the compiler makes this loop 256-bit
    for (long i = 0; i < n; ++i) {
      double xr = x[2 * i], xi = x[2 * i + 1], yr = y[2 * i], yi = y[2 * i + 1];
      z[2 * i] = xr * yr - xi * yi;
      z[2 * i + 1] = xr * yi + xi * yr;
    }
  }
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_util_mul_z)(const double* x, const double* y, double* z, int32_t n) {
  return mul_z(x, y, z, n);
}

// y = y * x, overwriting the second operand.
extern "C" int ZEB_SFX(zeb_dft_util_mul_z_inplace)(const double* x, double* y, int32_t n) {
  return mul_z(x, y, y, n);
}
