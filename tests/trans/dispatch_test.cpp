// The dispatchers of the processor's build: which operation each letter
// pair runs (either case; column-major exchanges rows and columns), and the
// calls they refuse without touching the destination.
#include <gtest/gtest.h>

#include "tests/trans/trans_support.h"

namespace {

using namespace zeb_trans_test;

enum Kind { none, copy, transpose, conj_copy, conj_transpose };
const double kSentinel = sentinel();
const double kAlpha[2] = {2.0, 0.5};

struct Call {
  bool complex;
  char ordering, op;
  uint64_t rows, cols, lda, ldb;
};

// The destination after the call: sentinels, and the source's elements
// where the operation puts them (row-major rows x cols after the ordering).
std::vector<double> expected(const Call& c, Kind kind, const std::vector<double>& a, size_t size) {
  const int w = c.complex ? 2 : 1;
  std::vector<double> b(size, kSentinel);
  if (kind == none) return b;
  uint64_t rows = c.rows, cols = c.cols;
  if (c.ordering == 'C' || c.ordering == 'c') std::swap(rows, cols);
  const bool t = kind == transpose || kind == conj_transpose;
  const bool conj = kind == conj_copy || kind == conj_transpose;
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) {
      double* d = &b[w * (t ? j * c.ldb + i : i * c.ldb + j)];
      const double* s = &a[w * (i * c.lda + j)];
      if (c.complex)
        expect_element(d, s, kAlpha, conj);
      else
        expect_real(d, s, kAlpha[0]);
    }
  return b;
}

std::vector<double> run(const Call& c, const std::vector<double>& a, size_t size) {
  std::vector<double> b(size, kSentinel);
  if (c.complex)
    zeb_trans_matcopy_z_dispatch(c.ordering, c.op, c.rows, c.cols, kAlpha, a.data(), c.lda, b.data(), c.ldb);
  else
    zeb_trans_matcopy_d_dispatch(c.ordering, c.op, c.rows, c.cols, kAlpha[0], a.data(), c.lda, b.data(), c.ldb);
  return b;
}

TEST(TransDispatch, Letters) {
  const struct Row {
    bool complex;
    char ordering, op;
    Kind kind;
  } table[] = {
      {false, 'R', 'N', copy},      {false, 'r', 'n', copy},      {false, 'R', 'r', copy},
      {false, 'r', 'R', copy},      {false, 'R', 'T', transpose}, {false, 'R', 't', transpose},
      {false, 'r', 'C', transpose}, {false, 'R', 'c', transpose}, {false, 'C', 'N', copy},
      {false, 'c', 'T', transpose}, {false, 'C', 'c', transpose}, {false, 'X', 'T', none},
      {false, 'R', 'X', none},      {false, 'R', 'Z', none},      {false, 'r', '\0', none},
      {true, 'R', 'N', copy},       {true, 'r', 'n', copy},       {true, 'R', 'T', transpose},
      {true, 'r', 't', transpose},  {true, 'R', 'R', conj_copy},  {true, 'R', 'r', conj_copy},
      {true, 'R', 'C', conj_transpose}, {true, 'r', 'c', conj_transpose},
      {true, 'C', 'N', copy},       {true, 'c', 't', transpose},  {true, 'C', 'r', conj_copy},
      {true, 'c', 'C', conj_transpose}, {true, 'X', 'T', none},   {true, 'R', 'X', none},
      {true, 'C', 'Z', none},
  };
  for (const Row& r : table) {
    const Call c{r.complex, r.ordering, r.op, 3, 5, 7, 7};
    SCOPED_TRACE(testing::Message() << (r.complex ? "complex" : "real") << " ordering '" << r.ordering << "' op '"
                                    << r.op << "'");
    const size_t size = (r.complex ? 2 : 1) * 7 * 7;
    const std::vector<double> a = values(size, 11);
    EXPECT_EQ(differences(run(c, a, size), expected(c, r.kind, a, size)), std::vector<size_t>{});
  }
}

// Zero sizes, and leading dimensions shorter than the rows they separate
// (zero included): nothing written, nothing divided.
TEST(TransDispatch, Refused) {
  const Call table[] = {
      {false, 'R', 'T', 0, 5, 7, 7}, {false, 'R', 'N', 3, 0, 7, 7}, {true, 'C', 'T', 0, 0, 0, 0},
      {false, 'R', 'T', 3, 5, 4, 7}, {false, 'R', 'T', 3, 5, 5, 2}, {false, 'R', 'N', 3, 5, 5, 4},
      {true, 'R', 'T', 3, 5, 0, 7},  {true, 'R', 'C', 3, 5, 7, 0},  {true, 'C', 'T', 3, 5, 3, 4},
      {true, 'C', 'N', 3, 5, 2, 7},  {true, 'R', 'R', 3, 5, 7, 4},
  };
  for (const Call& c : table) {
    SCOPED_TRACE(testing::Message() << (c.complex ? "complex" : "real") << " '" << c.ordering << "' '" << c.op
                                    << "' " << c.rows << " x " << c.cols << ", lda " << c.lda << ", ldb " << c.ldb);
    const size_t size = 2 * 7 * 7;
    const std::vector<double> a = values(size, 12);
    EXPECT_EQ(differences(run(c, a, size), std::vector<double>(size, kSentinel)), std::vector<size_t>{});
  }
}

}  // namespace
