// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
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
#include "dft/realmd/unit_blocks.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Block exponent: the builds whose complex batches take blocks of four for
// small problems take them here too.
int block_exponent(int64_t n, int64_t count) {
  return (!kParallel.small_batch_blocks || count > 16384 || n > 32) ? 3 : 2;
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
