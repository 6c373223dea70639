// Real transforms with the half spectrum in a packed real array (formats
// 54, 55, 56): 2-D planes against the long-double 2-D reference, and
// interleaved batches of 1-D transforms against the 1-D reference, forward
// and backward, in and out of place.  Nothing outside the layouts is
// written; the zero slots of the half-spectrum format hold exact zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "dfti/dfti.h"
#include "dft/realmd/realmd.h"
#include "service/service.h"
#include "tests/realmd/md_descriptor.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::Handle;

constexpr double kGuard = -777.25;
constexpr int kFormats[] = {DFTI_PACKING_HALF_SPECTRUM, DFTI_PACKING_REAL_PAIRS, DFTI_PACKING_NYQUIST_SECOND};

// Where a packed spectrum of length n keeps term k (0 <= k <= n/2): the
// place of its real part and of its imaginary part (-1 for a real term);
// the places that hold exact zeros; the places it spans.  For n = 6:
//   54: R0 0 R1 I1 R2 I2 R3 0     55: R0 R1 I1 R2 I2 R3     56: R0 R3 R1 I1 R2 I2
// and for n = 5, 56 (as 55): R0 R1 I1 R2 I2.  The half spectrum of odd n
// ends at place n; the slot n + 1 after it is zero too.
struct Places {
  std::vector<int64_t> re, im, zeros;
  int64_t width;
};

Places places(int format, int64_t n) {
  Places p{std::vector<int64_t>(n / 2 + 1), std::vector<int64_t>(n / 2 + 1, -1), {}, n};
  for (int64_t k = 0; k <= n / 2; ++k) {
    const bool real_term = k == 0 || 2 * k == n;
    int64_t re = 0;
    if (format == DFTI_PACKING_HALF_SPECTRUM) re = 2 * k;
    else if (k == 0) re = 0;
    else if (real_term) re = format == DFTI_PACKING_REAL_PAIRS ? n - 1 : 1;
    else re = format == DFTI_PACKING_NYQUIST_SECOND && n % 2 == 0 ? 2 * k : 2 * k - 1;
    p.re[k] = re;
    if (!real_term) p.im[k] = re + 1;
  }
  if (format == DFTI_PACKING_HALF_SPECTRUM) {
    p.zeros = {1, n + 1};
    p.width = n + 2;
  }
  return p;
}

// One expected double: its place in the array and its value.
struct Want {
  int64_t at;
  long double v;
};

// Compares got[w.at] with w.v over `want` as one vector: relative rms error.
double error(const std::vector<double>& got, const std::vector<Want>& want) {
  long double num = 0, den = 0;
  for (const Want& w : want) {
    const long double e = got[w.at] - w.v;
    num += e * e;
    den += w.v * w.v;
  }
  return den == 0 ? static_cast<double>(std::sqrt(num)) : static_cast<double>(std::sqrt(num / den));
}

// Backward, scaled by the number of points: in place from the forward's
// own result in `real`, out of place from the expected spectrum written
// into `spectrum` (left as it is), writing nothing but the real places.
void check_backward(const Handle& bwd, bool in_place, std::vector<double>& real, std::vector<double>& spectrum,
                    std::initializer_list<const std::vector<Want>*> packed, const std::vector<Want>& real_want,
                    double bound) {
  const size_t size = real.size();
  std::vector<double> result(size, kGuard);
  if (in_place) {
    ASSERT_EQ(dfti_compute_backward(bwd.d, real.data()), 0);
    result = real;
  } else {
    for (const auto* list : packed)
      for (const Want& w : *list) spectrum[w.at] = static_cast<double>(w.v);
    const std::vector<double> kept = spectrum;
    ASSERT_EQ(dfti_compute_backward(bwd.d, spectrum.data(), result.data()), 0);
    EXPECT_EQ(spectrum, kept) << "backward changed its input";
    std::vector<char> real_slot(size, 0);
    for (const Want& w : real_want) real_slot[w.at] = 1;
    for (size_t j = 0; j < size; ++j)
      if (!real_slot[j]) { ASSERT_EQ(result[j], kGuard) << "backward wrote double " << j; }
  }
  EXPECT_LE(error(result, real_want), bound) << "backward";
}

