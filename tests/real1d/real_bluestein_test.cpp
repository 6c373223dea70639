// The real Bluestein candidate, tried by itself (in the real list it follows
// the generic candidate, which takes every length it can plan): padded
// length and chirp, every conjugate-even layout in and out of place against
// the long-double reference, the large primes by the self-check, the
// refusals, and a release while another candidate is recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include <vector>

#include "dft/complex1d/candidates.h"
#include "dft/real1d/bluestein_real.h"
#include "dfti/dfti.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"
#include "tests/support/self_check.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

#define BLUESTEIN_ROW(b) &zeb_dft_d1d_bluestein_candidate_##b,
const zeb_dft_commit_candidate* candidate() {
  static const zeb_dft_commit_candidate* const all[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(BLUESTEIN_ROW)};
  return all[zeb_serv_cpu_type()];
}

constexpr double kGuard = -777.25;

struct Layout {
  const char* name;
  int storage, format;
};
const Layout kLayouts[] = {{"complex", 39, 57}, {"half", 40, 54}, {"pairs", 40, 55}, {"nyquist", 40, 56}};

// Doubles the layout holds, and where X_k's parts live (-1: not stored).
int64_t layout_doubles(const Layout& l, int64_t n) { return l.format == 55 || l.format == 56 ? n : 2 * (n / 2 + 1); }
std::pair<int64_t, int64_t> slot(const Layout& l, int64_t n, int64_t k) {
  if (l.storage == 39 || l.format == 54) return {2 * k, 2 * k + 1};
  if (k == 0) return {0, -1};
  if (2 * k == n) return {l.format == 55 ? n - 1 : 1, -1};
  const int64_t re = (l.format == 55 || n % 2 == 1) ? 2 * k - 1 : 2 * k;
  return {re, re + 1};
}
void pack(const Layout& l, int64_t n, const cd* half, double* out) {
  for (int64_t k = 0; k <= n / 2; ++k) {
    const auto s = slot(l, n, k);
    out[s.first] = half[k].real();
    if (s.second >= 0) out[s.second] = half[k].imag();
  }
}
std::vector<cd> unpack(const Layout& l, int64_t n, const double* in) {
  std::vector<cd> half(n / 2 + 1);
  for (int64_t k = 0; k <= n / 2; ++k) {
    const auto s = slot(l, n, k);
    half[k] = {in[s.first], s.second >= 0 ? in[s.second] : 0.0};
  }
  return half;
}

struct Handle {
  dfti_descriptor* d = nullptr;
  ~Handle() {
    if (d) dfti_free_descriptor(&d);
  }
};

const zeb_dft_commit_candidate* g_only[2];

// A descriptor for the layout that only the Bluestein candidate may commit,
// with any further settings of `more`.
int64_t make(Handle& h, const Layout& l, int64_t n, bool in_place, int64_t (*more)(dfti_descriptor*) = nullptr) {
  int64_t s = dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n);
  if (s == 0) s = dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, l.storage);
  if (s == 0 && l.storage == 40) s = dfti_set_value(h.d, DFTI_PACKING_FORMAT, l.format);
  if (s == 0) s = dfti_set_value(h.d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE);
  if (s == 0 && more) s = more(h.d);
  if (s != 0) return s;
  g_only[0] = candidate();
  h.d->candidate_list = g_only;
  return dfti_commit_descriptor(h.d);
}

// One forward call on the layout: N reals in, the half spectrum out.
int64_t forward(dfti_descriptor* d, const Layout& l, bool in_place, const double* x, cd* half, int64_t n) {
  std::vector<double> buf(layout_doubles(l, n) + 2, kGuard), in(x, x + n);
  int64_t st;
  if (in_place) {
    std::copy(x, x + n, buf.begin());
    st = dfti_compute_forward(d, buf.data());
  } else {
    st = dfti_compute_forward(d, in.data(), buf.data());
    for (int64_t i = 0; i < n; ++i)
      if (in[i] != x[i]) return -1;  // the input changed
  }
  // Past the layout nothing may be written.
  if (buf[layout_doubles(l, n)] != kGuard || buf[layout_doubles(l, n) + 1] != kGuard) return -2;
  const auto got = unpack(l, n, buf.data());
  std::copy(got.begin(), got.end(), half);
  return st;
}

