// Moving g adjacent strided vectors between the caller's array and a
// contiguous block, for the two phases of the four-step split.  The vectors'
// elements lie a page or more apart, so element i of all g vectors is g * 16
// contiguous bytes of one page: the moves go over the elements a span at a
// time and move all g vectors of the span before the next, so that each page
// is visited once, while its translation is still cached, for whole cache
// lines.  Included inside a per-build namespace.
#ifndef ZEB_DFT_LARGE_SPAN_MOVE_H
#define ZEB_DFT_LARGE_SPAN_MOVE_H

#include <emmintrin.h>
#include <stdint.h>

#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace big2f {

// Vectors per block-move call: the movers' fast paths take at most 8.
constexpr int64_t kMoveWidth = 8;
// Elements (pages) per block-move call.
constexpr int64_t kSpan = 32;

// The w vectors of m elements at `stride`, vector j from data + j, into the
// block at `ld` apart (gather) or back (scatter).
template <bool gather>
void span_move(int64_t m, int64_t w, double* block, int64_t ld, double* data, int64_t stride) {
  for (int64_t i = 0; i < m; i += kSpan) {
    const int64_t span = m - i < kSpan ? m - i : kSpan;
    for (int64_t j = 0; j < w; j += kMoveWidth) {
      const int64_t v = w - j < kMoveWidth ? w - j : kMoveWidth;
      double* b = block + 2 * (j * ld + i);
      double* s = data + 2 * (i * stride + j);
      if (gather)
        ZEB_MEMBER(zeb_dft_block_gather, ZEB_BLOCK_MOVER_BUILDS)(span, v, b, ld, s, stride, 1);
      else
        ZEB_MEMBER(zeb_dft_block_scatter, ZEB_BLOCK_MOVER_BUILDS)(span, v, b, ld, s, stride, 1);
    }
  }
}

// Last-level cache bytes assumed for output that is read back where it
// lies when the processor reports no cache (its cache walk finds no levels).
// The column phase writes these lines and the row phase reads them back
// soon after: up to 16 MiB of them (2^20 points) stay in a shared cache of
// 32 MiB beside the input, where the row phase finds them; twice as many
// would not.
constexpr int64_t kUnreportedCacheBytes = 16 << 20;
// The same for a temporary the next phase reads once, and for the in-place
// output: the team's members write these lines and read them back from the
// shared cache soon after, where up to 8 MiB of them (2^19 points) stay
// beside the array; streamed, they would go to memory and back.
constexpr int64_t kUnreportedTemporaryBytes = 8 << 20;

// Whether writes of `values` values to `dst` go past the caches: when they
// cannot all stay in the last-level cache, a line written there would be
// evicted before anyone read it, and a streamed line is not read from
// memory first.  The stores need 16-byte alignment.  `read_back`: the
// writes are the output's own lines, which the next phase reads and writes
// again where they lie; with no cache reported these stay cached up to
// kUnreportedCacheBytes, since streaming them would send the next phase to
// memory for lines it could have found in a cache.  Other writes (to a
// temporary the next phase reads once, or the in-place output) stay cached
// only up to kUnreportedTemporaryBytes: past that, lines kept in the cache
// evict the ones the passes still read.
inline bool streams(const double* dst, int64_t values, bool read_back) {
  const int64_t reported = zeb_serv_cache_size(0);
  const int64_t cache = reported > 0 ? reported : read_back ? kUnreportedCacheBytes : kUnreportedTemporaryBytes;
  return (reinterpret_cast<uintptr_t>(dst) & 15) == 0 && values * 16 > cache;
}

// The scatter of span_move with streaming stores, an element of all w
// vectors at a time: w >= 4 fills whole cache lines of a 64-byte aligned
// destination one after the other.  Ends with a store fence.
inline void span_stream(int64_t m, int64_t w, const double* block, int64_t ld, double* data, int64_t stride) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < w; ++j) vec::stream(data + 2 * (i * stride + j), vec::ld(block + 2 * (j * ld + i)));
  _mm_sfence();
}

}  // namespace big2f
ZEB_BUILD_NS_END

#endif
