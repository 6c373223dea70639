// Layouts that commit and compute refuse, and those they must keep taking:
// two elements of an output (in place, of either side) on one address, a
// position below an array's start, and out of place an output that shares
// bytes with its input.  Each row gives the commit's status and each
// direction's; a direction that answers 0 is held to the long-double
// reference and touches nothing but its output, one that answers 3 leaves
// every array as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

constexpr int32_t C = DFTI_COMPLEX_DOMAIN, R = DFTI_REAL;
constexpr int32_t IN = DFTI_IN_PLACE_MODE, OUT = DFTI_NOT_INPLACE;
// Storage: complex interleaved or split; real with complex values (39) or
// the half-spectrum packed format (54).
constexpr int32_t CC = DFTI_COMPLEX_COMPLEX, SPLIT = DFTI_REAL_REAL_SPLIT, PACKED = DFTI_PACKING_HALF_SPECTRUM;

struct Row {
  const char* name;
  int32_t domain, placement, storage;
  int64_t n, count;
  int64_t in[2], out[2];  // offset, stride
  int64_t in_distance, out_distance;
  // Where each pointer passed starts in one buffer, in doubles: input then
  // output (split storage: in_re, in_im, out_re, out_im; in place the first
  // one or two).
  int64_t at[4];
  int64_t commit, forward, backward;
};

constexpr int64_t kFar = 4096;  // far enough apart for any row's arrays

