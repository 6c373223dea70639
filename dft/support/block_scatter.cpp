// Map BLOCK_MOVER, builds sse2 sse3 ssse3 sse42 avx avx2.
// The block scatter: a vector block back to n strided complex vectors, the
// exact inverse of the block gather with the same seven arguments.  With
// distance 1 every fast path writes the destination row by row.
#include "dft/support/block_copy.h"
#include "dft/support/block_paths.h"

namespace blocks = ZEB_BUILD_NS::blocks;
namespace vec4 = ZEB_BUILD_NS::vec4;
using ZEB_BUILD_NS::kBlockMovers;

namespace {

// The 256-bit paths, which only the AVX builds' records choose.
// Vectors k .. k + 3, four rows a step: elements i .. i + 3 of each vector
// in two loads; exchanging halves between vectors k and k+1, and k+2 and
// k+3, gives each row's pairs.  Chosen only when m fits the step exactly.
void four_vectors_wide(int64_t m, int64_t n, const double* block, int64_t ld, double* dst, int64_t stride) {
  for (int64_t k = 0; k < n; k += 4)
    for (int64_t i = 0; i < m; i += 4)
      for (int64_t h = 0; h < 4; h += 2) {  // rows i, i+1, then i+2, i+3
        vec4::pd x[4];
        for (int v = 0; v < 4; ++v) x[v] = vec4::ldu(block + 2 * ((k + v) * ld + i + h));
        vec4::pd r0a, r1a, r0b, r1b;
        blocks::transpose2(x[0], x[1], r0a, r1a);
        blocks::transpose2(x[2], x[3], r0b, r1b);
        double* row = dst + 2 * ((i + h) * stride + k);
        vec4::stu(row, r0a);
        vec4::stu(row + 4, r0b);
        vec4::stu(row + 2 * stride, r1a);
        vec4::stu(row + 2 * stride + 4, r1b);
      }
}

void two_vectors_wide(int64_t m, const double* block, int64_t ld, double* dst, int64_t stride) {
  for (int64_t i = 0; i < m; i += 2) {
    vec4::pd r0, r1;
    blocks::transpose2(vec4::ldu(block + 2 * i), vec4::ldu(block + 2 * (ld + i)), r0, r1);
    vec4::stu(dst + 2 * i * stride, r0);
    vec4::stu(dst + 2 * (i + 1) * stride, r1);
  }
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_block_scatter)(int64_t m, int64_t n, const void* block_v, int64_t ld, void* dst_v,
                                               int64_t stride, int64_t distance) {
  if (m <= 0 || n <= 0) return;
  const double* block = static_cast<const double*>(block_v);
  double* dst = static_cast<double*>(dst_v);
  if (distance == 1) {
    if (kBlockMovers.wide_aligned_paths && blocks::aligned(block, dst, 32)) {
      if ((n == 8 || n == 4) && m % 4 == 0) return four_vectors_wide(m, n, block, ld, dst, stride);
      if (n == 2 && m % 2 == 0) return two_vectors_wide(m, block, ld, dst, stride);
    }
    if ((n == 4 || n == 8) && ld == m && blocks::aligned(block, dst, 16)) {
      if (n == 4) return ZEB_SFX(zeb_dft_block_scatter4_body)(dst, &stride, &m, block);
      return ZEB_SFX(zeb_dft_block_scatter8_body)(dst, &stride, &m, block);
    }
    if (blocks::row_group_count(n)) return blocks::row_groups<false>(m, n, block, ld, dst, stride);
  }
  blocks::general<false>(m, n, block, ld, dst, stride, distance);
}
