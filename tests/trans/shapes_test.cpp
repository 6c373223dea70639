// Every shape from 1 x 1 to 40 x 40, and 1000 x 3 and 3 x 1000, through
// every operation of the processor's build, out of place and in place, with
// and without padding, at scale 1 and at another scale, against the plain
// element loop; and element strides other than 1 through the kernels.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/trans/trans_support.h"

namespace {

using namespace zeb_trans_test;

// Each case computes its expected buffer with a plain loop, calls one entry on a second buffer
// that began with the same contents, and compares the two in full, so a stray write into padding
// fails just as a wrong element does. Out of place both buffers start from the sentinel, in place
// from the source matrix itself. One list of shapes feeds both sweeps, which stop at the first
// shape and scale that fail. The stride test bypasses the dispatchers and takes its kernel from a
// table indexed by processor class.
const double kScales[][2] = {{1.0, 0.0}, {0.75, -1.25}};
const char kRealOps[] = {'N', 'T'};
const char kComplexOps[] = {'N', 'T', 'R', 'C'};

bool transposes(char op) { return op == 'T' || op == 'C'; }
bool conjugates(char op) { return op == 'R' || op == 'C'; }

// b after op: the old contents with every destination element written.
void expect(std::vector<double>& b, const std::vector<double>& a, int w, char op, uint64_t rows, uint64_t cols,
            uint64_t lda, uint64_t ldb, const double* alpha) {
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) {
      // Indices count elements and w turns them into doubles: with 'T', ldb 2 and w 2, element (1,
      // 2) lands at 2 * (2 * 2 + 1) = 10.
      double* d = &b[w * (transposes(op) ? j * ldb + i : i * ldb + j)];
      const double* s = &a[w * (i * lda + j)];
      if (w == 2)
        expect_element(d, s, alpha, conjugates(op));
      else
        expect_real(d, s, alpha[0]);
    }
}

struct Shape {
  uint64_t rows, cols, pad;
};

std::vector<Shape> shapes() {
  std::vector<Shape> s;
  for (uint64_t pad : {0, 3})
    for (uint64_t r = 1; r <= 40; ++r)
      for (uint64_t c = 1; c <= 40; ++c) s.push_back({r, c, pad});
  for (uint64_t pad : {0, 5}) {
    s.push_back({1000, 3, pad});
    s.push_back({3, 1000, pad});
  }
  return s;
}

void out_of_place(int w, char op, const Shape& s, const double* alpha) {
  // The padding is added to the shortest row each side allows: 2 x 3 with pad 3 under 'T' gives
  // lda 6, ldb 5 and three destination rows.
  const uint64_t lda = s.cols + s.pad, ldb = (transposes(op) ? s.rows : s.cols) + s.pad;
  const uint64_t drows = transposes(op) ? s.cols : s.rows;
  const std::vector<double> a = values(w * s.rows * lda, s.rows * 64 + s.cols);
  // got is copied before the expected elements go into want, so it still holds the sentinel
  // everywhere when the call starts.
  std::vector<double> want(w * drows * ldb, sentinel()), got = want;
  expect(want, a, w, op, s.rows, s.cols, lda, ldb, alpha);
  if (w == 2)
    zeb_trans_matcopy_z_dispatch('R', op, s.rows, s.cols, alpha, a.data(), lda, got.data(), ldb);
  else
    zeb_trans_matcopy_d_dispatch('R', op, s.rows, s.cols, alpha[0], a.data(), lda, got.data(), ldb);
  EXPECT_EQ(differences(got, want), std::vector<size_t>{})
      << (w == 2 ? "complex" : "real") << " '" << op << "' " << s.rows << " x " << s.cols << ", lda " << lda
      << ", ldb " << ldb << ", alpha (" << alpha[0] << ", " << alpha[1] << ")";
}

void in_place(char op, const Shape& s, const double* alpha) {
  const uint64_t lda = s.cols + s.pad, ldb = (transposes(op) ? s.rows : s.cols) + s.pad;
  const uint64_t drows = transposes(op) ? s.cols : s.rows;
  // One buffer serves both layouts, so it takes the larger: 3 x 1000 with pad 5 under 'T' needs 3
  // * 1005 elements before and 1000 * 8 after, hence 16000 doubles.
  const std::vector<double> a = values(2 * std::max(s.rows * lda, drows * ldb), s.rows * 64 + s.cols + 1);
  // Places outside the destination's elements must keep their old contents, so want starts as the
  // source and not as the sentinel.
  std::vector<double> want = a, got = a;
  expect(want, a, 2, op, s.rows, s.cols, lda, ldb, alpha);
  zeb_trans_zimatcopy_by_address_dispatch('R', op, s.rows, s.cols, alpha, got.data(), lda, ldb);
  EXPECT_EQ(differences(got, want), std::vector<size_t>{})
      << "in place '" << op << "' " << s.rows << " x " << s.cols << ", lda " << lda << ", ldb " << ldb
      << ", alpha (" << alpha[0] << ", " << alpha[1] << ")";
}

TEST(TransShapes, OutOfPlace) {
  for (const Shape& s : shapes())
    for (const double* alpha : kScales) {
      for (char op : kRealOps) out_of_place(1, op, s, alpha);
      for (char op : kComplexOps) out_of_place(2, op, s, alpha);
      // EXPECT_EQ does not stop the test, so without this return one broken kernel would report
      // thousands of shapes.
      if (HasFailure()) return;
    }
}

TEST(TransShapes, InPlace) {
  for (const Shape& s : shapes())
    for (const double* alpha : kScales) {
      for (char op : kComplexOps) in_place(op, s, alpha);
      if (HasFailure()) return;
    }
}

// Element strides keep every build on the halving recursion.
TEST(TransShapes, ElementStrides) {
  typedef void (*Kernel)(uint64_t, uint64_t, const double*, const double*, uint64_t, uint64_t, double*, uint64_t,
                         uint64_t);
// The trailing comma makes the expansion an initializer list; the lookup by class needs the builds
// listed in class order.
#define ZEB_TRANS_TEST_KERNEL(b) zeb_trans_z_transpose_##b,
  const Kernel kernels[] = {ZEB_FOR_EACH_BUILD(ZEB_TRANS_TEST_KERNEL)};
  const Kernel transpose = kernels[class_under_test()];
  for (const double* alpha : kScales)
    for (uint64_t rows : {1, 7, 33})
      for (uint64_t cols : {1, 9, 20}) {
        // Source elements lie 2 apart and destination elements 3 apart. For 7 x 9, lda is 19 and
        // ldb 21, so element (1, 2) goes from double 2 * (19 + 4) = 46 to 2 * (42 + 3) = 90.
        const uint64_t lda = 2 * cols + 1, ldb = 3 * rows;
        const std::vector<double> a = values(2 * rows * lda, rows + cols);
        std::vector<double> want(2 * cols * ldb, sentinel()), got = want;
        for (uint64_t i = 0; i < rows; ++i)
          for (uint64_t j = 0; j < cols; ++j) expect_element(&want[2 * (j * ldb + 3 * i)], &a[2 * (i * lda + 2 * j)], alpha, false);
        transpose(rows, cols, alpha, a.data(), lda, 2, got.data(), ldb, 3);
        EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << rows << " x " << cols;
      }
}

}  // namespace