const Row kRows[] = {
    // Outputs whose elements meet.
    {"complex 8 x 2, output distance 4", C, OUT, CC, 8, 2, {0, 1}, {0, 1}, 8, 4, {0, kFar}, 3, 0, 0},
    {"complex 8 x 3, output stride 2, distance 1", C, OUT, CC, 8, 3, {0, 1}, {0, 2}, 8, 1, {0, kFar}, 3, 0, 0},
    {"complex in place 16 x 2 at distance 8", C, IN, CC, 16, 2, {0, 1}, {0, 1}, 8, 8, {0}, 3, 0, 0},
    {"split in place 8 x 3, stride 2, distance 1", C, IN, SPLIT, 8, 3, {0, 2}, {0, 2}, 1, 1, {0, kFar}, 3, 0, 0},
    {"real 16 x 2, output distance 4", R, OUT, PACKED, 16, 2, {0, 1}, {0, 1}, 16, 4, {0, kFar}, 3, 0, 0},
    {"real in place 16 x 2, packed rows at distance 16", R, IN, PACKED, 16, 2, {0, 1}, {0, 1}, 16, 16, {0}, 3, 0, 0},
    {"complex in place, a batch with no distance", C, IN, CC, 8, 4, {0, 1}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, input distance 0", C, OUT, CC, 8, 4, {0, 1}, {0, 1}, 0, 8, {0, kFar}, 3, 0, 0},
    {"complex in place, the output distance unread", C, IN, CC, 8, 4, {0, 1}, {0, 1}, 8, 0, {0}, 0, 0, 0},
    {"complex, output distance 0", C, OUT, CC, 8, 4, {0, 1}, {0, 1}, 8, 0, {0, kFar}, 3, 0, 0},
    {"complex in place, stride 0", C, IN, CC, 8, 1, {0, 0}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, output stride 0", C, OUT, CC, 8, 1, {0, 1}, {0, 0}, 0, 0, {0, kFar}, 3, 0, 0},
    {"real, a batch with no distances", R, OUT, CC, 8, 3, {0, 1}, {0, 1}, 0, 0, {0, kFar}, 3, 0, 0},
    {"real in place, output distance 0", R, IN, CC, 8, 3, {0, 1}, {0, 1}, 10, 0, {0}, 3, 0, 0},
    {"real, input stride 0", R, OUT, CC, 8, 1, {0, 0}, {0, 1}, 0, 0, {0, kFar}, 3, 0, 0},
    // Positions below the array's start.
    {"complex in place, stride -1 at offset 0", C, IN, CC, 8, 1, {0, -1}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, output distance -8 at offset 0", C, OUT, CC, 8, 2, {0, 1}, {0, 1}, 8, -8, {0, kFar}, 3, 0, 0},
    {"real, output stride -1 at offset 0", R, OUT, CC, 8, 1, {0, 1}, {0, -1}, 0, 0, {0, kFar}, 3, 0, 0},
    // Each direction of a real layout on its own: the sides swap kinds.
    {"real forward batch, 16 x 2 at distances 16 and 9", R, OUT, CC, 16, 2, {0, 1}, {0, 1}, 16, 9, {0, kFar}, 0, 0, 3},
    {"real backward batch, 16 x 2 at distances 9 and 16 (forward: input windows overlap)", R, OUT, CC, 16, 2, {0, 1},
     {0, 1}, 9, 16, {0, kFar}, 0, 0, 0},
    {"real in place, padded rows of 18 doubles (9 complex values)", R, IN, CC, 16, 2, {0, 1}, {0, 1}, 18, 9, {0}, 0, 0,
     3},
    {"real in place, packed rows of 18 doubles", R, IN, PACKED, 16, 2, {0, 1}, {0, 1}, 18, 18, {0}, 0, 0, 0},
    {"real, output stride -1 at offset 15 (18 packed doubles need 17)", R, OUT, PACKED, 16, 1, {0, 1}, {15, -1}, 0, 0,
     {0, kFar}, 0, 3, 0},
    // Out of place, outputs that share bytes with the input.
    {"complex, output one element past the input", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {0, 2}, 0, 3, 3},
    {"complex, output ending on the input's first value", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {15, 0}, 0, 3, 3},
    {"real, output one double past the input", R, OUT, CC, 16, 1, {0, 1}, {0, 1}, 0, 0, {0, 1}, 0, 3, 3},
    {"split, output imaginary parts over the input real parts", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, 2 * kFar, kFar, 4}, 0, 3, 3},
    {"split, output real parts over the input imaginary parts", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, kFar + 7, 2 * kFar}, 0, 3, 3},
    // Layouts that stay legal.
    {"complex, batch at distance 8", C, OUT, CC, 8, 3, {0, 1}, {0, 1}, 8, 8, {0, kFar}, 0, 0, 0},
    {"complex, interleaved batch: stride 3, distance 1", C, OUT, CC, 8, 3, {0, 3}, {0, 3}, 1, 1, {0, kFar}, 0, 0, 0},
    {"complex in place, columns of a 4 x 4 array", C, IN, CC, 4, 4, {0, 4}, {0, 4}, 1, 1, {0}, 0, 0, 0},
    {"complex, input stride -1, distance -8 from offset 15", C, OUT, CC, 8, 2, {15, -1}, {0, 2}, -8, 16, {0, kFar}, 0,
     0, 0},
    {"complex, overlapping input windows at distance 4", C, OUT, CC, 8, 3, {0, 1}, {0, 1}, 4, 8, {0, kFar}, 0, 0, 0},
    {"complex, one array for both sides laid out alike", C, OUT, CC, 8, 2, {1, 1}, {1, 1}, 9, 9, {0, 0}, 0, 0, 0},
    {"complex, output right after the input", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {0, 16}, 0, 0, 0},
    {"complex in place, stride -1 at offset 7", C, IN, CC, 8, 1, {7, -1}, {0, 1}, 0, 0, {0}, 0, 0, 0},
    {"split, four arrays apart", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8, {0, kFar, 2 * kFar, 3 * kFar}, 0, 0, 0},
    {"split, one pair of arrays for both sides", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8, {0, kFar, 0, kFar}, 0, 0,
     0},
    {"real, one transform, unit strides", R, OUT, CC, 16, 1, {0, 1}, {0, 1}, 0, 0, {0, kFar}, 0, 0, 0},
};

// One side of a call: element i of transform t at offset + i * stride + t *
// distance, elements of `unit` doubles (2: complex values), in one array or
// (split) in two at once.
struct Side {
  int64_t offset, stride, distance, count, elements, unit;
  bool split;
  // The rows' doubles in order: re, im of complex values, or real values.
  int64_t row_doubles() const { return elements * (split ? 2 : unit); }
  // Buffer index of double q of row t, from the side's array starts.
  int64_t index(const int64_t* starts, int64_t t, int64_t q) const {
    const int64_t element = unit == 2 || split ? q / 2 : q, part = unit == 2 || split ? q % 2 : 0;
    const int64_t at = offset + t * distance + element * stride;
    if (split) return starts[part] + at;
    return starts[0] + at * unit + part;
  }
};

struct Call {
  Side in, out;
  int64_t in_starts[2], out_starts[2];
};

Call call_of(const Row& r, bool forward) {
  const bool split = r.storage == SPLIT && r.domain == C;
  const int64_t h = r.n / 2 + 1;
  Side in{r.in[0], r.in[1], r.in_distance, r.count, r.n, split ? 1 : 2, split};
  Side out{r.out[0], r.out[1], r.out_distance, r.count, r.n, split ? 1 : 2, split};
  if (r.placement == IN) out = {in.offset, in.stride, in.distance, r.count, r.n, in.unit, split};
  if (r.domain == R) {
    const Side real_in{r.in[0], r.in[1], r.in_distance, r.count, r.n, 1, false};
    const Side real_out{r.out[0], r.out[1], r.out_distance, r.count, r.n, 1, false};
    // Complex values, or the same doubles packed (R_0, 0, R_1, I_1, ...).
    const int64_t elements = r.storage == CC ? h : 2 * h, unit = r.storage == CC ? 2 : 1;
    Side spectrum_in{r.in[0], r.in[1], r.in_distance, r.count, elements, unit, false};
    const Side spectrum_out{r.out[0], r.out[1], r.out_distance, r.count, elements, unit, false};
    in = forward ? real_in : spectrum_in;
    out = forward ? spectrum_out : real_out;
    // A packed row in place holds its spectrum where the real values were.
    if (r.placement == IN && r.storage == PACKED) {
      if (forward) out = spectrum_in;
      else out = {r.in[0], r.in[1], r.in_distance, r.count, r.n, 1, false};
    }
  }
  Call c{in, out, {r.at[0], r.at[1]}, {r.at[0], r.at[1]}};
  if (r.placement == OUT) {
    const int parts = split ? 2 : 1;
    for (int i = 0; i < parts; ++i) c.out_starts[i] = r.at[parts + i];
  }
  return c;
}

// The reference of one transform from its input row's doubles.
std::vector<long double> reference(const Row& r, bool forward, const std::vector<double>& x) {
  const size_t n = (size_t)r.n, h = n / 2 + 1;
  std::vector<long double> y;
  if (r.domain == C) {
    std::vector<cd> v(n);
    for (size_t k = 0; k < n; ++k) v[k] = cd(x[2 * k], x[2 * k + 1]);
    for (const cld& z : zeb_test::ref_dft(v, forward ? -1 : 1)) {
      y.push_back(z.real());
      y.push_back(z.imag());
    }
  } else if (forward) {
    const std::vector<cld> z = zeb_test::ref_dft_real(x.data(), n, -1);
    for (size_t k = 0; k < h; ++k) {
      y.push_back(z[k].real());
      y.push_back(z[k].imag());
    }
  } else {
    // The spectrum the half stands for; the imaginary parts of X_0 and
    // X_N/2 are not read.
    std::vector<cd> v(n);
    for (size_t k = 0; k < h; ++k) v[k] = cd(x[2 * k], k == 0 || 2 * k == n ? 0.0 : x[2 * k + 1]);
    for (size_t k = h; k < n; ++k) v[k] = std::conj(v[n - k]);
    for (const cld& z : zeb_test::ref_dft(v, 1)) y.push_back(z.real());
  }
  return y;
}

double rms_error(const std::vector<double>& got, const std::vector<long double>& want) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    num += (got[i] - want[i]) * (got[i] - want[i]);
    den += want[i] * want[i];
  }
  return den == 0 ? (num == 0 ? 0.0 : 1.0) : (double)std::sqrt(num / den);
}

