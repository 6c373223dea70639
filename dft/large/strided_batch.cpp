// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The strided batch row pass of the four-step body's columns layout: rows at
// stride n1, gathered from `from` into a contiguous block a group at a time,
// transformed and scattered to the same places in `data` (the same array
// out of place; in place, `from` is the team's temporary).  Every element
// of a row lies on a page of its own; groups of 16 rows read four whole
// cache lines of each page where groups of 4 read one and came back for the
// next three times over.
#include "dft/large/big2f.h"
#include "dft/large/span_move.h"
#include "service/service.h"

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_strided_batch)(const double* from, int64_t from_stride, double* data,
                                                        int64_t stride,
                                                        int64_t length, int64_t ld, zeb_dft_kernel kernel,
                                                        int64_t count, dfti_descriptor* sub, void* workspace,
                                                        double* block, double scale) {
  using ZEB_BUILD_NS::big2f::span_move;
  constexpr int64_t kGroup = ZEB_BIG2F_GATHER_ROWS;
  const int64_t unit = 1;
  // Out of place the gather has just brought the destination's lines in;
  // from a temporary it has not.
  const bool stream = from != data && ZEB_BUILD_NS::big2f::streams(data, length * stride, false);
  int32_t status = 0;
  for (int64_t j0 = 0; j0 < count && status == 0; j0 += kGroup) {
    const int64_t w = count - j0 < kGroup ? count - j0 : kGroup;
    span_move<true>(length, w, block, ld, const_cast<double*>(from) + 2 * j0, from_stride);
    for (int64_t v = 0; v < w && status == 0; ++v) {
      double* row = block + 2 * v * ld;
      status = kernel(row, row, sub, workspace);
      if (status == 0 && scale != 1.0) ZEB_MEMBER(zeb_dft_scale_z_strided, ZEB_SCALE_BUILDS)(&length, &scale, row, &unit);
    }
    if (status == 0 && stream)
      ZEB_BUILD_NS::big2f::span_stream(length, w, block, ld, data + 2 * j0, stride);
    else if (status == 0)
      span_move<false>(length, w, block, ld, data + 2 * j0, stride);
  }
  return status;
}