// --- 2-D planes -----------------------------------------------------------

struct PlaneCase {
  const char* name;
  int64_t n, m;   // row length (the real dimension) and number of rows
  int64_t r0, p0; // element strides of the real and the packed side
  bool in_place;  // then r0 = p0 and both sides share the row pitch
  int64_t count;
};

void run_plane(const PlaneCase& c, int format) {
  SCOPED_TRACE(testing::Message() << c.name << ", format " << format);
  const int64_t n = c.n, m = c.m;
  const Places row = places(format, n), col = places(format, m);
  const int64_t rows = format == DFTI_PACKING_HALF_SPECTRUM ? m + 2 : m;
  int64_t r1 = c.r0 * (n - 1) + 2, p1 = c.p0 * (row.width - 1) + 2;
  if (c.in_place) r1 = p1 = std::max(r1, p1);
  int64_t rd = r1 * m + 3, pd = p1 * rows + 2;
  if (c.in_place) rd = pd = std::max(rd, pd);
  const int64_t size = std::max(rd, pd) * c.count + 4;
  auto real_at = [&](int64_t t, int64_t i, int64_t j) { return t * rd + i * r1 + j * c.r0; };
  auto packed_at = [&](int64_t t, int64_t i, int64_t e) { return t * pd + i * p1 + e * c.p0; };

  // Input, reference spectra and the doubles the forward transform writes.
  const std::vector<double> x = zeb_test::random_real(static_cast<size_t>(n * m * c.count), 5 + n + 7 * m);
  std::vector<double> real(size, kGuard);
  std::vector<Want> fwd_want, zeros, real_want;
  std::vector<int64_t> real_columns = {0};  // row frequencies 0 and N/2
  if (n % 2 == 0) real_columns.push_back(n / 2);
  for (int64_t t = 0; t < c.count; ++t) {
    std::vector<cd> z(n * m);
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < n; ++j) {
        z[i * n + j] = x[(t * m + i) * n + j];
        real[real_at(t, i, j)] = x[(t * m + i) * n + j];
        real_want.push_back({real_at(t, i, j), x[(t * m + i) * n + j]});
      }
    const std::vector<cld> X = zeb_test::ref_dft_nd(z, {n, m}, -1);
    auto term = [&](int64_t k1, int64_t k2) { return X[k2 * n + k1]; };
    for (int64_t i = 0; i < m; ++i) {
      for (int64_t k = 1; 2 * k < n; ++k) {
        fwd_want.push_back({packed_at(t, i, row.re[k]), term(k, i).real()});
        fwd_want.push_back({packed_at(t, i, row.im[k]), term(k, i).imag()});
      }
      for (int64_t e : row.zeros) zeros.push_back({packed_at(t, i, e), 0});
    }
    for (int64_t k1 : real_columns) {
      const int64_t e = row.re[k1];
      if (m == 1) {
        fwd_want.push_back({packed_at(t, 0, e), term(k1, 0).real()});
        continue;
      }
      for (int64_t k2 = 0; k2 <= m / 2; ++k2) {
        fwd_want.push_back({packed_at(t, col.re[k2], e), term(k1, k2).real()});
        if (col.im[k2] >= 0) fwd_want.push_back({packed_at(t, col.im[k2], e), term(k1, k2).imag()});
      }
      for (int64_t r : col.zeros) zeros.push_back({packed_at(t, r, e), 0});
    }
  }
  std::vector<char> packed_slot(size, 0);
  for (const auto* list : {&fwd_want, &zeros})
    for (const Want& w : *list) packed_slot[w.at] = 1;

  auto make = [&](Handle& h, bool forward) {
    zeb_test::construct(h, {n, m});
    if (::testing::Test::HasFatalFailure()) return;
    const std::vector<int64_t> rs = zeb_test::public_strides({c.r0, r1}), ps = zeb_test::public_strides({c.p0, p1});
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, format), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, (forward ? rs : ps).data()), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, (forward ? ps : rs).data()), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, c.count), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, forward ? rd : pd), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, forward ? pd : rd), 0);
    if (!forward) { ASSERT_EQ(dfti_set_value(h.d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(n * m)), 0); }
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  };
  Handle fwd, bwd;
  make(fwd, true);
  make(bwd, false);
  if (::testing::Test::HasFatalFailure()) return;
  const double bound = zeb_test::log2_bound(static_cast<size_t>(n * m), 6.0);

  std::vector<double> spectrum(size, kGuard);
  const std::vector<double> input = real;
  std::vector<double>& out = c.in_place ? real : spectrum;
  ASSERT_EQ(c.in_place ? dfti_compute_forward(fwd.d, real.data()) : dfti_compute_forward(fwd.d, real.data(), spectrum.data()),
            0);
  EXPECT_LE(error(out, fwd_want), bound) << "forward";
  for (const Want& w : zeros) ASSERT_EQ(out[w.at], 0.0) << "forward, zero slot " << w.at;
  for (int64_t j = 0; j < size && !c.in_place; ++j) {
    ASSERT_EQ(real[j], input[j]) << "forward changed its input at " << j;
    if (!packed_slot[j]) { ASSERT_EQ(spectrum[j], kGuard) << "forward wrote double " << j; }
  }

  check_backward(bwd, c.in_place, real, spectrum, {&fwd_want, &zeros}, real_want, bound);
}

