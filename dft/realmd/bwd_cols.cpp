// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The complex columns of a conjugate-even plane (columns first, first + 1,
// ... of the input; M complex values each at row step is1) through the
// next node's backward complex kernel into their slots of the intermediate
// plane whose rows the head's real kernel then reads.  When the columns lie
// side by side and so do their slots (unit mode), blocks of 8 columns, then
// at most one of 4, 2 and 1, travel through the column buffer in one
// transposing copy each way, so eight columns share every strided row
// access and each kernel runs on a contiguous vector; otherwise one column
// at a time.  A kernel failure returns before its block is written back.
#include <cstdint>

#include "dft/parallel/z_blocks.h"
#include "dft/realmd/col_moves.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The block of k columns at src (row step is1 complex values) into the
// buffer, column c at c M complex values.
void gather(int64_t k, const double* src, const int64_t* is1, const int64_t* m, double* buf) {
  switch (k) {
    case 8: return ZEB_SFX(zeb_dft_block_gather8_body)(src, is1, m, buf);
    case 4: return ZEB_SFX(zeb_dft_block_gather4_body)(src, is1, m, buf);
    case 2: return ZEB_MEMBER(zeb_dft_rmd_zd_cols_gather2, ZEB_RMD_ZD_COL_GATHER2_BUILDS)(src, is1, m, buf);
    default: {
      const int64_t one = 1;
      return ZEB_MEMBER(zeb_dft_z_vector_copy, ZEB_ZCOPY_BUILDS)(m, src, is1, buf, &one);
    }
  }
}

// Back to the rows at dst (row step s1 doubles), column c at doubles 2c
// and 2c + 1.
void scatter(int64_t k, double* dst, const int64_t* s1, const int64_t* m, const double* buf, dfti_descriptor* node) {
  switch (k) {
    case 8: return ZEB_MEMBER(zeb_dft_rmd_d_cols_scatter8, ZEB_RMD_COL_SCATTER8_BUILDS)(dst, s1, m, buf, node);
    case 4: return ZEB_MEMBER(zeb_dft_rmd_zd_cols_scatter4, ZEB_RMD_ZD_COL_SCATTER4_BUILDS)(dst, s1, m, buf, node);
    case 2: return ZEB_MEMBER(zeb_dft_rmd_zd_cols_scatter2, ZEB_RMD_ZD_COL_SCATTER2_BUILDS)(dst, s1, m, buf, node);
    default: return ZEB_MEMBER(zeb_dft_rmd_zd_cols_scatter1, ZEB_RMD_ZD_COL_SCATTER1_BUILDS)(dst, s1, m, buf, node);
  }
}

// M complex values from buf to dst + j s1 (real part) and `im` doubles
// after it, two rows a step.
void put_column(double* dst, int64_t s1, int64_t im, int64_t m, const double* buf) {
  int64_t j = 0;
  for (; j + 2 <= m; j += 2) {
    double* r = dst + j * s1;
    r[0] = buf[2 * j];
    r[im] = buf[2 * j + 1];
    r[s1] = buf[2 * j + 2];
    r[s1 + im] = buf[2 * j + 3];
  }
  if (j < m) {
    dst[j * s1] = buf[2 * j];
    dst[j * s1 + im] = buf[2 * j + 1];
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_cols)(double* in, double* out, const int64_t* is0_,
                                                    const int64_t* is1, const int64_t* s0_, const int64_t* s1,
                                                    dfti_descriptor* d, zeb_dft_kernel kernel, double* buf,
                                                    void* work, int64_t first, int64_t o, int64_t count) {
  dfti_descriptor* next = d->next;
  const int64_t* m = &next->length;
  if (d->length <= 2) return 0;
  const int64_t is0 = *is0_, s0 = *s0_;
  const double* x = in + 2 * first * is0;
  if (is0 == 1 && s0 == 1) {
    int64_t b = 0;
    // Blocks of 8 while they last; what is left under 8 takes at most one
    // block each of 4, 2 and 1.
    for (int64_t k = 8; k >= 1; k /= 2)
      for (; count - b >= k; b += k) {
        gather(k, x + 2 * b, is1, m, buf);
        for (int64_t c = 0; c < k; ++c)
          if (int32_t s = kernel(buf + 2 * c * *m, buf + 2 * c * *m, next, work)) return s;
        scatter(k, out + o + 2 * b, s1, m, buf, next);
      }
    return 0;
  }
  // One column at a time: Nyquist-second rows keep a value's parts S0
  // apart, half-spectrum rows (in place) adjacent.
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  for (int64_t i = 0; i < count; ++i) {
    gather(1, x + 2 * i * is0, is1, m, buf);
    if (int32_t s = kernel(buf, buf, next, work)) return s;
    if (in_place) put_column(out + (i + 1) * o * s0, *s1, 1, *m, buf);
    else put_column(out + (o + 2 * i) * s0, *s1, s0, *m, buf);
  }
  return 0;
}
