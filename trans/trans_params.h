/* Each build's record of the matrix copy and transposition, the band
 * heights of the blocked transpositions, and (from trans/algorithms.txt)
 * which builds define the leaves.  C++; the records are constexpr so
 * the per-build sources branch on them at compile time and the tests can
 * check the heights without running a kernel. */
#ifndef ZEB_TRANS_TRANS_PARAMS_H
#define ZEB_TRANS_TRANS_PARAMS_H

#include <stdint.h>

#include "trans/algorithm_list.h"

/* How an unscaled transposition with unit element strides runs: by the
 * halving recursion, by bands copied column by column, or by bands of
 * 4 x 4 tiles in 256-bit registers with aligned or streaming stores. */
enum class zeb_trans_blocking { recursion, columns, tiles };

struct zeb_trans_params {
  zeb_trans_blocking blocking;
  /* The complex product rounds the imaginary part's two products first and
   * forms each component with one fused multiply-add. */
  bool fused_complex;
  /* The square tiles move an element as one 16-byte vector, else as two
   * 8-byte words through general registers. */
  bool vector_element_moves;
};

/* AVX2 runs the AVX build's tiles too: at 1000 x 3000 they move complex
 * elements about as fast as memcpy, the recursion at a quarter of that. */
constexpr zeb_trans_params zeb_trans_params_avx2 = {zeb_trans_blocking::tiles, true, true};
constexpr zeb_trans_params zeb_trans_params_avx = {zeb_trans_blocking::tiles, false, true};
constexpr zeb_trans_params zeb_trans_params_sse42 = {zeb_trans_blocking::columns, false, true};
constexpr zeb_trans_params zeb_trans_params_ssse3 = {zeb_trans_blocking::recursion, false, false};
constexpr zeb_trans_params zeb_trans_params_sse3 = zeb_trans_params_ssse3;
constexpr zeb_trans_params zeb_trans_params_sse2 = zeb_trans_params_ssse3;

/* The page rule of the band height, per element kind: a band holds the
 * source rows that start within `near_pages` 4 KiB pages when destination
 * rows lie at most a page apart (the band's destination columns then share
 * pages), else within `far_pages` pages. */
struct zeb_trans_band_rule {
  uint64_t elem_bytes;
  uint64_t near_pages;
  uint64_t far_pages;
};
constexpr zeb_trans_band_rule zeb_trans_real_bands = {8, 8, 54};
constexpr zeb_trans_band_rule zeb_trans_complex_bands = {16, 4, 58};

/* A band height, and whether the band's tiles may stream. */
struct zeb_trans_bands {
  uint64_t height;
  bool stream;
};

/* lda, ldb >= 1.  The tile kernel wants heights of whole tiles where it can:
 * `round` takes the height down to a multiple of 8, 4 or 2. */
constexpr uint64_t zeb_trans_page_height(zeb_trans_band_rule r, uint64_t lda, uint64_t ldb, bool round) {
  const uint64_t row = r.elem_bytes * lda;
  const uint64_t rpp = (row + 4095) / row;  // source rows starting within one page
  uint64_t v = (r.elem_bytes * ldb <= 4096 ? r.near_pages : r.far_pages) * rpp;
  if (round) v = v > 8 ? v & ~uint64_t{7} : v > 4 ? v & ~uint64_t{3} : v > 2 ? v & ~uint64_t{1} : v;
  // Source rows a multiple of 32 KiB apart fall into the same cache sets.
  if (row * rpp % 32768 == 0 && v > 8 * rpp) v = 8 * rpp;
  return v;
}

/* The tile kernel with a 32-byte aligned destination: fixed bands, streaming
 * stores once both matrices together pass 16 MiB, which would only evict
 * the destination from the caches.  At exactly 16 MiB the real kernel
 * streams only when destination rows are over a kilobyte long, the complex
 * one follows the page rule. */
constexpr zeb_trans_bands zeb_trans_aligned_bands(zeb_trans_band_rule r, uint64_t lda, uint64_t ldb) {
  const unsigned __int128 footprint = (unsigned __int128)r.elem_bytes * lda * ldb;
  const unsigned __int128 limit = (unsigned __int128)1 << 24;
  if (r.elem_bytes == 8) {
    if (footprint < limit || (footprint == limit && ldb <= 128)) return {8, false};
    return {16, true};
  }
  if (footprint < limit) return {16, false};
  if (footprint > limit) return {16, true};
  return {zeb_trans_page_height(r, lda, ldb, true), false};
}

ZEB_BUILD_RECORD(kTrans, zeb_trans_params, ZEB_TRANS_PARAMS_BUILDS)

#endif
