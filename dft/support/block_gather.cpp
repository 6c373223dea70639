// Map BLOCK_MOVER, builds sse2 sse3 ssse3 sse42 avx avx2.
// The block gather: n strided complex vectors into a vector block.  Paths by
// shape and pointer alignment, first match wins; all give the same block.
// With distance 1 the n elements of a source row are contiguous, and every
// special path reads whole rows.
#include "dft/support/block_copy.h"
#include "dft/support/block_paths.h"

namespace blocks = ZEB_BUILD_NS::blocks;
namespace vec = ZEB_BUILD_NS::vec;
namespace vec4 = ZEB_BUILD_NS::vec4;
using ZEB_BUILD_NS::kBlockMovers;

namespace {

// The 256-bit paths, which only the AVX builds' records choose.
// Four rows at a time for vectors k .. k + 3: each row's pairs (k, k+1) and
// (k+2, k+3), rows joined two by two into runs of one vector.  Unaligned-
// tolerant moves: an odd stride or ld leaves rows only 16-byte aligned.
void four_rows_wide(int64_t m, int64_t n, double* block, int64_t ld, const double* src, int64_t stride) {
  for (int64_t k = 0; k < n; k += 4)
    for (int64_t i = 0; i < m; i += 4) {
      vec4::pd a[4], c[4];
      for (int r = 0; r < 4; ++r) {
        a[r] = vec4::ldu(src + 2 * ((i + r) * stride + k));
        c[r] = vec4::ldu(src + 2 * ((i + r) * stride + k + 2));
      }
      for (int half = 0; half < 2; ++half) {  // rows i, i+1, then i+2, i+3
        vec4::pd v0, v1, v2, v3;
        blocks::transpose2(a[2 * half], a[2 * half + 1], v0, v1);
        blocks::transpose2(c[2 * half], c[2 * half + 1], v2, v3);
        double* at = block + 2 * (k * ld + i + 2 * half);
        vec4::stu(at, v0);
        vec4::stu(at + 2 * ld, v1);
        vec4::stu(at + 4 * ld, v2);
        vec4::stu(at + 6 * ld, v3);
      }
    }
}

void two_rows_wide(int64_t m, double* block, int64_t ld, const double* src, int64_t stride) {
  for (int64_t i = 0; i < m; i += 2) {
    vec4::pd v0, v1;
    blocks::transpose2(vec4::ldu(src + 2 * i * stride), vec4::ldu(src + 2 * (i + 1) * stride), v0, v1);
    vec4::stu(block + 2 * i, v0);
    vec4::stu(block + 2 * (ld + i), v1);
  }
}

// Eight vectors, four rows a step: the element of row i loaded as 16 bytes
// and that of row i + 1 inserted above it make one 32-byte store.
void eight_by_inserts(int64_t m, double* block, int64_t ld, const double* src, int64_t stride) {
  for (int64_t i = 0; i < m; i += 4)
    for (int64_t j = 0; j < 8; ++j)
      for (int64_t r = 0; r < 4; r += 2) {
        const __m128d lo = vec::ldu(src + 2 * ((i + r) * stride + j));
        const __m128d hi = vec::ldu(src + 2 * ((i + r + 1) * stride + j));
        vec4::stu(block + 2 * (j * ld + i + r), vec4::join(lo, hi));
      }
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_block_gather)(int64_t m, int64_t n, void* block_v, int64_t ld, const void* src_v,
                                              int64_t stride, int64_t distance) {
  if (m <= 0 || n <= 0) return;
  double* block = static_cast<double*>(block_v);
  const double* src = static_cast<const double*>(src_v);
  if (distance == 1) {
    if (kBlockMovers.wide_aligned_paths && blocks::aligned(block, src, 32)) {
      if ((n == 8 || n == 4) && m % 4 == 0) return four_rows_wide(m, n, block, ld, src, stride);
      if (n == 2 && m % 2 == 0) return two_rows_wide(m, block, ld, src, stride);
    }
    if (kBlockMovers.wide_insert_gather && n == 8 && m % 4 == 0) return eight_by_inserts(m, block, ld, src, stride);
    if ((n == 4 || n == 8) && ld == m && blocks::aligned(block, src, 16)) {
      if (n == 4) return ZEB_SFX(zeb_dft_block_gather4_body)(src, &stride, &m, block);
      return ZEB_SFX(zeb_dft_block_gather8_body)(src, &stride, &m, block);
    }
    if (blocks::row_group_count(n)) return blocks::row_groups<true>(m, n, block, ld, src, stride);
  }
  blocks::general<true>(m, n, block, ld, src, stride, distance);
}