TEST(RealPackedPlane, FormatsStridesAndPlacements) {
  const PlaneCase cases[] = {
      {"6x4 out", 6, 4, 1, 1, false, 1},
      {"5x3 out, two", 5, 3, 1, 1, false, 2},
      {"6x5 out, strided real rows", 6, 5, 2, 1, false, 1},
      {"7x4 out, strided packed rows", 7, 4, 1, 2, false, 1},
      {"8x6 out, both strided, two", 8, 6, 3, 2, false, 2},
      {"6x1 out (M = 1)", 6, 1, 1, 1, false, 1},
      {"5x1 out, strided (M = 1)", 5, 1, 2, 3, false, 1},
      {"1x6 out (N = 1)", 1, 6, 1, 1, false, 1},
      {"1x5 out, strided (N = 1)", 1, 5, 2, 2, false, 1},
      {"2x4 out (N = 2)", 2, 4, 1, 1, false, 1},
      {"20x18 out (a block of eight columns and one)", 20, 18, 1, 1, false, 1},
      {"23x9 out, strided packed rows", 23, 9, 1, 2, false, 1},
      {"13x6 out (a block of six columns)", 13, 6, 1, 1, false, 1},
      {"15x5 out (a block of seven columns)", 15, 5, 1, 1, false, 1},
      {"6x4 in, two", 6, 4, 1, 1, true, 2},
      {"7x5 in", 7, 5, 1, 1, true, 1},
      {"6x3 in, strided", 6, 3, 2, 2, true, 1},
      {"9x1 in (M = 1)", 9, 1, 1, 1, true, 1},
      {"1x7 in (N = 1)", 1, 7, 1, 1, true, 1},
      {"18x5 in (eight columns)", 18, 5, 1, 1, true, 1},
      {"12x7 in (a block of five columns)", 12, 7, 1, 1, true, 1},
  };
  for (int format : kFormats)
    for (const PlaneCase& c : cases) run_plane(c, format);
}

