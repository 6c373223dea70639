/* The row blocks of the batches whose transforms are interleaved
 * (unit_batch.cpp): B neighbouring transforms transposed into B rows of a
 * buffer, each row through the real kernel in place, and back.  Per-build
 * sources. */
#ifndef ZEB_DFT_REALMD_UNIT_BLOCKS_H
#define ZEB_DFT_REALMD_UNIT_BLOCKS_H

#include <cstdint>

#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// One side of a batch: `elements` elements of `width` doubles (1 real, 2
// complex) per transform, `stride` doubles apart; transform t begins t
// elements on.
struct Side {
  int64_t elements, width, stride;
};

// Element k of transform j to row j, for b transforms, and back.
void gather(const double* x, Side s, int64_t b, double* rows, int64_t pitch) {
  for (int64_t k = 0; k < s.elements; ++k)
    for (int64_t j = 0; j < b; ++j)
      for (int64_t w = 0; w < s.width; ++w) rows[j * pitch + k * s.width + w] = x[k * s.stride + j * s.width + w];
}
void scatter(double* y, Side s, int64_t b, const double* rows, int64_t pitch) {
  for (int64_t k = 0; k < s.elements; ++k)
    for (int64_t j = 0; j < b; ++j)
      for (int64_t w = 0; w < s.width; ++w) y[k * s.stride + j * s.width + w] = rows[j * pitch + k * s.width + w];
}

// The blocks of 2^b transforms through rows of `pitch` doubles in buf.
int32_t run_blocks(dfti_descriptor* d, const double* in, Side src, double* out, Side dst, zeb_dft_kernel kernel,
                   int64_t count, void* work, int64_t pitch, double* buf, int b) {
  const int64_t block = int64_t{1} << b;
  int32_t s = 0;
  for (int64_t t = 0; t < count && s == 0; t += block) {
    const int64_t v = count - t < block ? count - t : block;
    gather(in + t * src.width, src, v, buf, pitch);
    for (int64_t j = 0; j < v && s == 0; ++j) s = kernel(buf + j * pitch, buf + j * pitch, d, work);
    if (s == 0) scatter(out + t * dst.width, dst, v, buf, pitch);
  }
  return s;
}

// Doubles read (c) and written (w) per transform of a packed batch: the
// half spectrum spans N + 2 places for even N and N + 1 for odd N; nothing
// past it is touched, as the next transform's values or the end of the
// array may lie there.
void packed_counts(const dfti_descriptor* d, int32_t direction, int64_t* c, int64_t* w) {
  const int64_t n = d->length;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  *c = *w = n;
  if (d->packing_format == DFTI_PACKING_HALF_SPECTRUM) {
    const int64_t spectrum = 2 * (n / 2 + 1);
    if (in_place || direction == 1) *c = spectrum;
    if (in_place || direction == 0) *w = spectrum;
  }
}

}  // namespace
ZEB_BUILD_NS_END

#endif
