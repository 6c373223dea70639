// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The complex columns of a 2-D real transform whose half spectrum lies in a
// packed real array: after the row pass, row frequency k (1 <= k <= (N-1)/2)
// is a pair of adjacent doubles in every row, and the M pairs of one such
// column are a complex sequence.  Each column is copied into the caller's
// aligned buffer, transformed there in place by the given kernel, and
// copied back, so no column kernel ever runs on strided data.  With unit
// element strides eight columns travel per copy (16 consecutive doubles of
// every row); otherwise one at a time.
#include <cstdint>

#include "dft/realmd/col_moves.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/col_block.h"
namespace {

// k (1 to 8) adjacent complex columns of m rows to or from the buffer:
// widths 5 to 8 through the members this build's maps name, the narrower
// ones here.
void gather_block(const double* rows, int64_t dist, int64_t m, int64_t k, double* buf) {
  switch (k) {
    case 8: return ZEB_MEMBER(zeb_dft_rmd_d_cols_gather8, ZEB_RMD_COL_GATHER8_BUILDS)(rows, &dist, &m, buf);
    case 7: return ZEB_MEMBER(zeb_dft_rmd_d_cols_gather7, ZEB_RMD_COL_GATHER7_BUILDS)(rows, &dist, &m, buf);
    case 6: return ZEB_MEMBER(zeb_dft_rmd_d_cols_gather6, ZEB_RMD_COL_GATHER6_BUILDS)(rows, &dist, &m, buf);
    case 5: return ZEB_MEMBER(zeb_dft_rmd_d_cols_gather5, ZEB_RMD_COL_GATHER5_BUILDS)(rows, &dist, &m, buf);
    case 4: return cols::gather<4>(rows, dist, m, buf);
    case 3: return cols::gather<3>(rows, dist, m, buf);
    case 2: return cols::gather<2>(rows, dist, m, buf);
    default: return cols::gather<1>(rows, dist, m, buf);
  }
}

void scatter_block(double* rows, int64_t dist, int64_t m, int64_t k, const double* buf, dfti_descriptor* node) {
  switch (k) {
    case 8: return ZEB_MEMBER(zeb_dft_rmd_d_cols_scatter8, ZEB_RMD_COL_SCATTER8_BUILDS)(rows, &dist, &m, buf, node);
    case 7: return ZEB_MEMBER(zeb_dft_rmd_d_cols_scatter7, ZEB_RMD_COL_SCATTER7_BUILDS)(rows, &dist, &m, buf, node);
    case 6: return ZEB_MEMBER(zeb_dft_rmd_d_cols_scatter6, ZEB_RMD_COL_SCATTER6_BUILDS)(rows, &dist, &m, buf, node);
    case 5: return ZEB_MEMBER(zeb_dft_rmd_d_cols_scatter5, ZEB_RMD_COL_SCATTER5_BUILDS)(rows, &dist, &m, buf, node);
    case 4: return cols::scatter<4>(rows, dist, m, buf);
    case 3: return cols::scatter<3>(rows, dist, m, buf);
    case 2: return cols::scatter<2>(rows, dist, m, buf);
    default: return cols::scatter<1>(rows, dist, m, buf);
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_cols)(double* in, double* out, const int64_t* s_in_, const int64_t* d_in_,
                                               const int64_t* s_out_, const int64_t* d_out_, dfti_descriptor* d,
                                               zeb_dft_kernel kernel, double* buf, void* work, int64_t a, int64_t b,
                                               int64_t count) {
  dfti_descriptor* next = d->next;
  const int64_t m = next->length, s_in = *s_in_, d_in = *d_in_, s_out = *s_out_, d_out = *d_out_;
  const double* x = in + a * s_in;
  double* y = out + b * s_out;
  if (s_in == 1 && s_out == 1) {
    for (int64_t c = 0; c < count; c += 8) {
      const int64_t k = count - c < 8 ? count - c : 8;
      gather_block(x + 2 * c, d_in, m, k, buf);
      for (int64_t j = 0; j < k; ++j)
        if (int32_t s = kernel(buf + 2 * j * m, buf + 2 * j * m, next, work)) return s;
      scatter_block(y + 2 * c, d_out, m, k, buf, next);
    }
    return 0;
  }
  for (int64_t j = 0; j < count; ++j) {
    const double* xc = x + 2 * j * s_in;
    for (int64_t i = 0; i < m; ++i) {
      buf[2 * i] = xc[i * d_in];
      buf[2 * i + 1] = xc[i * d_in + s_in];
    }
    if (int32_t s = kernel(buf, buf, next, work)) return s;
    double* yc = y + 2 * j * s_out;
    for (int64_t i = 0; i < m; ++i) {
      yc[i * d_out] = buf[2 * i];
      yc[i * d_out + s_out] = buf[2 * i + 1];
    }
  }
  return 0;
}