int64_t backward(dfti_descriptor* d, const Layout& l, bool in_place, const cd* half, double* x, int64_t n) {
  std::vector<double> buf(layout_doubles(l, n) + 2, kGuard);
  pack(l, n, half, buf.data());
  int64_t st;
  if (in_place) {
    st = dfti_compute_backward(d, buf.data());
    std::copy(buf.begin(), buf.begin() + n, x);
  } else {
    std::vector<double> out(n + 2, kGuard);
    st = dfti_compute_backward(d, buf.data(), out.data());
    if (out[n] != kGuard) return -2;
    std::copy(out.begin(), out.begin() + n, x);
  }
  return st;
}

const zeb_dft_bluestein_state& state(const Handle& h) {
  return *static_cast<const zeb_dft_bluestein_state*>(h.d->candidate_state);
}

TEST(RealBluestein, PaddedLengthIsTheSmallestPowerOfTwoAboveTwoN) {
  const int64_t cases[][2] = {{6, 16}, {5, 16}, {3, 8}, {12, 32}, {17, 64}};
  for (const auto& c : cases) {
    Handle h;
    ASSERT_EQ(make(h, kLayouts[0], c[0], false), 0) << c[0];
    EXPECT_EQ(h.d->committed_candidate, candidate());
    EXPECT_EQ(state(h).padded_length, c[1]) << c[0];
  }
}

TEST(RealBluestein, ChirpAndFilterOfLengthSix) {
  Handle h;
  ASSERT_EQ(make(h, kLayouts[0], 6, false), 0);
  const cd* chirp = reinterpret_cast<const cd*>(state(h).chirp);
  const cd* filter = reinterpret_cast<const cd*>(state(h).filter);
  // h[k] = exp(+i pi k^2 / 6) = unit_root(k^2, 12, +1), mirrored, zero between;
  // the chirp is its conjugate, the filter its forward DFT over 16.
  std::vector<cd> seq(16, 0.0);
  for (int k = 0; k < 6; ++k) seq[k] = seq[(16 - k) % 16] = cd(zeb_test::unit_root(k * k, 12, +1));
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(chirp[k].real(), seq[k].real(), 0x1p-52) << k;
    EXPECT_NEAR(chirp[k].imag(), -seq[k].imag(), 0x1p-52) << k;
  }
  const auto ref = zeb_test::ref_dft(seq, -1);
  for (int k = 0; k < 16; ++k) EXPECT_LT(std::abs(cld(filter[k]) - ref[k] / 16.0L), 1e-15L) << k;
}

void self_check_layouts(int64_t n, const std::vector<std::pair<Layout, bool>>& roads) {
  const zeb_test::Problem fwd{static_cast<size_t>(n), -1, 1.0, zeb_test::log2_bound(n, 8)};
  const zeb_test::Problem bwd{static_cast<size_t>(n), +1, 1.0, zeb_test::log2_bound(n, 8)};
  for (const auto& road : roads) {
    const Layout& l = road.first;
    const bool in_place = road.second;
    SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name << (in_place ? " in" : " out"));
    Handle h;
    ASSERT_EQ(make(h, l, n, in_place), 0);
    const auto f = zeb_test::self_check_real_forward(
        fwd, [&](double* in, cd* out) { return forward(h.d, l, in_place, in, out, n); });
    EXPECT_TRUE(f.ok()) << f;
    const auto b = zeb_test::self_check_real_backward(
        bwd, [&](cd* in, double* out) { return backward(h.d, l, in_place, in, out, n); });
    EXPECT_TRUE(b.ok()) << b;
  }
}

const std::vector<std::pair<Layout, bool>> kEveryRoad = {
    {kLayouts[0], false}, {kLayouts[0], true}, {kLayouts[1], false}, {kLayouts[1], true},
    {kLayouts[2], false}, {kLayouts[2], true}, {kLayouts[3], false}, {kLayouts[3], true}};

