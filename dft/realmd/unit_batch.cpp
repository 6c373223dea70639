// Batches of 1-D real transforms whose transforms are interleaved (distance
// one element on both sides): B neighbouring transforms at a time are
// transposed into B contiguous rows of an aligned buffer, reading B
// consecutive elements per element index, each row goes through the real
// kernel in place, and the rows are transposed back.  The same blocks serve
// packed spectra (doubles) and conjugate-even ones (complex values).  Rows
// follow each other without padding: N + 2 doubles for packed spectra (rows
// after the first may start on any 8-byte boundary), N/2 + 1 complex values
// for conjugate-even ones.  Rows are not padded to whole 64-byte lines: a
// block stays in the cache while it is transformed, so padding gains
// nothing.  A kernel failure ends the call at once and its block is not
// written back.
#include <cstdint>

#include "dft/parallel/parallel_params.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Block exponent: the builds whose complex batches take blocks of four for
// small problems take them here too.
int block_exponent(int64_t n, int64_t count) {
  return (!kParallel.small_batch_blocks || count > 16384 || n > 32) ? 3 : 2;
}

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

int32_t blocks(dfti_descriptor* d, const double* in, Side src, double* out, Side dst, zeb_dft_kernel kernel,
               int64_t count, void* work, int64_t pitch) {
  const int b = block_exponent(d->length, count);
  const int64_t block = int64_t{1} << b;
  const int64_t rows = count < block ? count : block;
  double* buf = zeb_rmd_take((rows * pitch + 128 + 1) / 2, 0);
  if (!buf) return 1;
  const int32_t s = run_blocks(d, in, src, out, dst, kernel, count, work, pitch, buf, b);
  zeb_rmd_give(buf);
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

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_multi)(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel,
                                                int32_t direction, int64_t count, void* work) {
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t s_in = d->input_stride, s_out = in_place ? s_in : d->output_stride;
  int64_t c, w;
  packed_counts(d, direction, &c, &w);
  return blocks(d, in, {c, 1, s_in}, in_place ? in : out, {w, 1, s_out}, kernel, count, work, d->length + 2);
}

// The block loop of the packed batch on a row buffer of the caller's, for
// the builds whose member serves its classes (the SSSE3 one also serves
// classes 1 and 0); the distances are one double on this path.
#if ZEB_DEFINES_RMD_D_MULTI_WORKER
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_multi_worker)(double* in, int64_t s_in, double* out, int64_t s_out,
                                                       zeb_dft_kernel kernel, dfti_descriptor* d, int64_t count,
                                                       int64_t, int64_t, int32_t direction, double* rows, int32_t b,
                                                       void* work) {
  int64_t c, w;
  packed_counts(d, direction, &c, &w);
  return run_blocks(d, in, {c, 1, s_in}, out, {w, 1, s_out}, kernel, count, work, d->length + 2, rows, b);
}
#endif

extern "C" int32_t ZEB_SFX(zeb_dft_dz_batch_block_out)(dfti_descriptor* d, double* in, double* out,
                                                       zeb_dft_kernel kernel, int64_t count, void* work) {
  const int64_t h = d->length / 2 + 1;
  return blocks(d, in, {d->length, 1, d->input_stride}, out, {h, 2, 2 * d->output_stride}, kernel, count, work, 2 * h);
}

extern "C" int32_t ZEB_SFX(zeb_dft_zd_batch_block_out)(dfti_descriptor* d, double* in, double* out,
                                                       zeb_dft_kernel kernel, int64_t count, void* work) {
  const int64_t h = d->length / 2 + 1;
  return blocks(d, in, {h, 2, 2 * d->input_stride}, out, {d->length, 1, d->output_stride}, kernel, count, work, 2 * h);
}
