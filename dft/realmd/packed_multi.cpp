// A batch of 1-D real transforms in a packed format whose transforms are
// interleaved (distance one double on both sides): B neighbouring
// transforms at a time are transposed into B contiguous rows of an aligned
// buffer, reading B consecutive doubles per element, each row goes through
// the node's real kernel in place, and the rows are transposed back.
// Rows are padded to a whole number of 64-byte lines, so that every row the
// kernel sees is as aligned as the first.  A kernel failure ends the call at
// once and its block is not written back.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Block exponent: the SSE builds use blocks of four for small problems.
int block_exponent(int64_t n, int64_t count) {
#if ZEB_BUILD_CLASS >= 4
  (void)n;
  (void)count;
  return 3;
#else
  return count > 16384 || n > 32 ? 3 : 2;
#endif
}

// Element k of transform j to row j, for b transforms and c elements.
void gather(const double* x, int64_t s, int64_t c, int64_t b, double* rows, int64_t pitch) {
  for (int64_t k = 0; k < c; ++k)
    for (int64_t j = 0; j < b; ++j) rows[j * pitch + k] = x[k * s + j];
}
void scatter(double* y, int64_t s, int64_t c, int64_t b, const double* rows, int64_t pitch) {
  for (int64_t k = 0; k < c; ++k)
    for (int64_t j = 0; j < b; ++j) y[k * s + j] = rows[j * pitch + k];
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_multi)(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel,
                                                int32_t direction, int64_t count, void* work) {
  const int64_t n = d->length, pitch = (n + 2 + 7) & ~int64_t{7};
  const int64_t block = int64_t{1} << block_exponent(n, count);
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t s_in = d->input_stride, s_out = in_place ? s_in : d->output_stride;
  if (in_place) out = in;
  // Doubles read and written per transform: the half spectrum spans N + 2.
  int64_t c = n, w = n;
  if (d->packing_format == DFTI_PACKING_HALF_SPECTRUM) {
    if (in_place || direction == 1) c = n + 2;
    if (in_place || direction == 0) w = n + 2;
  }
  const bool close = d->packing_format == DFTI_PACKING_HALF_SPECTRUM && direction == 0 && n % 2 == 1;
  const int64_t rows = count < block ? count : block;
  double* buf = zeb_rmd_take((rows * pitch + 128 + 1) / 2, 0);
  if (!buf) return 1;
  int32_t s = 0;
  for (int64_t t = 0; t < count && s == 0; t += block) {
    const int64_t b = count - t < block ? count - t : block;
    gather(in + t, s_in, c, b, buf, pitch);
    for (int64_t j = 0; j < b && s == 0; ++j) {
      s = kernel(buf + j * pitch, buf + j * pitch, d, work);
      // The odd-length half spectrum ends at place N: its slot N + 1 is zero.
      if (close) buf[j * pitch + n + 1] = 0.0;
    }
    if (s == 0) scatter(out + t, s_out, w, b, buf, pitch);
  }
  zeb_rmd_give(buf);
  return s;
}
