// The real odd-length passes of every build, called by name: the worked
// values of the first passes and of the radix-11 pass, and every fixed and
// general twiddle pass against the long-double spectra of its legs, with
// blocks kept apart and the same bits in every build.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dft/realkernels/rodd_passes.h"
#include "tests/support/reference_dft.h"

namespace {

using Vec = std::vector<double>;
const int kRadices[] = {3, 5, 7, 11, 13};

struct Build {
  int cls;
  const char* name;
  zeb_dft_rkern_first_fn first_fwd[5], first_bwd[5];
  zeb_dft_rkern_twiddle_fn tw_fwd[5], tw_bwd[5];
  decltype(&zeb_dft_rkern_first_gen_fwd_avx) gen_first_fwd, gen_first_bwd;
  decltype(&zeb_dft_rkern_twiddle_gen_fwd_avx) gen_tw_fwd, gen_tw_bwd;
};
// This build's fixed radices in the slots of kRadices; SSE2 has 3 and 5.
#define PER_RADIX_SIMD(role, b) \
  {role(b, 3), role(b, 5), role(b, 7), role(b, 11), role(b, 13)}
#define PER_RADIX_SSE2(role, b) \
  {role(b, 3), role(b, 5), nullptr, nullptr, nullptr}
#define FF(b, r) zeb_dft_rkern_first_r##r##_fwd_##b
#define FB(b, r) zeb_dft_rkern_first_r##r##_bwd_##b
#define TF(b, r) zeb_dft_rkern_twiddle_r##r##_fwd_##b
#define TB(b, r) zeb_dft_rkern_twiddle_r##r##_bwd_##b
#define BUILD(b, k, set)                                                                                  \
  Build{k,                                                                                                \
        #b,                                                                                               \
        PER_RADIX_##set(FF, b),                                                                           \
        PER_RADIX_##set(FB, b),                                                                           \
        PER_RADIX_##set(TF, b),                                                                           \
        PER_RADIX_##set(TB, b),                                                                           \
        ZEB_MAP_MEMBER(k, zeb_dft_rkern_first_gen_fwd, ZEB_RODD_GEN_FIRST_FWD_BUILDS),                    \
        ZEB_MAP_MEMBER(k, zeb_dft_rkern_first_gen_bwd, ZEB_RODD_GEN_BWD_BUILDS),                          \
        ZEB_MAP_MEMBER(k, zeb_dft_rkern_twiddle_gen_fwd, ZEB_RODD_GEN_TWIDDLE_FWD_BUILDS),                \
        ZEB_MAP_MEMBER(k, zeb_dft_rkern_twiddle_gen_bwd, ZEB_RODD_GEN_BWD_BUILDS)}
const Build kBuilds[] = {BUILD(avx, 4, SIMD), BUILD(sse42, 3, SIMD), BUILD(ssse3, 2, SIMD), BUILD(sse3, 1, SIMD),
                         BUILD(sse2, 0, SSE2)};

int slot(int r) {
  for (int i = 0; i < 5; ++i)
    if (kRadices[i] == r) return i;
  return -1;
}

const int32_t kList0[] = {0};

TEST(RealOddPasses, FirstPassWorkedValues) {
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    SCOPED_TRACE(b.name);
    Vec y(5);
    const Vec ones(5, 1.0);
    b.first_fwd[slot(5)](ones.data(), 1, y.data(), 1, 1, kList0);
    EXPECT_EQ(y, (Vec{5, 0x1p-52, -0.0, 0x1p-52, 0.0}));
    EXPECT_TRUE(std::signbit(y[2]));
    EXPECT_FALSE(std::signbit(y[4]));
    struct Case {
      Vec in;
      bool fwd;
      Vec out;
    } cases[] = {
        {{1, 2, 3}, true, {6, -1.5, 0.8660254037844386}},
        {{6, -1.5, 0.8660254037844386}, false, {3, 6, 9}},
        {{0, 0, 1}, false, {0, -1.7320508075688772, 1.7320508075688772}},
        {{0, 1, 0}, false, {2, -1, -1}},
    };
    for (const Case& c : cases) {
      Vec out(3);
      (c.fwd ? b.first_fwd : b.first_bwd)[slot(3)](c.in.data(), 1, out.data(), 1, 1, kList0);
      EXPECT_EQ(out, c.out);
    }
    // Groups read through the list: a = 2, b = 2, two entries.
    Vec in(12), blocks(13, 99.0);
    for (int i = 0; i < 12; ++i) in[i] = i;
    const int32_t list[] = {0, 1};
    b.first_fwd[slot(3)](in.data(), 2, blocks.data(), 2, 2, list);
    const double s = 3.4641016151377544;
    EXPECT_EQ(blocks, (Vec{12, -6, s, 18, -6, s, 15, -6, s, 21, -6, s, 99.0}));
    b.first_fwd[slot(3)](in.data(), 2, blocks.data(), 2, 0, list);
    EXPECT_EQ(blocks[0], 12.0) << "count 0 wrote";
  }
}

