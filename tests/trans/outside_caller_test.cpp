// The in-place copy of the processor's build, its square transposition body,
// the by-value dispatch point and the team of the square transposition,
// called as a program outside the library calls them: declared here with
// their own parameters and no others (no library header), each result
// compared bit for bit with a plain transpose.  The square transposition's
// team is the library's thread count (ZEB_NUM_THREADS, set per entry); it
// transposes only when that team divides the n/4 tile rows and otherwise
// leaves the matrix as it was.
#include <gtest/gtest.h>
#include <omp.h>

#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "service/build/build_list.h"
#include "tests/support/reference_dft.h"

extern "C" {
typedef void (*square_rows_fn)(double* p, double* q, uint64_t lda, uint64_t count);
#define ZEB_OUTSIDE_DECLARE(b)                                                                                  \
  void zeb_trans_zimatcopy_##b(char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha,       \
                               double* ab, uint64_t lda, uint64_t ldb);                                         \
  void zeb_trans_zimatcopy_t_square_##b(uint64_t n, const double* alpha, double* ab, uint64_t lda);
ZEB_FOR_EACH_BUILD(ZEB_OUTSIDE_DECLARE)
void zeb_trans_zimatcopy_square_t_rows_avx(double* p, double* q, uint64_t lda, uint64_t count);
void zeb_trans_zimatcopy_square_t_rows_sse42(double* p, double* q, uint64_t lda, uint64_t count);
void zeb_trans_zimatcopy_square_t_rows_sse2(double* p, double* q, uint64_t lda, uint64_t count);
int32_t zeb_trans_zeb_zimatcopy_square_t_par(uint64_t n, double* ab, uint64_t lda, square_rows_fn body);
void zeb_trans_zeb_zimatcopy_dispatch(char ordering, char op, uint64_t rows, uint64_t cols, std::complex<double> alpha,
                                      double* ab, uint64_t lda, uint64_t ldb);
int32_t zeb_serv_domain_max_threads(int32_t domain);
}