// Every layout, out of and in place, forward and backward against the
// reference, and backward(forward(x)) = N x.  The runs of all classes but
// one check N = 10007 by the self-check in place of the reference.
TEST(RealBluestein, EveryLayoutMatchesTheReference) {
  for (int64_t n : {6, 15, 10007}) {
    const bool by_reference = n < 1000 || zeb_test::reference_class();
    if (!by_reference) self_check_layouts(n, kEveryRoad);
    const double bound = zeb_test::log2_bound(n, 8);
    const auto x = zeb_test::random_real(n, 7);
    const auto ref = by_reference ? zeb_test::ref_dft_real(x.data(), n, -1) : std::vector<cld>(n);
    // A conjugate-even input for the backward transform, and its reference.
    const auto z = zeb_test::random_complex(n / 2 + 1, 9);
    std::vector<cd> full(n);
    for (int64_t k = 0; k < n; ++k) full[k] = 2 * k <= n ? z[k] : std::conj(z[n - k]);
    full[0].imag(0);
    if (n % 2 == 0) full[n / 2].imag(0);
    const auto ref_b = by_reference ? zeb_test::ref_dft(full, +1) : std::vector<cld>();
    for (const Layout& l : kLayouts) {
      for (bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name << (in_place ? " in" : " out"));
        Handle h;
        ASSERT_EQ(make(h, l, n, in_place), 0);
        ASSERT_EQ(h.d->committed_candidate, candidate());
        std::vector<cd> half(n / 2 + 1);
        ASSERT_EQ(forward(h.d, l, in_place, x.data(), half.data(), n), 0);
        std::vector<cld> want(ref.begin(), ref.begin() + n / 2 + 1);
        if (l.storage == 40 && l.format != 54) {  // packings without X_0's and X_N/2's zero parts
          half[0].imag(0), want[0].imag(0);
          if (n % 2 == 0) half[n / 2].imag(0), want[n / 2].imag(0);
        }
        if (by_reference) {
          EXPECT_LE(zeb_test::rel_rms_error(half.data(), want), bound);
        }
        std::vector<double> y(n);
        ASSERT_EQ(backward(h.d, l, in_place, z.data(), y.data(), n), 0);
        std::vector<cd> yc(y.begin(), y.end());
        if (by_reference) {
          EXPECT_LE(zeb_test::rel_rms_error(yc.data(), ref_b), bound);
        }
        ASSERT_EQ(backward(h.d, l, in_place, half.data(), y.data(), n), 0);
        double worst = 0;
        for (int64_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(y[i] / n - x[i]));
        EXPECT_LE(worst, bound * 4);
      }
    }
  }
}

// The layouts are index maps that N = 10007 above covers; here the accuracy
// at a large prime, on one road per placement (every road under `long`).
TEST(RealBluestein, PrimeOf65537PassesTheSelfCheck) {
  self_check_layouts(65537, {{kLayouts[0], false}, {kLayouts[3], true}});
}
TEST(RealBluesteinLong, LargePrimesPassTheSelfCheckInEveryLayout) {
  self_check_layouts(65537, kEveryRoad);
  self_check_layouts(1048573, kEveryRoad);
}

TEST(RealBluestein, RefusesWhatItDoesNotServe) {
  struct Case {
    const char* what;
    int64_t n;
    void (*set)(dfti_descriptor*);
  };
  const Case cases[] = {
      {"power of two", 8, [](dfti_descriptor*) {}},
      {"scale", 6, [](dfti_descriptor* d) { dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 0.5); }},
      {"two transforms", 6, [](dfti_descriptor* d) { dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}); }},
      {"user threads", 6, [](dfti_descriptor* d) { dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{2}); }},
      {"stride", 6,
       [](dfti_descriptor* d) {
         const int64_t s[2] = {0, 2};
         dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, s);
       }},
      {"offset", 6,
       [](dfti_descriptor* d) {
         const int64_t s[2] = {1, 1};
         dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, s);
       }},
      {"packing 57", 6,
       [](dfti_descriptor* d) {
         dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, int64_t{40});
         dfti_set_value(d, DFTI_PACKING_FORMAT, int64_t{57});
       }},
  };
  for (const Case& c : cases) {
    Handle h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, c.n), 0);
    c.set(h.d);
    g_only[0] = candidate();
    h.d->candidate_list = g_only;
    EXPECT_EQ(dfti_commit_descriptor(h.d), 3) << c.what;  // the loop's answer when every candidate refuses
    EXPECT_EQ(h.d->candidate_state, nullptr) << c.what;
  }
}