// m = 1: the radix-11 pass on x_1 = 1 gives its stored constants.
TEST(RealOddPasses, Radix11ImpulseGivesItsConstants) {
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls) || !b.tw_fwd[slot(11)]) continue;
    Vec x(11, 0.0), y(11);
    x[1] = 1;
    b.tw_fwd[slot(11)](x.data(), y.data(), 1, 1, nullptr);
    EXPECT_EQ(y, (Vec{1, 0.8412535328311812, -0.5406408174555976, 0.41541501300188644, -0.9096319953545183,
                      -0.142314838273285, -0.9898214418809328, -0.654860733945285, -0.7557495743542583,
                      -0.9594929736144974, -0.28173255684142967}))
        << b.name;
  }
}

// The half-complex spectrum of x[0], x[step], .. (len values).
Vec half_complex(const double* x, int len, int step) {
  Vec v(len);
  for (int i = 0; i < len; ++i) v[i] = x[(size_t)i * step];
  const auto X = zeb_test::ref_dft_real(v.data(), len, -1);
  Vec out(len);
  out[0] = (double)X[0].real();
  for (int k = 1; 2 * k < len; ++k) out[2 * k - 1] = (double)X[k].real(), out[2 * k] = (double)X[k].imag();
  return out;
}

// t(j, n) = exp(-2 pi i n j / (p m)) as (cos, -sin): rows of p - 1 values
// from n = 1 (fixed) or p values from n = 0 (general); the roots w(g) of
// radix p.
Vec twiddles(int p, int m, bool general) {
  Vec t;
  for (int j = 0; j < m; ++j)
    for (int n = general ? 0 : 1; n < p; ++n) {
      const long double a = -2 * acosl(-1.0L) * n * j / ((long double)p * m);
      t.push_back((double)cosl(a));
      t.push_back((double)sinl(a));
    }
  return t;
}
Vec roots(int p) {
  Vec w;
  for (int g = 0; g < p; ++g) {
    const long double a = -2 * acosl(-1.0L) * g / p;
    w.push_back((double)cosl(a));
    w.push_back((double)sinl(a));
  }
  return w;
}

double rel_err(const Vec& got, const Vec& want, double scale) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    num += (got[i] - scale * want[i]) * (got[i] - scale * want[i]);
    den += scale * want[i] * scale * want[i];
  }
  return (double)std::sqrt(num / den);
}