namespace {

typedef void (*zimatcopy_fn)(char, char, uint64_t, uint64_t, const double*, double*, uint64_t, uint64_t);
typedef void (*t_square_fn)(uint64_t, const double*, double*, uint64_t);
struct Build {
  zimatcopy_fn zimatcopy;
  t_square_fn t_square;
};
#define ZEB_OUTSIDE_BUILD(b) Build{zeb_trans_zimatcopy_##b, zeb_trans_zimatcopy_t_square_##b},
const Build kBuilds[] = {ZEB_FOR_EACH_BUILD(ZEB_OUTSIDE_BUILD)};
// The tile body each class's square transposition passes, classes 0 to 5.
const square_rows_fn kRows[] = {zeb_trans_zimatcopy_square_t_rows_sse2, zeb_trans_zimatcopy_square_t_rows_sse2,
                                zeb_trans_zimatcopy_square_t_rows_sse2, zeb_trans_zimatcopy_square_t_rows_sse42,
                                zeb_trans_zimatcopy_square_t_rows_avx,  zeb_trans_zimatcopy_square_t_rows_avx};

int class_under_test() {
  int cls = zeb_test::forced_class();
  if (cls < 0)
    for (int k = 0; k <= 5; ++k)
      if (zeb_test::machine_supports_class(k)) cls = k;
  return cls;
}

const double kOne[2] = {1.0, 0.0};

// A matrix of `doubles` distinct values at a 64-byte boundary plus `offset`
// bytes, and the values it should hold afterwards.
struct Matrix {
  std::vector<double> storage, before, want;
  double* data;
  Matrix(size_t doubles, size_t offset) : storage(doubles + 16), before(doubles) {
    for (size_t i = 0; i < doubles; ++i) before[i] = 1.0 + static_cast<double>(i) * 0.001 - (i % 7 == 3 ? 1e9 : 0.0);
    data = storage.data() + (64 - reinterpret_cast<uintptr_t>(storage.data()) % 64) % 64 / 8 + offset / 8;
    std::memcpy(data, before.data(), doubles * 8);
    want = before;
  }
  // want: element (i, j) of the rows x cols matrix at leading dimension
  // lda (row-major, or column-major when by_columns) moved to (j, i) of the
  // cols x rows result at ldb.
  void transposed(uint64_t rows, uint64_t cols, uint64_t lda, uint64_t ldb, bool by_columns) {
    for (uint64_t i = 0; i < rows; ++i)
      for (uint64_t j = 0; j < cols; ++j) {
        const uint64_t from = by_columns ? i + j * lda : i * lda + j, to = by_columns ? j + i * ldb : j * ldb + i;
        std::memcpy(&want[2 * to], &before[2 * from], 16);
      }
  }
  // The first double whose bits differ from want's, or -1.
  long long first_difference() const {
    for (size_t i = 0; i < want.size(); ++i)
      if (std::memcmp(&data[i], &want[i], 8) != 0) return static_cast<long long>(i);
    return -1;
  }
};

struct Square {
  uint64_t n, lda;
};
const Square kSquares[] = {{68, 68}, {68, 132}, {128, 128}, {128, 132}, {132, 132}, {132, 136}};

// The team of the square transposition: the library's thread count.
int64_t team() { return zeb_serv_domain_max_threads(0); }

std::string where(uint64_t n, uint64_t lda) {
  return "n " + std::to_string(n) + ", lda " + std::to_string(lda) + ", class " + std::to_string(class_under_test()) +
         ", team " + std::to_string(team());
}

// The dispatcher, the square body and the dispatch point transpose every
// square, whether the team takes the tiles or the serial swap does.
TEST(TransOutsideCaller, SquaresThroughEveryEntry) {
  const Build& b = kBuilds[class_under_test()];
  for (const Square& s : kSquares)
    for (int entry = 0; entry < 3; ++entry) {
      Matrix m(2 * s.n * s.lda, 0);
      m.transposed(s.n, s.n, s.lda, s.lda, true);
      if (entry == 0) b.zimatcopy('C', 'T', s.n, s.n, kOne, m.data, s.lda, s.lda);
      if (entry == 1) b.t_square(s.n, kOne, m.data, s.lda);
      if (entry == 2) zeb_trans_zeb_zimatcopy_dispatch('C', 'T', s.n, s.n, {1.0, 0.0}, m.data, s.lda, s.lda);
      EXPECT_EQ(m.first_difference(), -1) << "entry " << entry << ", " << where(s.n, s.lda);
    }
}

// Column-major n2 x n1 to n1 x n2, as a two-factor split transposes, and a
// row-major 3 x 5: the general path.
TEST(TransOutsideCaller, GeneralThroughTheDispatcher) {
  const Build& b = kBuilds[class_under_test()];
  const struct {
    char ordering;
    uint64_t rows, cols;
  } cases[] = {{'C', 96, 80}, {'C', 80, 96}, {'R', 3, 5}};
  for (const auto& c : cases) {
    const uint64_t lda = c.ordering == 'C' ? c.rows : c.cols, ldb = c.ordering == 'C' ? c.cols : c.rows;
    Matrix m(2 * c.rows * c.cols, 0);
    m.transposed(c.rows, c.cols, lda, ldb, c.ordering == 'C');
    b.zimatcopy(c.ordering, 'T', c.rows, c.cols, kOne, m.data, lda, ldb);
    EXPECT_EQ(m.first_difference(), -1) << c.ordering << " " << c.rows << " x " << c.cols;
  }
}

// The team transposes a matrix on 64-byte terms when it divides the tile
// rows and answers 1; otherwise (n or lda not a multiple of 4, an address
// off 64 bytes, a team that does not divide n/4) it answers 0 and leaves
// every value where it was.
TEST(TransOutsideCaller, SquareTeamTransposesOrDeclines) {
  const square_rows_fn rows = kRows[class_under_test()];
  const int64_t m = team();
  // The team is the entry's count: with dynamic adjustment on, a machine of
  // fewer cores would cut it down and no row would decline.
  if (const char* asked = std::getenv("ZEB_NUM_THREADS")) {
    ASSERT_EQ(m, std::atoll(asked)) << "run with ZEB_DYNAMIC=false";
  }
  ASSERT_GE(m, 1);
  const struct {
    uint64_t n, lda;
    size_t offset;
  } cases[] = {{68, 68, 0},   {68, 132, 0}, {128, 128, 0}, {128, 132, 0},  {132, 132, 0},
               {132, 136, 0}, {66, 66, 0},  {128, 130, 0}, {128, 128, 16}, {128, 128, 32}};
  for (const auto& c : cases) {
    const bool terms = c.n % 4 == 0 && c.lda % 4 == 0 && c.offset == 0;
    const int32_t expected = terms && (c.n / 4) % static_cast<uint64_t>(m) == 0 ? 1 : 0;
    Matrix mat(2 * c.n * c.lda, c.offset);
    if (expected) mat.transposed(c.n, c.n, c.lda, c.lda, false);
    EXPECT_EQ(zeb_trans_zeb_zimatcopy_square_t_par(c.n, mat.data, c.lda, rows), expected)
        << where(c.n, c.lda) << ", offset " << c.offset;
    EXPECT_EQ(mat.first_difference(), -1) << where(c.n, c.lda) << ", offset " << c.offset;
  }
}

// Inside an OpenMP region that may not fork again the team is the calling
// thread, which divides every tile count: each thread of the region
// transposes a matrix of its own.
TEST(TransOutsideCaller, SquareTeamInsideARegion) {
  const square_rows_fn rows = kRows[class_under_test()];
  constexpr int kRegion = 2;
  const uint64_t n = 132, lda = 132;  // 33 tile rows: no team of 3 or 4 divides them
  std::vector<Matrix> mats;
  mats.reserve(kRegion);
  for (int t = 0; t < kRegion; ++t) {
    mats.emplace_back(2 * n * lda, 0);
    mats.back().transposed(n, n, lda, lda, false);
  }
  int32_t answers[kRegion] = {};
  int region = 0;
#pragma omp parallel num_threads(kRegion)
  {
    const int t = omp_get_thread_num();
    if (t == 0) region = omp_get_num_threads();
    answers[t] = zeb_trans_zeb_zimatcopy_square_t_par(n, mats[t].data, lda, rows);
  }
  if (region < kRegion) GTEST_SKIP() << "the region ran on " << region << " thread";
  for (int t = 0; t < kRegion; ++t) {
    EXPECT_EQ(answers[t], 1) << "thread " << t << " of the region, " << where(n, lda);
    EXPECT_EQ(mats[t].first_difference(), -1) << "thread " << t << " of the region, " << where(n, lda);
  }
}

}  // namespace