// Packed formats of more than two dimensions commit but do not compute:
// the compute answers 6 and leaves both arrays as they were.
TEST(RealPackedPlane, ThreeDimensionsAnswerNotImplemented) {
  for (bool in_place : {false, true}) {
    Handle h;
    zeb_test::construct(h, {6, 4, 3});
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, DFTI_PACKING_NYQUIST_SECOND), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
    std::vector<double> a(72), b(72, kGuard);
    for (size_t k = 0; k < a.size(); ++k) a[k] = static_cast<double>(k);
    const std::vector<double> a0 = a, b0 = b;
    EXPECT_EQ(in_place ? dfti_compute_forward(h.d, a.data()) : dfti_compute_forward(h.d, a.data(), b.data()), 6);
    EXPECT_EQ(in_place ? dfti_compute_backward(h.d, a.data()) : dfti_compute_backward(h.d, a.data(), b.data()), 6);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);
  }
}

// --- interleaved 1-D batches ----------------------------------------------

// Conjugate-even storage (complex values) beside the packed formats.
constexpr int kComplex = DFTI_COMPLEX_COMPLEX;

// count transforms of length n, element k of transform t at t + k s
// elements (s = count + 1: one element of every element row belongs to
// none); the elements are doubles, or complex values for kComplex, whose
// places follow the half-spectrum ones (the parts of X_k at 2k, 2k + 1).
void run_interleaved(int64_t n, int64_t count, int format, bool in_place) {
  SCOPED_TRACE(testing::Message() << "N=" << n << " count=" << count << " format " << format
                                  << (in_place ? " in place" : " out of place"));
  const bool complex = format == kComplex;
  Places p = places(complex ? DFTI_PACKING_HALF_SPECTRUM : format, n);
  if (complex) p.zeros.resize(n % 2 == 0 ? 2 : 1);
  // A single row's half spectrum of odd length ends at place N: place N + 1
  // is the next transform's (or past the array) and stays untouched.
  if (format == DFTI_PACKING_HALF_SPECTRUM && n % 2 == 1) {
    p.zeros = {1};
    p.width = n + 1;
  }
  const int64_t s = count + 1, size = (complex ? 2 : 1) * s * p.width + 2;
  auto at = [&](int64_t t, int64_t e) { return complex ? 2 * (t + (e / 2) * s) + e % 2 : t + e * s; };
  const std::vector<double> x = zeb_test::random_real(static_cast<size_t>(n * count), 3 + n);
  std::vector<double> real(size, kGuard), spectrum(size, kGuard);
  std::vector<Want> fwd_want, zeros, real_want;
  for (int64_t t = 0; t < count; ++t) {
    for (int64_t k = 0; k < n; ++k) {
      real[t + k * s] = x[t * n + k];
      real_want.push_back({t + k * s, x[t * n + k]});
    }
    const std::vector<cld> X = zeb_test::ref_dft_real(x.data() + t * n, static_cast<size_t>(n), -1);
    for (int64_t k = 0; k <= n / 2; ++k) {
      fwd_want.push_back({at(t, p.re[k]), X[k].real()});
      if (p.im[k] >= 0) fwd_want.push_back({at(t, p.im[k]), X[k].imag()});
    }
    for (int64_t e : p.zeros) zeros.push_back({at(t, e), 0});
  }
  auto make = [&](Handle& h, bool forward) {
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n), 0);
    const int64_t strides[2] = {0, s};
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, complex ? kComplex : DFTI_COMPLEX_AS_REAL), 0);
    if (!complex) { ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, format), 0); }
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, count), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{1}), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{1}), 0);
    if (!forward) { ASSERT_EQ(dfti_set_value(h.d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(n)), 0); }
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  };
  Handle fwd, bwd;
  make(fwd, true);
  make(bwd, false);
  if (::testing::Test::HasFatalFailure()) return;
  const double bound = zeb_test::log2_bound(static_cast<size_t>(n), 6.0);
  const std::vector<double> input = real;
  std::vector<double>& out = in_place ? real : spectrum;
  ASSERT_EQ(in_place ? dfti_compute_forward(fwd.d, real.data()) : dfti_compute_forward(fwd.d, real.data(), spectrum.data()),
            0);
  EXPECT_LE(error(out, fwd_want), bound) << "forward";
  for (const Want& w : zeros) ASSERT_EQ(out[w.at], 0.0) << "forward, zero slot " << w.at;
  std::vector<char> slot(size, 0);
  for (const auto* list : {&fwd_want, &zeros})
    for (const Want& w : *list) slot[w.at] = 1;
  for (int64_t j = 0; j < size; ++j) {
    if (!in_place) { ASSERT_EQ(real[j], input[j]) << "forward changed its input at " << j; }
    if (!slot[j]) { ASSERT_EQ(out[j], in_place ? input[j] : kGuard) << "forward wrote double " << j; }
  }
  check_backward(bwd, in_place, real, spectrum, {&fwd_want, &zeros}, real_want, bound);
}

