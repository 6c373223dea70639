// The real plan object of every build this machine runs, called by name:
// all lengths up to 2050 against the long-double reference and a few large
// ones through the self-check, the three layouts, the planner's choice of
// method, its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/real1d/real_builds.h"
#include "tests/support/self_check.h"

using namespace real_test;
using zeb_test::cd;

namespace {

// One build's plan of length n and the caller's work buffer it computes
// with: at an address 8 past a multiple of 32, or none (the plan's own).
struct Plan {
  zeb_dft_prim_spec* p = nullptr;
  std::vector<char> block;
  char* work = nullptr;
};
void open(const PrimBuild& b, int32_t n, bool own_work, Plan& plan) {
  ASSERT_EQ(b.create(&plan.p, n, ZEB_SCALE_NONE, 0), 0);
  int32_t bytes = -1;
  ASSERT_EQ(b.work_size(plan.p, &bytes), 0);
  plan.block.assign(bytes + 64, 0x5a);
  if (!own_work && bytes > 0)
    plan.work = plan.block.data() + (32 - reinterpret_cast<uintptr_t>(plan.block.data()) % 32) % 32 + 8;
}

// Forward of x and backward of its result out of place, into y and z,
// keeping the input and writing nothing past N doubles; in place each gives
// the same bits.
void both_placements(const PrimBuild& b, const Plan& plan, int32_t n, const std::vector<double>& x,
                     std::vector<double>& y, std::vector<double>& z) {
  std::vector<double> in(x);
  y.assign(n + 2, -7.0);
  z.assign(n, 0.0);
  ASSERT_EQ(b.fwd(in.data(), y.data(), plan.p, plan.work), 0);
  EXPECT_EQ(in, x) << "input changed";
  EXPECT_EQ(y[n], -7.0) << "wrote past N doubles";
  ASSERT_EQ(b.fwd(in.data(), in.data(), plan.p, plan.work), 0);
  EXPECT_EQ(0, std::memcmp(in.data(), y.data(), n * sizeof(double))) << "in place differs";
  ASSERT_EQ(b.bwd(y.data(), z.data(), plan.p, plan.work), 0);
  ASSERT_EQ(b.bwd(in.data(), in.data(), plan.p, plan.work), 0);
  EXPECT_EQ(0, std::memcmp(z.data(), in.data(), n * sizeof(double))) << "backward in place differs";
}

// One length through one build against the reference.
void check_length(const PrimBuild& b, int32_t n, const std::vector<double>& x,
                  const std::vector<zeb_test::cld>& ref, bool own_work) {
  SCOPED_TRACE(testing::Message() << b.name << " N=" << n);
  Plan plan;
  ASSERT_NO_FATAL_FAILURE(open(b, n, own_work, plan));
  std::vector<double> y, z;
  ASSERT_NO_FATAL_FAILURE(both_placements(b, plan, n, x, y, z));
  EXPECT_LE(half_error(from_nyquist_second(y.data(), n), ref), zeb_test::log2_bound(n, 4.0));
  EXPECT_LE(real_error(z.data(), x.data(), n, (double)n), zeb_test::log2_bound(n, 4.0));
  b.release(plan.p);
}

// X_0 .. X_N/2 in the Nyquist-second order of the drivers.
void to_nyquist_second(const cd* x, size_t n, double* y) {
  y[0] = x[0].real();
  if (n % 2 == 0 && n > 1) y[1] = x[n / 2].real();
  for (size_t k = 1; 2 * k < n; ++k) {
    y[2 * k - (n % 2)] = x[k].real();
    y[2 * k + 1 - (n % 2)] = x[k].imag();
  }
}

// A large length through one build: each direction through the self-check.
void self_check_length(const PrimBuild& b, int32_t n, bool own_work) {
  SCOPED_TRACE(testing::Message() << b.name << " N=" << n);
  Plan plan;
  ASSERT_NO_FATAL_FAILURE(open(b, n, own_work, plan));
  const size_t un = static_cast<size_t>(n);
  const double bound = zeb_test::log2_bound(un, 4.0);
  std::vector<double> packed(un);
  const auto forward = zeb_test::self_check_real_forward({un, -1, 1.0, bound}, [&](double* in, cd* out) {
    const int32_t st = b.fwd(in, packed.data(), plan.p, plan.work);
    const std::vector<cd> half = from_nyquist_second(packed.data(), un);
    std::copy(half.begin(), half.end(), out);
    return st;
  });
  EXPECT_TRUE(forward.ok()) << "forward: " << forward;
  const auto backward = zeb_test::self_check_real_backward({un, +1, 1.0, bound}, [&](cd* in, double* out) {
    to_nyquist_second(in, un, packed.data());
    const int32_t st = b.bwd(packed.data(), out, plan.p, plan.work);
    const std::vector<cd> kept = from_nyquist_second(packed.data(), un);
    std::copy(kept.begin(), kept.end(), in);  // what the call left in its input
    return st;
  });
  EXPECT_TRUE(backward.ok()) << "backward: " << backward;
  std::vector<double> y, z;
  both_placements(b, plan, n, zeb_test::random_real(un, 1000 + un), y, z);
  b.release(plan.p);
}

bool runs(const PrimBuild& b) { return zeb_test::machine_supports_class(b.cls); }

}  // namespace