int64_t configure(dfti_descriptor* d, const Row& r) {
  int64_t s = 0;
  if (r.domain == C) s = dfti_set_value(d, DFTI_COMPLEX_LAYOUT, r.storage);
  else if (r.storage == CC) s = dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, int32_t{DFTI_COMPLEX_COMPLEX});
  if (s == 0) s = dfti_set_value(d, DFTI_PLACEMENT, r.placement);
  if (s == 0) s = dfti_set_value(d, DFTI_TRANSFORM_COUNT, r.count);
  if (s == 0) s = dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, r.in);
  if (s == 0) s = dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, r.out);
  if (s == 0) s = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, r.in_distance);
  if (s == 0) s = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, r.out_distance);
  return s;
}

int64_t compute(dfti_descriptor* d, const Row& r, bool forward, double* b) {
  double* p[4];
  for (int i = 0; i < 4; ++i) p[i] = b + r.at[i];
  auto go = [&](auto f) {
    const bool split = r.storage == SPLIT && r.domain == C;
    if (r.placement == IN) return split ? f(d, p[0], p[1]) : f(d, p[0]);
    return split ? f(d, p[0], p[1], p[2], p[3]) : f(d, p[0], p[1]);
  };
  if (forward) return go([](auto... a) { return dfti_compute_forward(a...); });
  return go([](auto... a) { return dfti_compute_backward(a...); });
}