// The batch workers of the running build (the build list runs class 0 to 5).
struct BatchWorkers {
  decltype(&zeb_dft_rmd_d_multi_sse2) packed;
  decltype(&zeb_dft_dz_batch_block_out_sse2) forward;
  decltype(&zeb_dft_zd_batch_block_out_sse2) backward;
};
#define ZEB_BATCH_ROW(b) {zeb_dft_rmd_d_multi_##b, zeb_dft_dz_batch_block_out_##b, zeb_dft_zd_batch_block_out_##b},
const BatchWorkers kBatch[] = {ZEB_FOR_EACH_BUILD(ZEB_BATCH_ROW)};

// A batch of no transforms (which a descriptor cannot hold, but a thread's
// share of a batch can be) reads and writes nothing, in every storage.
TEST(RealPackedInterleaved, NoTransforms) {
  for (int64_t n : {1, 5, 6, 8}) {
    for (bool in_place : {false, true}) {
      Handle h;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n), 0);
      ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
      ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, DFTI_PACKING_HALF_SPECTRUM), 0);
      ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
      std::vector<double> a(16, 1.5), b(16, kGuard);
      const BatchWorkers& w = kBatch[zeb_serv_cpu_type()];
      for (int32_t direction : {0, 1}) {
        zeb_dft_kernel k = direction == 0 ? h.d->plan.real_node_forward : h.d->plan.real_node_backward;
        EXPECT_EQ(w.packed(h.d, a.data(), b.data(), k, direction, 0, h.d->workspace), 0);
      }
      // The conjugate-even workers need only the length and strides of the node.
      EXPECT_EQ(w.forward(h.d, a.data(), b.data(), h.d->plan.real_node_forward, 0, h.d->workspace), 0);
      EXPECT_EQ(w.backward(h.d, a.data(), b.data(), h.d->plan.real_node_backward, 0, h.d->workspace), 0);
      EXPECT_EQ(a, std::vector<double>(16, 1.5));
      EXPECT_EQ(b, std::vector<double>(16, kGuard));
    }
  }
}

// Counts around the blocks of four and eight and the SSE switch to blocks
// of eight above 16384 transforms or 32 points.
TEST(RealPackedInterleaved, CountsAndBlocks) {
  const struct {
    int64_t n, count;
  } cases[] = {{6, 1}, {6, 13}, {6, 16384}, {6, 16385}, {5, 13}, {32, 9}, {33, 17}};
  for (int format : kFormats)
    for (bool in_place : {false, true})
      for (const auto& c : cases) run_interleaved(c.n, c.count, format, in_place);
}

// Conjugate-even storage out of place, around the blocks of four and
// eight; N = 1 keeps the per-transform loop.
TEST(RealPackedInterleaved, ConjugateEvenCounts) {
  for (int64_t n : {1, 5, 6, 8})
    for (int64_t count : {1, 7, 8, 9, 17}) run_interleaved(n, count, kComplex, false);
}

}  // namespace
