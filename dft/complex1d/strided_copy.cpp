// Map ZSTRIDED, builds sse2 sse42 avx avx2.
// Strided copy of 8-byte words.  The words are moved as raw bits (integer
// copies), so signed zeros and NaN payloads arrive unchanged.
#include <cstring>

#include "dft/complex1d/strided_copy.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_dcopy_strided)(const int64_t* n, const double* x, const int64_t* incx, double* y,
                                               const int64_t* incy) {
  const int64_t count = *n, sx = *incx, sy = *incy;
  if (count <= 0) return;
  if (sx == 1 && sy == 1) {
    std::memcpy(y, x, static_cast<size_t>(count) * sizeof(double));
    return;
  }
  const uint64_t* src = reinterpret_cast<const uint64_t*>(x);
  uint64_t* dst = reinterpret_cast<uint64_t*>(y);
  for (int64_t i = 0; i < count; ++i) dst[i * sy] = src[i * sx];
}