// Inputs and their reference spectra for a list of lengths; the references,
// which cost far more than the transforms, are computed on all processors.
struct Case {
  int32_t n;
  std::vector<double> x;
  std::vector<zeb_test::cld> ref;
};
std::vector<Case> cases_for(const std::vector<int32_t>& lengths) {
  std::vector<Case> cases(lengths.size());
#pragma omp parallel for schedule(dynamic)
  for (size_t i = 0; i < lengths.size(); ++i) {
    cases[i].n = lengths[i];
    cases[i].x = zeb_test::random_real(lengths[i], 1000 + lengths[i]);
    cases[i].ref = zeb_test::ref_dft_real(cases[i].x.data(), lengths[i], -1);
  }
  return cases;
}

TEST(RealPlanObject, EveryLengthUpTo2050MatchesTheReference) {
  std::vector<int32_t> lengths;
  for (int32_t n = 1; n <= 2050; ++n) lengths.push_back(n);
  for (const Case& c : cases_for(lengths)) {
    for (const PrimBuild& b : prim_builds())
      if (runs(b)) check_length(b, c.n, c.x, c.ref, c.n % 2 == 0);
    if (HasFailure()) return;
  }
}

TEST(RealPlanObject, LargeLengthsPassTheSelfCheck) {
  for (int32_t n : {6000, 10007, 65536, 100000, 1 << 20})
    for (const PrimBuild& b : prim_builds())
      if (runs(b)) self_check_length(b, n, n == 65536);
}

