// Map ZSTRIDED, builds sse2 sse42 avx avx2.
// Gather of strided rows of doubles into a row-strided block (usually one
// contiguous vector) and the exact inverse scatter.  Pure copies, so every
// build writes the same values; they differ in access width only.  The
// contiguous side is peeled to the vector alignment, then strided elements
// are moved in pairs (four at a time in the AVX2 gather) through one wide
// access on the contiguous side.  The AVX2 record moves blocks of eight (or
// four) adjacent rows of unit row stride, the real batch paths' shape, as
// 8 x 8 (4 x 4) transpositions in registers.
#include <immintrin.h>

#include <cstdint>

#include "dft/parallel/parallel_params.h"
#include "dft/parallel/z_blocks.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr uintptr_t kAlign = vec4::kWide ? 32 : 16;
constexpr bool kWideGather = kParallel.strided_wide_gather;  // four strided doubles per 32-byte store
constexpr bool kTransposes = kParallel.strided_transposes;   // the 8 x 8 and 4 x 4 block paths
constexpr bool kAlignedPairs = kParallel.strided_aligned_pairs;

// One row: c is the contiguous side, s the strided side (element stride e).
template <bool Gather>
void row(int64_t count, double* c, double* s, int64_t e) {
  int64_t j = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(c);
  if (e != 0 && count >= 2 && addr % 8 == 0) {
    const int64_t peel = static_cast<int64_t>((kAlign - addr % kAlign) % kAlign / 8);
    const int64_t wide = Gather && kWideGather ? 4 : 2;
    if (count >= peel + wide) {
      for (; j < peel; ++j) Gather ? void(c[j] = s[j * e]) : void(s[j * e] = c[j]);
      if constexpr (Gather && kWideGather)
        for (; j + 4 <= count; j += 4)
          vec4::stu(c + j, vec4::set(s[j * e], s[(j + 1) * e], s[(j + 2) * e], s[(j + 3) * e]));
      for (; j + 2 <= count; j += 2) {
        if constexpr (Gather) {
          const __m128d v = vec::gather(s + j * e, s + (j + 1) * e);
          kAlignedPairs ? vec::st(c + j, v) : vec::stu(c + j, v);
        } else {
          const __m128d v = kAlignedPairs ? vec::ld(c + j) : vec::ldu(c + j);
          vec::scatter(s + j * e, s + (j + 1) * e, v);
        }
      }
    }
  }
  for (; j < count; ++j) Gather ? void(c[j] = s[j * e]) : void(s[j * e] = c[j]);
}

// Rows of unit row stride: element j of the R rows is the run of R doubles
// at s + j * e.  Moves R x R squares between the runs and the block rows.
template <bool Gather, int R>
void transposed(int64_t count, double* block, int64_t ld, double* s, int64_t e) {
  for (int64_t j = 0; j < count; j += R)
    for (int q = 0; q < R; q += 4)     // block columns j + q .. j + q + 3
      for (int r = 0; r < R; r += 4) {  // rows r .. r + 3
        vec4::pd v[4];
        if constexpr (Gather) {
          for (int i = 0; i < 4; ++i) v[i] = vec4::ldu(s + (j + q + i) * e + r);
          vec4::transpose(v[0], v[1], v[2], v[3], v[0], v[1], v[2], v[3]);
          for (int i = 0; i < 4; ++i) vec4::stu(block + (r + i) * ld + j + q, v[i]);
        } else {
          for (int i = 0; i < 4; ++i) v[i] = vec4::ldu(block + (r + i) * ld + j + q);
          vec4::transpose(v[0], v[1], v[2], v[3], v[0], v[1], v[2], v[3]);
          for (int i = 0; i < 4; ++i) vec4::stu(s + (j + q + i) * e + r, v[i]);
        }
      }
}

template <bool Gather>
void move(int64_t count, int64_t rows, double* block, int64_t ld, double* s, int64_t e, int64_t rs) {
  if (count <= 0 || rows <= 0) return;
  if constexpr (kTransposes) {
    const bool aligned = reinterpret_cast<uintptr_t>(block) % 32 == 0 && reinterpret_cast<uintptr_t>(s) % 32 == 0;
    if (rs == 1 && aligned && rows == 8 && count % 8 == 0) return transposed<Gather, 8>(count, block, ld, s, e);
    if (rs == 1 && aligned && rows == 4 && count % 4 == 0) return transposed<Gather, 4>(count, block, ld, s, e);
  }
  for (int64_t r = 0; r < rows; ++r) row<Gather>(count, block + r * ld, s + r * rs, e);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_z_strided_gather)(int64_t count, int64_t rows, double* block, int64_t ld,
                                                  const double* src, int64_t stride, int64_t distance) {
  move<true>(count, rows, block, ld, const_cast<double*>(src), stride, distance);
}

extern "C" void ZEB_SFX(zeb_dft_z_strided_scatter)(int64_t count, int64_t rows, const double* block, int64_t ld,
                                                   double* dst, int64_t stride, int64_t distance) {
  move<false>(count, rows, const_cast<double*>(block), ld, dst, stride, distance);
}
