// Small moves under the names of their callers, by name at every class
// the machine runs: the AVX band transposition on bands of 8 rows and of
// other heights with and without whole tiles; the SSE2 strided copy; the
// conjugating copies of the plan records, whose SSE2 body forms -im as
// 0 - im (a zero imaginary part stays +0) where the others flip the sign
// bit, and their statuses for a null array and a count below 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dft/complex1d/strided_copy.h"
#include "dft/pow2/cpow2.h"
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