// Values from a hand computation: x = 1..6 and x = 1..5.
// The half-length path's split steps of the AVX and SSSE3 builds (two k per
// visit, each in interleaved registers) against the SSE2 build's (lanes
// gathered from its own table layout, then one k at a time), bit for bit:
// odd and even half lengths around the visits' ends.
TEST(RealPlanObject, WideSplitStepsMatchNarrowBitForBit) {
  if (!zeb_test::machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  for (int32_t h : {7, 8, 9, 13, 16, 250, 501}) {
    SCOPED_TRACE(testing::Message() << "half length " << h);
    const int32_t n = 2 * h;
    std::vector<double> w(2 * n);
    for (int32_t j = 0; j < n; ++j) w[2 * j] = std::cos(2 * M_PI * j / n), w[2 * j + 1] = -std::sin(2 * M_PI * j / n);
    double* half = zeb_dft_rdft_half_twiddles_avx(n, w.data());
    double* compact = zeb_dft_rdft_compact_twiddles(n, w.data());
    double* half_sse2 = zeb_dft_rdft_half_twiddles_sse2(n, w.data());
    double* compact_sse2 = zeb_dft_rdft_compact_twiddles_sse2(n, w.data());
    ASSERT_TRUE(half && compact && half_sse2 && compact_sse2);
    const std::vector<double> z = zeb_test::random_real(2 * h + 2, h);
    std::vector<double> fw(z), fn(z), fs(z), bw(2 * h + 2), bn(2 * h + 2), bs(2 * h + 2);
    zeb_dft_rdft_post_fwd_avx(fw.data(), h, half);
    zeb_dft_rdft_post_fwd_ssse3(fn.data(), h, half);
    zeb_dft_rdft_post_fwd_sse2(fs.data(), h, half_sse2);
    EXPECT_EQ(0, std::memcmp(fw.data(), fn.data(), fw.size() * sizeof(double))) << "forward";
    EXPECT_EQ(0, std::memcmp(fw.data(), fs.data(), fw.size() * sizeof(double))) << "forward, SSE2";
    zeb_dft_rdft_pre_bwd_avx(z.data(), bw.data(), h, compact);
    zeb_dft_rdft_pre_bwd_ssse3(z.data(), bn.data(), h, compact);
    zeb_dft_rdft_pre_bwd_sse2(z.data(), bs.data(), h, compact_sse2);
    EXPECT_EQ(0, std::memcmp(bw.data(), bn.data(), bw.size() * sizeof(double))) << "backward";
    EXPECT_EQ(0, std::memcmp(bw.data(), bs.data(), bw.size() * sizeof(double))) << "backward, SSE2";
    for (double* t : {half, compact, half_sse2, compact_sse2}) zeb_dft_prim_dealloc_avx(t);
  }
}

TEST(RealPlanObject, LayoutsOfSmallSpectra) {
  const double r3 = 5.196152422706632, r1 = 1.7320508075688772;
  struct Case {
    int n;
    std::vector<double> nyquist, pairs, half;
  } cases[] = {
      {6, {21, -3, -3, r3, -3, r1}, {21, -3, r3, -3, r1, -3}, {21, 0, -3, r3, -3, r1, -3, 0}},
      {5,
       {15, -2.5, 3.440954801177933, -2.5, 0.8122992405822659},
       {15, -2.5, 3.440954801177933, -2.5, 0.8122992405822659},
       {15, 0, -2.5, 3.440954801177933, -2.5, 0.8122992405822659}},
  };
  for (const PrimBuild& b : prim_builds()) {
    if (!runs(b)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b.name << " N=" << c.n);
      zeb_dft_prim_spec* p = nullptr;
      ASSERT_EQ(b.create(&p, c.n, ZEB_SCALE_NONE, 0), 0);
      std::vector<double> x(c.n);
      for (int j = 0; j < c.n; ++j) x[j] = j + 1;
      const std::pair<wrapper_fn, const std::vector<double>*> layouts[] = {
          {b.fwd, &c.nyquist}, {b.pairs_fwd, &c.pairs}, {b.half_fwd, &c.half}};
      const wrapper_fn back[] = {b.bwd, b.pairs_bwd, b.half_bwd};
      for (int l = 0; l < 3; ++l) {
        const std::vector<double>& want = *layouts[l].second;
        std::vector<double> y(want.size() + 1, 99.0), z(c.n);
        ASSERT_EQ(layouts[l].first(x.data(), y.data(), p, nullptr), 0);
        for (size_t j = 0; j < want.size(); ++j) EXPECT_NEAR(y[j], want[j], 1e-14) << "layout " << l << " at " << j;
        EXPECT_EQ(y[want.size()], 99.0);
        std::vector<double> spectrum(y);
        ASSERT_EQ(back[l](y.data(), z.data(), p, nullptr), 0);
        EXPECT_EQ(y, spectrum) << "backward changed its input";
        for (int j = 0; j < c.n; ++j) EXPECT_NEAR(z[j], c.n * x[j], 1e-13);
      }
      // The half spectrum's backward never reads the imaginary parts of X_0 and X_N/2.
      std::vector<double> y(c.half), z(c.n), z2(c.n);
      ASSERT_EQ(b.half_bwd(y.data(), z.data(), p, nullptr), 0);
      y[1] = 123.0;
      if (c.n % 2 == 0) y[c.n + 1] = -55.0;
      ASSERT_EQ(b.half_bwd(y.data(), z2.data(), p, nullptr), 0);
      EXPECT_EQ(z, z2);
      b.release(p);
    }
  }
}