// One direction of a committed row on fresh data: its status, and what the
// status promises.
void check_direction(dfti_descriptor* d, const Row& r, bool forward, int64_t expected) {
  SCOPED_TRACE(forward ? "forward" : "backward");
  const Call c = call_of(r, forward);
  const double kUntouched = 0.375;
  std::vector<double> buffer(5 * kFar, kUntouched);
  double* b = buffer.data() + kFar;  // room below for a layout that reaches there
  std::vector<double> data = zeb_test::random_real((size_t)(c.in.count * c.in.row_doubles()), 7);
  std::vector<std::vector<double>> rows((size_t)c.in.count);
  for (int64_t t = 0; t < c.in.count; ++t)
    for (int64_t q = 0; q < c.in.row_doubles(); ++q) b[c.in.index(c.in_starts, t, q)] = data[t * c.in.row_doubles() + q];
  // What each transform reads, after later rows may have written over it.
  for (int64_t t = 0; t < c.in.count; ++t)
    for (int64_t q = 0; q < c.in.row_doubles(); ++q) rows[t].push_back(b[c.in.index(c.in_starts, t, q)]);
  const std::vector<double> before = buffer;
  ASSERT_EQ(compute(d, r, forward, b), expected);
  if (expected != 0) {
    EXPECT_EQ(std::memcmp(buffer.data(), before.data(), buffer.size() * sizeof(double)), 0) << "a refused call wrote";
    return;
  }
  std::vector<bool> may_change(buffer.size(), false);
  for (int64_t t = 0; t < c.out.count; ++t) {
    std::vector<double> got;
    for (int64_t q = 0; q < c.out.row_doubles(); ++q) {
      const int64_t i = c.out.index(c.out_starts, t, q);
      got.push_back(b[i]);
      may_change[(size_t)(i + kFar)] = true;
    }
    const std::vector<long double> want = reference(r, forward, rows[t]);
    got.resize(want.size());  // a packed row taken back holds N values
    const double bound = zeb_test::log2_bound((size_t)r.n, 5.0);
    EXPECT_LE(rms_error(got, want), bound) << "transform " << t;
  }
  if (r.placement == IN)
    for (int64_t t = 0; t < c.in.count; ++t)
      for (int64_t q = 0; q < c.in.row_doubles(); ++q) may_change[(size_t)(c.in.index(c.in_starts, t, q) + kFar)] = true;
  for (size_t i = 0; i < buffer.size(); ++i) {
    if (may_change[i]) continue;
    ASSERT_EQ(std::memcmp(&buffer[i], &before[i], sizeof(double)), 0) << "wrote double " << i;
  }
}

TEST(Layouts, CommitAndComputeRefuseOverlapsAndPositionsBelowTheArray) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, r.domain, r.n), 0);
    ASSERT_EQ(configure(d, r), 0);
    EXPECT_EQ(dfti_commit_descriptor(d), r.commit);
    if (r.commit == 0) {
      check_direction(d, r, true, r.forward);
      check_direction(d, r, false, r.backward);
    }
    dfti_free_descriptor(&d);
  }
}

// The output side of every small batch layout, with steps scaled far beyond
// the lengths too, against a search over all pairs of (element, transform).
TEST(Layouts, CommitRefusesExactlyTheOutputsWhosePairsMeet) {
  const int64_t kScales[] = {1, int64_t{1} << 40};
  for (int64_t scale : kScales)
    for (int64_t n = 1; n <= 6; ++n)
      for (int64_t count = 1; count <= 4; ++count)
        for (int64_t stride = -7; stride <= 7; ++stride)
          for (int64_t distance = -7; distance <= 7; ++distance) {
            const int64_t s = stride * scale, dist = distance * scale;
            bool meet = false;
            for (int64_t a = 0; a < n * count && !meet; ++a)
              for (int64_t b = a + 1; b < n * count && !meet; ++b)
                meet = (a % n) * s + (a / n) * dist == (b % n) * s + (b / n) * dist;
            // The offset keeps every position at or above the start.
            const int64_t offset = (n - 1) * std::abs(s) + (count - 1) * std::abs(dist);
            const int64_t in[2] = {0, 1}, out[2] = {offset, s};
            dfti_descriptor* d = nullptr;
            ASSERT_EQ(dfti_create_descriptor_1d_double(&d, C, n), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, OUT), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, dist), 0);
            EXPECT_EQ(dfti_commit_descriptor(d), meet ? 3 : 0)
                << n << " x " << count << ", output stride " << s << ", distance " << dist;
            dfti_free_descriptor(&d);
          }
}

}  // namespace
