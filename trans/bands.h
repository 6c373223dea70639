/* The blocked unscaled transposition with unit element strides: the source
 * is cut into bands of consecutive rows (trans_params.h gives the heights),
 * each band finished before the next, so that a band's source rows stay in
 * the cache while its destination columns are written.  The SSE4.2 build
 * copies a band column by column; the AVX build moves 4 x 4 tiles through
 * 256-bit registers, writing whole 32-byte pieces of destination rows, with
 * streaming stores for matrices too large to keep.  Per-build; W is the
 * element's width in doubles. */
#ifndef ZEB_TRANS_BANDS_H
#define ZEB_TRANS_BANDS_H

#include <stdint.h>
#include <string.h>
#include <xmmintrin.h>

#include "service/build/vec256.h"
#include "trans/trans_params.h"

ZEB_BUILD_NS_BEGIN
namespace trans {

template <int W>
inline void move_element(double* d, const double* s) {
  memcpy(d, s, 8 * W);
}

/* Rows [r0, h) of a band, column by column: each column's elements go to
 * consecutive places of its destination row.  On one column in every
 * 128 bytes of a source row the reads prefetch the same row 128 bytes on,
 * without keeping it in the caches. */
template <int W>
void band_columns(uint64_t r0, uint64_t h, uint64_t cols, const double* a, uint64_t lda, double* b, uint64_t ldb) {
  constexpr uint64_t per_line = 16 / W;
  for (uint64_t j = 0; j < cols; ++j) {
    const bool fetch = (cols - j) % per_line == 0;
    for (uint64_t i = r0; i < h; ++i) {
      const double* s = a + (i * lda + j) * W;
      if (fetch) _mm_prefetch((const char*)(s + 16), _MM_HINT_NTA);
      move_element<W>(b + (j * ldb + i) * W, s);
    }
  }
}

/* The three kinds of 32-byte store of a tile row piece, and what ends a
 * band of them.  Streaming stores are weakly ordered: the fence makes them
 * visible to whoever the caller hands the destination to, as plain stores
 * are. */
struct UnalignedStores {
  static void st(double* p, vec4::pd v) { vec4::HalfQuads::st(p, v); }
  static void finish() {}
};
struct AlignedStores {
  static void st(double* p, vec4::pd v) { vec4::st(p, v); }
  static void finish() {}
};
struct StreamingStores {
  static void st(double* p, vec4::pd v) { vec4::stream(p, v); }
  static void finish() { _mm_sfence(); }
};

/* Source rows r..r+3, columns c..c+3 to destination rows c..c+3, columns
 * r..r+3.  The next tile to the right is prefetched first. */
template <int W, class Store>
inline void tile(const double* a, uint64_t lda, double* b, uint64_t ldb) {
  for (int k = 0; k < 4; ++k) _mm_prefetch((const char*)(a + k * lda * W + 4 * W), _MM_HINT_NTA);
  if constexpr (W == 1) {
    vec4::pd y[4];
    vec4::transpose(vec4::ldu(a), vec4::ldu(a + lda), vec4::ldu(a + 2 * lda), vec4::ldu(a + 3 * lda), y[0], y[1],
                    y[2], y[3]);
    for (int q = 0; q < 4; ++q) Store::st(b + q * ldb, y[q]);
  } else {
    // Row k holds columns (c, c+1) in lo[k] and (c+2, c+3) in hi[k].
    vec4::pd lo[4], hi[4];
    for (int k = 0; k < 4; ++k) {
      lo[k] = vec4::ldu(a + 2 * k * lda);
      hi[k] = vec4::ldu(a + 2 * k * lda + 4);
    }
    const vec4::pd* half[2] = {lo, hi};
    for (int q = 0; q < 4; ++q) {
      const vec4::pd* x = half[q / 2];
      double* d = b + 2 * q * ldb;
      Store::st(d, q % 2 ? vec4::join<1, 1>(x[0], x[1]) : vec4::join<0, 0>(x[0], x[1]));
      Store::st(d + 4, q % 2 ? vec4::join<1, 1>(x[2], x[3]) : vec4::join<0, 0>(x[2], x[3]));
    }
  }
}

/* A band of h rows: tiles column group by column group, top to bottom
 * within a group; then the columns past the last group and the rows past
 * the last tile row, element by element. */
template <int W, class Store>
void band_tiles(uint64_t h, uint64_t cols, const double* a, uint64_t lda, double* b, uint64_t ldb) {
  const uint64_t h4 = h & ~uint64_t{3}, c4 = cols & ~uint64_t{3};
  for (uint64_t c = 0; c < c4; c += 4)
    for (uint64_t r = 0; r < h4; r += 4) tile<W, Store>(a + (r * lda + c) * W, lda, b + (c * ldb + r) * W, ldb);
  for (uint64_t i = 0; i < h4; ++i)
    for (uint64_t j = c4; j < cols; ++j) move_element<W>(b + (j * ldb + i) * W, a + (i * lda + j) * W);
  band_columns<W>(h4, h, cols, a, lda, b, ldb);
  Store::finish();
}

inline bool aligned32(const double* p) { return ((uintptr_t)p & 31) == 0; }

/* The whole transposition, rows, cols >= 1, lda >= cols, ldb >= rows. */
template <int W>
void transpose_bands(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, double* b, uint64_t ldb) {
  constexpr zeb_trans_band_rule rule = W == 1 ? zeb_trans_real_bands : zeb_trans_complex_bands;
  if constexpr (kTrans.blocking == zeb_trans_blocking::columns) {
    const uint64_t v = zeb_trans_page_height(rule, lda, ldb, false);
    for (uint64_t s = 0; s < rows; s += v)
      band_columns<W>(0, rows - s < v ? rows - s : v, cols, a + s * lda * W, lda, b + s * W, ldb);
  }
  if constexpr (kTrans.blocking == zeb_trans_blocking::tiles) {
    const bool wide = aligned32(b);
    const zeb_trans_bands bands =
        wide ? zeb_trans_aligned_bands(rule, lda, ldb) : zeb_trans_bands{zeb_trans_page_height(rule, lda, ldb, true), false};
    // Tile rows start at multiples of 32 bytes from the band's start when
    // destination rows are whole 32-byte pieces apart.
    const bool whole_rows = (ldb * W) % 4 == 0;
    for (uint64_t s = 0; s < rows; s += bands.height) {
      const uint64_t h = rows - s < bands.height ? rows - s : bands.height;
      const double* as = a + s * lda * W;
      double* bs = b + s * W;
      if (!wide || !whole_rows || !aligned32(bs))
        band_tiles<W, UnalignedStores>(h, cols, as, lda, bs, ldb);
      else if (bands.stream)
        band_tiles<W, StreamingStores>(h, cols, as, lda, bs, ldb);
      else
        band_tiles<W, AlignedStores>(h, cols, as, lda, bs, ldb);
    }
  }
}

}  // namespace trans
ZEB_BUILD_NS_END

#endif
