// Every length 1 to 1100 and a set of long ones through the public interface:
// forward and backward, in and out of place, interleaved and split storage,
// unit scales, 1/N and 1/sqrt(N), against the long-double reference, with
// nothing written outside the caller's arrays.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

enum class Scale { kUnit, kInverse, kSqrt };

// An offset makes the single-transform candidate step aside, so the same
// lengths also run through the plan step's kernels.
struct Config {
  bool in_place;
  bool split;
  Scale scale;
  int64_t offset = 0;
};

const Config kConfigs[] = {
    {true, false, Scale::kUnit},     {false, false, Scale::kUnit},     {true, true, Scale::kUnit},
    {false, true, Scale::kUnit},     {false, false, Scale::kInverse},  {true, true, Scale::kInverse},
    {true, false, Scale::kSqrt},     {false, true, Scale::kSqrt},      {true, false, Scale::kUnit, 3},
    {false, false, Scale::kSqrt, 2}, {false, false, Scale::kInverse, 1},
};

// Forward then backward through one descriptor; the result of each direction
// is compared with the reference times the direction's scale.
void check(int64_t n, const Config& c, const std::vector<cd>& x, const std::vector<cld>& fwd,
           const std::vector<cld>& bwd) {
  SCOPED_TRACE(testing::Message() << "N=" << n << (c.in_place ? " in place" : " out of place")
                                  << (c.split ? " split" : " interleaved") << " scale " << static_cast<int>(c.scale) << " offset " << c.offset);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  const double dn = static_cast<double>(n);
  double fs = 1.0, bs = 1.0;
  if (c.scale == Scale::kInverse) fs = 1.0 / dn;
  if (c.scale == Scale::kSqrt) fs = bs = 1.0 / std::sqrt(dn);
  ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, fs), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, bs), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  if (c.split) {
    ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  }
  const int64_t strides[2] = {c.offset, 1};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const size_t un = static_cast<size_t>(n), off = static_cast<size_t>(c.offset);
  Guarded a(2 * (un + off)), b(2 * (un + off));
  // Interleaved: a holds the data; split: a's halves are the real and imaginary
  // arrays.  The pointers below are the caller's arrays moved by the offset.
  const size_t unit = c.split ? 1 : 2, half = un + off;
  double* a0 = a.data();
  double* b0 = b.data();
  double* are = a0 + off * unit;
  double* aim = c.split ? a0 + half + off : nullptr;
  double* bre = b0 + off * unit;
  double* bim = c.split ? b0 + half + off : nullptr;
  double* a0im = c.split ? a0 + half : nullptr;
  double* b0im = c.split ? b0 + half : nullptr;
  auto load = [&] {
    for (size_t k = 0; k < un; ++k) {
      if (c.split) {
        are[k] = x[k].real();
        aim[k] = x[k].imag();
      } else {
        are[2 * k] = x[k].real();
        are[2 * k + 1] = x[k].imag();
      }
    }
  };
  load();
  auto value = [&](const double* re, const double* im) {
    return [=](size_t k) { return im ? cd(re[k], im[k]) : cd(re[2 * k], re[2 * k + 1]); };
  };
  // forward: a -> (a or b); backward: that -> (same or a).
  double* fre = c.in_place ? are : bre;
  double* fim = c.in_place ? aim : bim;
  int64_t st;
  if (c.split)
    st = c.in_place ? dfti_compute_forward(d, a0, a0im) : dfti_compute_forward(d, a0, a0im, b0, b0im);
  else
    st = c.in_place ? dfti_compute_forward(d, a0) : dfti_compute_forward(d, a0, b0);
  ASSERT_EQ(st, 0);
  EXPECT_LE(rel_rms(fwd, fs, value(fre, fim)), bound(un));
  if (!c.in_place) {
    EXPECT_EQ(rel_rms(std::vector<cld>(x.begin(), x.end()), 1, value(are, aim)), 0.0) << "input changed";
  }
  // The backward transform starts from the original data again.
  load();
  if (c.split)
    st = c.in_place ? dfti_compute_backward(d, a0, a0im) : dfti_compute_backward(d, a0, a0im, b0, b0im);
  else
    st = c.in_place ? dfti_compute_backward(d, a0) : dfti_compute_backward(d, a0, b0);
  ASSERT_EQ(st, 0);
  EXPECT_LE(rel_rms(bwd, bs, value(fre, fim)), bound(un));
  EXPECT_TRUE(a.guards_intact());
  EXPECT_TRUE(b.guards_intact());
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

