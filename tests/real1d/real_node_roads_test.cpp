// The short real transforms whose node kernels call a codelet themselves
// (lengths up to 16, and powers of two whose half length is one complex
// codelet), and the forward batches of 100 points, whose half length runs
// two transforms at once in the builds of four-double registers, against
// the plan object's own road, reached through the
// Nyquist-second packed format: the same bits, in and out of place, both
// directions, one transform and odd and even batches with gaps between the
// rows.
// The layouts' values against the reference are real_dfti_test's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"

namespace {

struct Descriptor {
  dfti_descriptor* d = nullptr;
  ~Descriptor() {
    if (d) dfti_free_descriptor(&d);
  }
};

// count transforms of n points; real rows `gap` doubles apart beyond n,
// spectral rows one value beyond theirs.  Complex storage (the node roads)
// or the Nyquist-second format (the plan object).
struct Layout {
  int64_t n, count;
  bool complex_storage, in_place;
  int64_t real_distance() const { return n + 3; }
  // complex values of a row of complex storage, doubles of a packed row
  int64_t spectral_distance() const { return complex_storage ? n / 2 + 2 : n + 3; }
  int64_t doubles() const { return count * (complex_storage ? 2 : 1) * spectral_distance() + 2 * count * real_distance(); }
};

void commit(Descriptor& h, const Layout& l, bool forward) {
  ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, l.n), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, l.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  if (l.complex_storage) {
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
  } else {
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, DFTI_PACKING_NYQUIST_SECOND), 0);
  }
  ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, l.count), 0);
  // In place the rows of both sides start at the same doubles.
  const int64_t spectral = l.spectral_distance();
  const int64_t real = l.in_place ? (l.complex_storage ? 2 * spectral : spectral) : l.real_distance();
  ASSERT_EQ(dfti_set_value(h.d, forward ? DFTI_INPUT_TRANSFORM_DISTANCE : DFTI_OUTPUT_TRANSFORM_DISTANCE, real), 0);
  ASSERT_EQ(dfti_set_value(h.d, forward ? DFTI_OUTPUT_TRANSFORM_DISTANCE : DFTI_INPUT_TRANSFORM_DISTANCE, spectral), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
}

// The spectrum of row t, bin k, as (re, im) positions in the spectral array.
void bin(const Layout& l, int64_t t, int64_t k, int64_t* re, int64_t* im) {
  const int64_t n = l.n;
  if (l.complex_storage) {
    *re = 2 * (t * l.spectral_distance() + k);
    *im = *re + 1;
    return;
  }
  const int64_t row = t * l.spectral_distance();
  if (k == 0 || 2 * k == n) {
    *re = row + (k == 0 ? 0 : 1);
    *im = -1;
  } else {
    *re = row + (n % 2 == 0 ? 2 * k : 2 * k - 1);
    *im = *re + 1;
  }
}

struct Result {
  std::vector<double> spectrum;  // per row R_0, I_0, ..., R_N/2, I_N/2 (zeros where a format has none)
  std::vector<double> signal;    // the backward transform of a fixed spectrum
};

Result run(const Layout& l) {
  Result r;
  const int64_t n = l.n, h = n / 2 + 1;
  const std::vector<double> x = zeb_test::random_real(n * l.count, 3 * n + 1);
  const std::vector<double> z = zeb_test::random_real(2 * h * l.count, 5 * n + 2);
  std::vector<double> in(l.doubles(), 0.5), out(l.doubles(), 0.5);
  {
    Descriptor f;
    commit(f, l, true);
    const int64_t rd = l.in_place ? (l.complex_storage ? 2 : 1) * l.spectral_distance() : l.real_distance();
    for (int64_t t = 0; t < l.count; ++t)
      for (int64_t j = 0; j < n; ++j) in[t * rd + j] = x[t * n + j];
    const int64_t s = l.in_place ? dfti_compute_forward(f.d, in.data()) : dfti_compute_forward(f.d, in.data(), out.data());
    EXPECT_EQ(s, 0);
    const std::vector<double>& y = l.in_place ? in : out;
    for (int64_t t = 0; t < l.count; ++t)
      for (int64_t k = 0; k < h; ++k) {
        int64_t re, im;
        bin(l, t, k, &re, &im);
        r.spectrum.push_back(y[re]);
        r.spectrum.push_back(im < 0 ? 0.0 : y[im]);
      }
  }
  {
    Descriptor b;
    commit(b, l, false);
    std::fill(in.begin(), in.end(), 0.5);
    std::fill(out.begin(), out.end(), 0.5);
    for (int64_t t = 0; t < l.count; ++t)
      for (int64_t k = 0; k < h; ++k) {
        int64_t re, im;
        bin(l, t, k, &re, &im);
        in[re] = z[2 * (t * h + k)];
        if (im >= 0) in[im] = z[2 * (t * h + k) + 1];
      }
    const int64_t s = l.in_place ? dfti_compute_backward(b.d, in.data()) : dfti_compute_backward(b.d, in.data(), out.data());
    EXPECT_EQ(s, 0);
    const std::vector<double>& y = l.in_place ? in : out;
    const int64_t rd = l.in_place ? (l.complex_storage ? 2 : 1) * l.spectral_distance() : l.real_distance();
    for (int64_t t = 0; t < l.count; ++t) r.signal.insert(r.signal.end(), y.begin() + t * rd, y.begin() + t * rd + n);
  }
  return r;
}

TEST(RealNodeRoads, CodeletRoadsGiveThePlanObjectsBits) {
  std::vector<int64_t> lengths;
  for (int64_t n = 1; n <= 16; ++n) lengths.push_back(n);
  for (int64_t n : {32, 64, 100, 128, 256}) lengths.push_back(n);
  for (int64_t n : lengths)
    for (int64_t count : {1, 3, 4})
      for (bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message() << "N=" << n << " count " << count << (in_place ? " in place" : ""));
        // Complex storage writes +0.0 as the imaginary parts of X_0 and
        // X_N/2, and must not read them backward, where they hold data: the
        // packed format has none.
        const Result road = run({n, count, true, in_place});
        const Result plan = run({n, count, false, in_place});
        ASSERT_EQ(road.spectrum.size(), plan.spectrum.size());
        EXPECT_EQ(std::memcmp(road.spectrum.data(), plan.spectrum.data(), road.spectrum.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(road.signal.data(), plan.signal.data(), road.signal.size() * sizeof(double)), 0);
      }
}

}  // namespace
