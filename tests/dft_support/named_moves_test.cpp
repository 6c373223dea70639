// Small moves under the names of their callers, by name at every class
// the machine runs: the AVX band transposition on bands of 8 rows and of
// other heights with and without whole tiles; the SSE2 strided copy; the
// conjugating copies of the plan records, whose SSE2 body forms -im as
// 0 - im (a zero imaginary part stays +0) where the others flip the sign
// bit, and their statuses for a null array and a count below 1; the large
// power-of-two drivers' per-order tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dft/complex1d/strided_copy.h"
#include "dft/pow2/cpow2.h"
#include "dft/support/pow2_order_tables.h"
#include "tests/support/reference_dft.h"
#include "trans/trans.h"

TEST(NamedMoves, AvxBandTransposition) {
  if (!zeb_test::machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  for (uint64_t h : {8, 5, 13, 16})
    for (uint64_t cols : {3, 8, 13}) {
      SCOPED_TRACE("h " + std::to_string(h) + " cols " + std::to_string(cols));
      const uint64_t lda = cols + 3, ldb = h + 2;
      std::vector<double> a(h * lda), b(cols * ldb, -1.0);
      for (size_t i = 0; i < a.size(); ++i) a[i] = 0.5 + static_cast<double>(i);
      zeb_trans_d_transpose_block_avx(h, cols, a.data(), lda, b.data(), ldb, 16);
      for (uint64_t j = 0; j < cols; ++j)
        for (uint64_t i = 0; i < ldb; ++i) EXPECT_EQ(b[j * ldb + i], i < h ? a[i * lda + j] : -1.0) << j << "," << i;
    }
}

TEST(NamedMoves, Sse2StridedCopy) {
  const int64_t n = 5, sx = 3, sy = 2;
  std::vector<double> x(15), y(10, -1.0);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  zeb_dft_zcopy_strided_sse2(&n, x.data(), &sx, y.data(), &sy);
  for (int64_t i = 0; i < 10; ++i) EXPECT_EQ(y[i], i % 2 == 0 ? x[3 * (i / 2)] : -1.0) << i;
}

TEST(NamedMoves, ConjugatingCopies) {
  struct Member {
    const char* name;
    int cls;
    int (*copy)(const double*, double*, int32_t);
    bool subtracts;
  } const members[] = {{"sse42", 3, zeb_dft_cpow2_conj_copy_sse42, false},
                       {"ssse3", 2, zeb_dft_cpow2_conj_copy_ssse3, false},
                       {"sse2", 0, zeb_dft_cpow2_conj_copy_sse2, true}};
  const double src[] = {1.0, 0.0, 2.0, -3.0, -0.0, -0.0, 4.0, 5.5, 6.0, 0.0};
  for (const Member& m : members) {
    if (!zeb_test::machine_supports_class(m.cls)) continue;
    SCOPED_TRACE(m.name);
    double dst[10];
    ASSERT_EQ(m.copy(src, dst, 5), 0);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(std::memcmp(&dst[2 * i], &src[2 * i], 8), 0);
      EXPECT_EQ(dst[2 * i + 1], -src[2 * i + 1]);
      if (src[2 * i + 1] == 0.0) {
        EXPECT_EQ(std::signbit(dst[2 * i + 1]), m.subtracts ? false : !std::signbit(src[2 * i + 1]));
      }
    }
    EXPECT_EQ(m.copy(nullptr, dst, 5), -8);
    EXPECT_EQ(m.copy(src, dst, 0), -6);
  }
}

// The per-order tables of the large power-of-two drivers hold the values
// their definitions give: (split, block order) per order.
TEST(NamedMoves, Pow2OrderTables) {
  struct Entry {
    const zeb_pow2_order_rows* table;
    const char* name;
    int k;
    int32_t split, block;
  } const entries[] = {
      {&zeb_dft_cpow2_blocking_table_sse42, "sse42", 17, 6, 10}, {&zeb_dft_cpow2_blocking_table_sse42, "sse42", 18, 6, 10},
      {&zeb_dft_cpow2_blocking_table_sse42, "sse42", 19, 8, 13}, {&zeb_dft_cpow2_blocking_table_sse42, "sse42", 27, 8, 13},
      {&zeb_dft_cpow2_blocking_table_ssse3, "ssse3", 19, 6, 10}, {&zeb_dft_cpow2_blocking_table_ssse3, "ssse3", 20, 7, 11},
      {&zeb_dft_cpow2_blocking_table_ssse3, "ssse3", 21, 8, 13}, {&zeb_dft_csplit_pow2_blocking_table_avx, "avx", 18, 4, 9},
      {&zeb_dft_csplit_pow2_blocking_table_avx, "avx", 21, 4, 9}, {&zeb_dft_csplit_pow2_blocking_table_avx, "avx", 22, 8, 13},
      {&zeb_dft_csplit_pow2_blocking_table_avx, "avx", 27, 8, 13}, {&zeb_dft_cpow2_split_table_sse3, "sse3", 15, 4, 8},
      {&zeb_dft_cpow2_split_table_sse3, "sse3", 16, 4, 10}, {&zeb_dft_cpow2_split_table_sse3, "sse3", 19, 6, 13},
      {&zeb_dft_cpow2_split_table_sse3, "sse3", 21, 8, 14}, {&zeb_dft_cpow2_split_table_sse3, "sse3", 23, 8, 14},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(e.table->v[0][e.k], e.split) << e.name << " order " << e.k;
    EXPECT_EQ(e.table->v[1][e.k], e.block) << e.name << " order " << e.k;
  }
  const int32_t sse2[] = {0, 4, 5, 6, 7, 7, 8, 9, 9, 9, 8, 8, 9, 9, 9, 9};  // orders 11 to 26
  for (int k = 11; k <= 26; ++k) EXPECT_EQ(zeb_dft_cpow2_split_table_sse2.v[k], sse2[k - 11]) << "sse2 order " << k;
}