void sweep(int64_t n, const Config* first, const Config* last) {
  const auto x = zeb_test::random_complex(static_cast<size_t>(n), static_cast<uint64_t>(n));
  const auto fwd = zeb_test::ref_dft(x, -1);
  // The backward sum at k is the forward sum at -k.
  std::vector<cld> bwd(fwd.size());
  for (size_t k = 0; k < fwd.size(); ++k) bwd[k] = fwd[(fwd.size() - k) % fwd.size()];
  for (const Config* c = first; c != last; ++c) check(n, *c, x, fwd, bwd);
}

// Long lengths: a few tones of random amplitude plus one impulse, whose
// spectrum costs O(N): tone f gives N a at bin f, the impulse b at p gives
// b exp(-+2 pi i (p k mod N) / N).  Tones and phases come from one double
// table; its rounding (about 2^-53) stays far below the bound.
void sweep_tones(int64_t n, const Config* first, const Config* last) {
  const size_t un = static_cast<size_t>(n);
  const auto amp = zeb_test::random_complex(7, static_cast<uint64_t>(n));
  const size_t bins[6] = {1, un / 3, un / 2 + 7, un - 1, 17 % un, (un * 5) / 7};
  const size_t p = ((un * 2) / 5 + 3) % un;
  std::vector<cd> w(un), x(un, cd(0, 0));
  for (size_t j = 0; j < un; ++j) w[j] = std::polar(1.0, 6.283185307179586 * static_cast<double>(j) / n);
  for (size_t k = 0; k < un; ++k)
    for (int m = 0; m < 6; ++m) x[k] += amp[m] * w[(bins[m] * k) % un];
  x[p] += amp[6];
  std::vector<cld> fwd(un), bwd(un);
  for (size_t k = 0; k < un; ++k) {
    const cld phase(w[(p * k) % un]);
    fwd[k] = cld(amp[6]) * std::conj(phase);
    bwd[k] = cld(amp[6]) * phase;
  }
  for (int m = 0; m < 6; ++m) {
    fwd[bins[m] % un] += cld(amp[m]) * static_cast<long double>(n);
    bwd[(un - bins[m] % un) % un] += cld(amp[m]) * static_cast<long double>(n);
  }
  for (const Config* c = first; c != last; ++c) check(n, *c, x, fwd, bwd);
}

}  // namespace

TEST(ComplexLengths, EveryLengthUpTo1100) {
  for (int64_t n = 1; n <= 1100; ++n) {
    sweep(n, std::begin(kConfigs), std::end(kConfigs));
    if (HasFailure()) break;
  }
}

const Config kLongConfigs[] = {{true, false, Scale::kUnit},
                               {false, false, Scale::kInverse},
                               {true, true, Scale::kSqrt},
                               {false, true, Scale::kUnit},
                               {false, false, Scale::kSqrt, 5}};

TEST(ComplexLengths, LongLengths) {
  for (int64_t n : {4096, 4099, 10007, 65536, 100000}) sweep_tones(n, std::begin(kLongConfigs), std::end(kLongConfigs));
}

// The two longest lengths cost seconds each: one class, fewer layouts.
TEST(ComplexLengths, HugeLengths) {
  sweep_tones(1 << 20, kLongConfigs + 1, kLongConfigs + 4);
  sweep_tones(1 << 22, kLongConfigs, kLongConfigs + 1);
}
