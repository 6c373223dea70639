// Gather and scatter of strided vectors of doubles (split storage).
#include "dft/parallel/z_blocks.h"
#include "service/build/build.h"

// Packs vector i into m contiguous doubles from block + i * ld; a positive ld below m would let
// the next vector overwrite its tail.
extern "C" void ZEB_SFX(zeb_dft_d_strided_gather)(int64_t m, int64_t v, double* block, int64_t ld,
                                                  const double* src, int64_t stride, int64_t distance) {
  for (int64_t i = 0; i < v; ++i)
    for (int64_t j = 0; j < m; ++j) block[i * ld + j] = src[i * distance + j * stride];
}

extern "C" void ZEB_SFX(zeb_dft_d_strided_scatter)(int64_t m, int64_t v, const double* block, int64_t ld,
                                                   double* dst, int64_t stride, int64_t distance) {
  // With stride 4 and distance 1, element 2 of vector 1 goes to dst[9]; padding between m and ld
  // is never read.
  for (int64_t i = 0; i < v; ++i)
    for (int64_t j = 0; j < m; ++j) dst[i * distance + j * stride] = block[i * ld + j];
}