// In place a packed spectrum lies where the real values were: an output
// offset and an output stride of 0 set are not read, and the layout commits
// and computes, both ways, the bits of the descriptor without them.
TEST(RealBluestein, PackedInPlaceIgnoresTheOutputValues) {
  const int64_t n = 17;
  const double bound = zeb_test::log2_bound(n, 8);
  const auto x = zeb_test::random_real(n, 7);
  const auto ref = zeb_test::ref_dft_real(x.data(), n, -1);
  const auto z = zeb_test::random_complex(n / 2 + 1, 9);
  std::vector<cd> full(n);
  for (int64_t k = 0; k < n; ++k) full[k] = 2 * k <= n ? z[k] : std::conj(z[n - k]);
  full[0].imag(0);
  const auto ref_b = zeb_test::ref_dft(full, +1);
  for (const Layout& l : kLayouts) {
    if (l.storage != 40) continue;
    SCOPED_TRACE(l.name);
    Handle plain, ignored;
    ASSERT_EQ(make(plain, l, n, true), 0);
    ASSERT_EQ(make(ignored, l, n, true, [](dfti_descriptor* d) {
      const int64_t s[2] = {9, 0};
      return dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, s);
    }), 0);
    ASSERT_EQ(ignored.d->committed_candidate, candidate());
    std::vector<cd> want(n / 2 + 1), got(n / 2 + 1);
    ASSERT_EQ(forward(plain.d, l, true, x.data(), want.data(), n), 0);
    ASSERT_EQ(forward(ignored.d, l, true, x.data(), got.data(), n), 0);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(cd)), 0);
    std::vector<cld> exact(ref.begin(), ref.begin() + n / 2 + 1);
    if (l.format != 54) got[0].imag(0), exact[0].imag(0);  // X_0's zero part is not stored
    EXPECT_LE(zeb_test::rel_rms_error(got.data(), exact), bound);
    std::vector<double> y_want(n), y_got(n);
    ASSERT_EQ(backward(plain.d, l, true, z.data(), y_want.data(), n), 0);
    ASSERT_EQ(backward(ignored.d, l, true, z.data(), y_got.data(), n), 0);
    EXPECT_EQ(std::memcmp(y_got.data(), y_want.data(), n * sizeof(double)), 0);
    const std::vector<cd> yc(y_got.begin(), y_got.end());
    EXPECT_LE(zeb_test::rel_rms_error(yc.data(), ref_b), bound);
  }
}

// Released while the generic candidate is recorded: 7 and nothing touched;
// then committed by Bluestein, recommitted by the generic candidate (which
// releases the Bluestein state once) and freed: nothing is freed twice.
TEST(RealBluestein, ReleaseWhileAnotherCandidateIsRecorded) {
  Handle h;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, int64_t{15}), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);  // x holds only the 15 reals
  const auto* own_list = h.d->candidate_list;
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  ASSERT_NE(h.d->committed_candidate, candidate());
  const auto fwd = h.d->compute_forward;
  EXPECT_EQ(candidate()->release(candidate(), h.d), 7);
  EXPECT_EQ(h.d->compute_forward, fwd);
  EXPECT_EQ(h.d->commit_state, DFTI_STATE_COMMITTED);

  g_only[0] = candidate();
  h.d->candidate_list = g_only;
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  ASSERT_EQ(h.d->committed_candidate, candidate());
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);  // recommit through itself frees the old state
  h.d->candidate_list = own_list;
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  EXPECT_NE(h.d->committed_candidate, candidate());
  EXPECT_EQ(candidate()->release(candidate(), h.d), 7);
  const auto x = zeb_test::random_real(15, 3);
  std::vector<cd> out(8);
  EXPECT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), out.data()), 0);
}

}  // namespace