// Which method the planner picks, seen in the object's fields.
TEST(RealPlanObject, PlannerChoosesByLength) {
  enum Method { kCodelet, kPow2, kMixed, kDirect, kChirp };
  struct Case {
    int32_t n;
    Method method, sse2_method;
    int32_t work;  // -1: not checked
  } cases[] = {
      {6, kCodelet, kCodelet, 0},   {16, kCodelet, kCodelet, 0}, {17, kDirect, kDirect, 168},
      {18, kCodelet, kCodelet, 0},  {32, kPow2, kPow2, -1},      {33, kMixed, kMixed, -1},
      {34, kDirect, kDirect, 304},  {72, kMixed, kMixed, -1},    {89, kDirect, kDirect, 8 * 89 + 32},
      {97, kChirp, kDirect, -1},    {101, kChirp, kChirp, -1},   {158, kDirect, kChirp, -1},
      {291, kChirp, kChirp, -1},    {582, kChirp, kChirp, -1},   {596, kMixed, kChirp, -1},
      {604, kChirp, kChirp, -1},
  };
  for (const PrimBuild& b : prim_builds()) {
    if (!runs(b)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b.name << " N=" << c.n);
      zeb_dft_prim_spec* p = nullptr;
      ASSERT_EQ(b.create(&p, c.n, ZEB_SCALE_NONE, 0), 0);
      Method m = b.cls == 0 ? c.sse2_method : c.method;
      EXPECT_EQ(p->kind, ZEB_KIND_REAL);
      EXPECT_EQ(p->is_pow2 != 0, m == kPow2);
      EXPECT_EQ(p->is_mixed != 0, m == kMixed);
      EXPECT_EQ(p->direct_table != nullptr, m == kDirect);
      EXPECT_EQ(p->chirp_length != 0, m == kChirp);
      EXPECT_EQ(p->real_twiddles != nullptr, c.n % 2 == 0 && c.n > 16 && m != kPow2);
      if (c.work >= 0) {
        EXPECT_EQ(p->work_bytes, c.work);
      }
      b.release(p);
    }
  }
}

TEST(RealPlanObject, ScaleTypesScaleTheirDirections) {
  const int32_t n = 25;
  std::vector<double> x = zeb_test::random_real(n, 7);
  for (const PrimBuild& b : prim_builds()) {
    if (!runs(b)) continue;
    SCOPED_TRACE(b.name);
    zeb_dft_prim_spec *plain = nullptr, *both = nullptr;
    ASSERT_EQ(b.create(&plain, n, ZEB_SCALE_NONE, 0), 0);
    ASSERT_EQ(b.create(&both, n, ZEB_SCALE_SQRT, 0), 0);
    EXPECT_TRUE(both->fwd_scaled && both->bwd_scaled);
    EXPECT_EQ(both->scale, 0.2);
    std::vector<double> y(n), ys(n), z(n);
    ASSERT_EQ(b.fwd(x.data(), y.data(), plain, nullptr), 0);
    ASSERT_EQ(b.fwd(x.data(), ys.data(), both, nullptr), 0);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(ys[j], 0.2 * y[j], 1e-15 * std::fabs(y[j]) + 1e-16);
    ASSERT_EQ(b.bwd(ys.data(), z.data(), both, nullptr), 0);
    EXPECT_LE(real_error(z.data(), x.data(), n, 1.0), zeb_test::log2_bound(n, 4.0));
    b.release(plain);
    b.release(both);
  }
}

TEST(RealPlanObject, RefusalsLeaveNothingBehind) {
  for (const PrimBuild& b : prim_builds()) {
    if (!runs(b)) continue;
    SCOPED_TRACE(b.name);
    zeb_dft_prim_spec* p = nullptr;
    EXPECT_EQ(b.create(nullptr, 8, ZEB_SCALE_NONE, 0), ZEB_PRIM_NULL);
    EXPECT_EQ(b.create(&p, 0, ZEB_SCALE_NONE, 0), ZEB_PRIM_BAD_LENGTH);
    EXPECT_EQ(b.create(&p, 25, 3, 0), ZEB_PRIM_BAD_SCALE);
    EXPECT_EQ(b.create(&p, (1 << 26) + 1, ZEB_SCALE_NONE, 0), ZEB_PRIM_BAD_LENGTH);
    EXPECT_EQ(p, nullptr);
    int32_t bytes = 0;
    EXPECT_EQ(b.work_size(nullptr, &bytes), ZEB_PRIM_NULL);
    ASSERT_EQ(b.create(&p, 12, ZEB_SCALE_NONE, 0), 0);
    EXPECT_EQ(b.work_size(p, nullptr), ZEB_PRIM_NULL);
    double x[14] = {0};
    EXPECT_EQ(b.fwd(x, x, nullptr, nullptr), ZEB_PRIM_NULL);
    EXPECT_EQ(b.half_bwd(nullptr, x, p, nullptr), ZEB_PRIM_NULL);
    p->kind = ZEB_KIND_CPLX;
    EXPECT_EQ(b.work_size(p, &bytes), ZEB_PRIM_BAD_KIND);
    EXPECT_EQ(b.fwd(x, x, p, nullptr), ZEB_PRIM_BAD_KIND);
    EXPECT_EQ(b.pairs_bwd(x, x, p, nullptr), ZEB_PRIM_BAD_KIND);
    p->kind = ZEB_KIND_REAL;
    b.release(p);
  }
}