// Two blocks of p legs of width m: the legs are the spectra of the
// sub-sequences x(p t + n) of each block's sequence; forward gives each
// block's spectrum, backward of that p times the legs.  General passes run
// per block; prime, composite and fixed radices alike.  The widths put the
// fixed passes' columns in vectors of each build's width and one by one.
// A build without a fixed radix (SSE2: 7, 11, 13) takes it through the
// general pass, whose bits differ from the fixed ones.
TEST(RealOddPasses, TwiddlePassesCombineTheirLegs) {
  struct Case {
    int p, m;
    bool general;
  } cases[] = {{3, 7, false}, {5, 3, false}, {7, 5, false}, {11, 3, false}, {13, 5, false},
               {3, 5, true},  {9, 3, true},  {13, 3, true}, {17, 5, true}, {5, 1, false},
               // columns taken 2 and 4 at a time, with and without a remainder
               {3, 27, false}, {5, 21, false}, {7, 9, false}, {11, 11, false}, {13, 19, false}};
  std::vector<Vec> first_bits;
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    size_t at = 0;
    for (const Case& c : cases) {
      const bool general = c.general || !b.tw_fwd[slot(c.p)];
      SCOPED_TRACE(testing::Message() << b.name << " p=" << c.p << " m=" << c.m << (general ? " general" : ""));
      const int len = c.p * c.m;
      const Vec x = zeb_test::random_real(2 * len, c.p * 100 + c.m);
      Vec legs(2 * len), want(2 * len);
      for (int blk = 0; blk < 2; ++blk) {
        for (int n = 0; n < c.p; ++n) {
          const Vec leg = half_complex(x.data() + blk * len + n, c.m, c.p);
          std::copy(leg.begin(), leg.end(), legs.begin() + blk * len + n * c.m);
        }
        const Vec whole = half_complex(x.data() + blk * len, len, 1);
        std::copy(whole.begin(), whole.end(), want.begin() + blk * len);
      }
      const Vec tw = twiddles(c.p, c.m, general), w = roots(c.p);
      Vec y(2 * len + 1, 5.0), z(2 * len + 1, 5.0), scratch(2 * (c.p - 1));
      // Both blocks in one call of a fixed pass, one call per block of a general one.
      auto pass = [&](bool fwd, const Vec& in, Vec& out) {
        if (!general) return (fwd ? b.tw_fwd : b.tw_bwd)[slot(c.p)](in.data(), out.data(), c.m, 2, tw.data());
        for (int blk = 0; blk < 2; ++blk)
          (fwd ? b.gen_tw_fwd : b.gen_tw_bwd)(in.data() + blk * len, out.data() + blk * len, c.p, c.m, w.data(),
                                              tw.data(), scratch.data());
      };
      pass(true, legs, y);
      EXPECT_EQ(y[2 * len], 5.0) << "wrote past the blocks";
      y.pop_back();
      EXPECT_LT(rel_err(y, want, 1.0), 1e-15 * c.p);
      pass(false, y, z);
      EXPECT_EQ(z[2 * len], 5.0) << "wrote past the blocks";
      z.pop_back();
      EXPECT_LT(rel_err(z, legs, c.p), 2e-15 * c.p);
      if (first_bits.size() <= at) first_bits.push_back(y);
      if (general == c.general) {
        EXPECT_EQ(y, first_bits[at]) << "builds differ";
      }
      ++at;
    }
  }
}

// First passes, fixed and general, forward then backward on two list
// entries: blocks are the spectra of the groups, and the round trip gives p
// times the input.
TEST(RealOddPasses, FirstPassesRoundTrip) {
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int p : {3, 5, 7, 11, 13, 17}) {
      SCOPED_TRACE(testing::Message() << b.name << " p=" << p);
      const int a = 2, groups = 3;  // 2 entries x 3 groups of p values, a stride 2
      const Vec x = zeb_test::random_real(2 * groups * p, p);
      const int32_t list[] = {0, 1};
      Vec blocks(2 * groups * p), back(x.size(), 0.0), scratch(p - 1);
      const Vec w = roots(p);
      const int fixed = slot(p);
      if (fixed >= 0 && b.first_fwd[fixed]) {
        b.first_fwd[fixed](x.data(), a, blocks.data(), groups, 2, list);
        b.first_bwd[fixed](blocks.data(), a, back.data(), groups, 2, list);
      } else {
        for (int i = 0; i < 2; ++i) {
          b.gen_first_fwd(x.data() + list[i], a, blocks.data() + i * groups * p, p, groups, w.data(),
                          scratch.data());
          b.gen_first_bwd(blocks.data() + i * groups * p, a, back.data() + list[i], p, groups, w.data(),
                          scratch.data());
        }
      }
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < groups; ++j) {
          const Vec want = half_complex(x.data() + list[i] + a * j, p, a * groups);
          const Vec got(blocks.begin() + (i * groups + j) * p, blocks.begin() + (i * groups + j + 1) * p);
          EXPECT_LT(rel_err(got, want, 1.0), 1e-15 * p);
        }
      EXPECT_LT(rel_err(back, x, p), 2e-15 * p);
    }
  }
}

}  // namespace
