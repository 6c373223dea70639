// Map BLOCK_MOVER, builds sse2 sse3 ssse3 sse42 avx avx2.
// The reorder kernels of the packed block shape: m rows of 4 or 8 adjacent
// complex columns of a row-major array to 4 or 8 contiguous vectors (the
// gather kernels) and back (the scatter bodies).  16-byte moves only; rows
// go four at a time, then two, then one, so there is no per-element loop
// control.
#include <emmintrin.h>

#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace reorder {

typedef __m128d V;

// The W elements of a row whose start is 16-byte aligned.
template <int W>
inline void load_row_aligned(const double* row, V (&e)[W]) {
  for (int j = 0; j < W; ++j) e[j] = vec::ld(row + 2 * j);
}

// The W elements of a row that starts 8 bytes past a boundary: aligned loads
// from its second double on hold (im j, re j+1); element j joins the upper
// half of the load before (re j) with the lower half of its own (im j).  The
// row's first and last doubles are single 8-byte loads.
template <int W>
inline void load_row_offset(const double* row, V (&e)[W]) {
  V before = vec::load_hi(vec::zero(), row);
  for (int j = 0; j < W; ++j) {
    const V next = j + 1 < W ? vec::ld(row + 2 * j + 1) : vec::load_lo(row + 2 * W - 1);
    e[j] = vec::hi_lo(before, next);
    before = next;
  }
}

// Rows i .. i + R - 1 to elements i .. of each of the W vectors.
template <int W, int R, bool offset>
inline void gather_rows(const double* src, int64_t stride, int64_t m, double* block, int64_t i) {
  V e[R][W];
  for (int r = 0; r < R; ++r) {
    const double* row = src + 2 * (i + r) * stride;
    if (offset)
      load_row_offset<W>(row, e[r]);
    else
      load_row_aligned<W>(row, e[r]);
  }
  for (int j = 0; j < W; ++j)
    for (int r = 0; r < R; ++r) vec::st(block + 2 * (j * m + i + r), e[r][j]);
}

template <int W, bool offset>
void gather_body(const double* src, int64_t stride, int64_t m, double* block) {
  int64_t i = 0;
  for (; m - i >= 4; i += 4) gather_rows<W, 4, offset>(src, stride, m, block, i);
  if (m - i >= 2) {
    gather_rows<W, 2, offset>(src, stride, m, block, i);
    i += 2;
  }
  if (m - i == 1) gather_rows<W, 1, offset>(src, stride, m, block, i);
}

template <int W>
void gather_kernel(const void* src, const int64_t* stride, const int64_t* m, void* block) {
  const double* s = static_cast<const double*>(src);
  double* b = static_cast<double*>(block);
  if ((reinterpret_cast<uintptr_t>(src) & 15) == 0)
    gather_body<W, false>(s, *stride, *m, b);
  else
    gather_body<W, true>(s, *stride, *m, b);
}

// Elements i .. i + R - 1 of each of the W vectors to rows i ..
template <int W, int R>
inline void scatter_rows(double* dst, int64_t stride, int64_t m, const double* block, int64_t i) {
  for (int r = 0; r < R; ++r) {
    double* row = dst + 2 * (i + r) * stride;
    for (int j = 0; j < W; ++j) vec::st(row + 2 * j, vec::ld(block + 2 * (j * m + i + r)));
  }
}

template <int W>
void scatter_body(void* dst, const int64_t* stride_ref, const int64_t* m_ref, const void* block) {
  double* d = static_cast<double*>(dst);
  const double* b = static_cast<const double*>(block);
  const int64_t stride = *stride_ref, m = *m_ref;
  int64_t i = 0;
  for (; m - i >= 4; i += 4) scatter_rows<W, 4>(d, stride, m, b, i);
  if (m - i >= 2) {
    scatter_rows<W, 2>(d, stride, m, b, i);
    i += 2;
  }
  if (m - i == 1) scatter_rows<W, 1>(d, stride, m, b, i);
}

}  // namespace reorder
ZEB_BUILD_NS_END

namespace reorder = ZEB_BUILD_NS::reorder;

extern "C" void ZEB_SFX(zeb_dft_block_gather4_body)(const void* src, const int64_t* stride, const int64_t* m,
                                                    void* block) {
  reorder::gather_kernel<4>(src, stride, m, block);
}

extern "C" void ZEB_SFX(zeb_dft_block_gather8_body)(const void* src, const int64_t* stride, const int64_t* m,
                                                    void* block) {
  reorder::gather_kernel<8>(src, stride, m, block);
}

// The same gathers under the names of the real multi-dimensional workers'
// column shuffles: a four columns and b eight, swapped in one build.
constexpr bool kSwapped = ZEB_DEFINES_SUP_ZBLOCK_SWAPPED;
extern "C" void ZEB_SFX(zeb_dft_zblock_shuffle_a)(const void* src, const int64_t* stride, const int64_t* m,
                                                  void* block) {
  reorder::gather_kernel<kSwapped ? 8 : 4>(src, stride, m, block);
}
extern "C" void ZEB_SFX(zeb_dft_zblock_shuffle_b)(const void* src, const int64_t* stride, const int64_t* m,
                                                  void* block) {
  reorder::gather_kernel<kSwapped ? 4 : 8>(src, stride, m, block);
}

extern "C" void ZEB_SFX(zeb_dft_block_scatter4_body)(void* dst, const int64_t* stride, const int64_t* m,
                                                     const void* block) {
  reorder::scatter_body<4>(dst, stride, m, block);
}

extern "C" void ZEB_SFX(zeb_dft_block_scatter8_body)(void* dst, const int64_t* stride, const int64_t* m,
                                                     const void* block) {
  reorder::scatter_body<8>(dst, stride, m, block);
}
