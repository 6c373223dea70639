// Band heights of the blocked transpositions: the page rule with and without
// the tile kernel's rounding, the 32 KiB rule, and the fixed bands of an
// aligned destination around the 16 MiB footprint.
#include <gtest/gtest.h>

#include "trans/trans_params.h"

namespace {

struct PageCase {
  zeb_trans_band_rule rule;
  uint64_t lda, ldb, tiles, columns;  // heights with and without rounding
};

TEST(TransBands, PageRule) {
  const PageCase cases[] = {
      {zeb_trans_real_bands, 1000, 1000, 48, 54},    // a page per row, long destination rows
      {zeb_trans_real_bands, 300, 300, 16, 16},      // two rows a page, short destination rows
      {zeb_trans_real_bands, 300, 600, 104, 108},
      {zeb_trans_real_bands, 4096, 1000, 8, 8},      // rows 32 KiB apart
      {zeb_trans_real_bands, 1, 1, 4096, 4096},
      {zeb_trans_complex_bands, 1000, 1000, 56, 58},
      {zeb_trans_complex_bands, 128, 128, 8, 8},     // 2 KiB rows: two a page
      {zeb_trans_complex_bands, 100, 300, 168, 174},  // three rows a page
      {zeb_trans_complex_bands, 2048, 1000, 8, 8},   // rows 32 KiB apart
      {zeb_trans_complex_bands, 3000, 100, 4, 4},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rule.elem_bytes << "-byte elements, lda " << c.lda << ", ldb " << c.ldb);
    EXPECT_EQ(zeb_trans_page_height(c.rule, c.lda, c.ldb, true), c.tiles);
    EXPECT_EQ(zeb_trans_page_height(c.rule, c.lda, c.ldb, false), c.columns);
  }
}

TEST(TransBands, AlignedDestination) {
  struct Case {
    zeb_trans_band_rule rule;
    uint64_t lda, ldb, height;
    bool stream;
  } const cases[] = {
      {zeb_trans_real_bands, 1448, 1448, 8, false},   // 16,773,632 bytes
      {zeb_trans_real_bands, 1452, 1452, 16, true},   // 16,866,432 bytes
      {zeb_trans_real_bands, 1 << 14, 128, 8, false}, // exactly 16 MiB, short destination rows
      {zeb_trans_real_bands, 1 << 12, 512, 16, true}, // exactly 16 MiB
      {zeb_trans_complex_bands, 1000, 1000, 16, false},
      {zeb_trans_complex_bands, 1100, 1000, 16, true},
      {zeb_trans_complex_bands, 1024, 1024, 56, false},  // exactly 16 MiB: the page rule
      {zeb_trans_complex_bands, 2048, 512, 8, false},    // exactly 16 MiB, rows 32 KiB apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rule.elem_bytes << "-byte elements, lda " << c.lda << ", ldb " << c.ldb);
    const zeb_trans_bands b = zeb_trans_aligned_bands(c.rule, c.lda, c.ldb);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.stream, c.stream);
  }
}

}  // namespace
