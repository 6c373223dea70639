// Map BLOCK_MOVER, builds sse2 sse3 ssse3 sse42 avx avx2.
// The vector-block gather and scatter of doubles (block_copy.h): plain loops
// the compiler vectorizes with the build's instructions.
#include "dft/support/block_copy.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_d_strided_gather)(int64_t m, int64_t n, double* block, int64_t ld, const double* src,
                                                  int64_t stride, int64_t distance) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t i = 0; i < m; ++i) block[j * ld + i] = src[j * distance + i * stride];
}

extern "C" void ZEB_SFX(zeb_dft_d_strided_scatter)(int64_t m, int64_t n, const double* block, int64_t ld,
                                                   double* dst, int64_t stride, int64_t distance) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t i = 0; i < m; ++i) dst[j * distance + i * stride] = block[j * ld + i];
}
