// The real power-of-two sub-object of every build this machine runs, called
// by name: its sizes, its init's failures (the kind word written last), and
// the split step against its defining formula, its middle element and its
// backward form.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "dft/primitive/prim.h"
#include "dft/realkernels/rpow2_obj.h"
#include "dft/support/support_params.h"
#include "tests/support/reference_dft.h"

namespace {

struct Build {
  int cls;
  const char* name;
  int max_order, two_level_order;
  decltype(&zeb_dft_rkern_pow2_size_avx) size;
  decltype(&zeb_dft_rkern_pow2_init_avx) init;
  decltype(&zeb_dft_rkern_post_fwd_avx) post;
  decltype(&zeb_dft_rkern_pre_bwd_avx) pre;
};

#define BUILD(b, k, top)                                                                             \
  Build{k, #b, top, zeb_support_params_##b.real_two_level_order, zeb_dft_rkern_pow2_size_##b,      \
        zeb_dft_rkern_pow2_init_##b, zeb_dft_rkern_post_fwd_##b, zeb_dft_rkern_pre_bwd_##b}
const Build kBuilds[] = {BUILD(avx, 4, 28), BUILD(sse42, 3, 28), BUILD(ssse3, 2, 28), BUILD(sse3, 1, 28),
                         BUILD(sse2, 0, 27)};

constexpr int32_t kHeaderBlock = 160 + 32;  // the header rounded to 32, and the slack

// A sub-object of order k in vectors owned by the caller.
struct Obj {
  std::vector<char> block, temp;
  zeb_dft_rkern_pow2_obj* o = nullptr;
};
void make(const Build& b, int k, Obj& s) {
  int32_t bytes = 0, temp = 0, work = 0;
  ASSERT_EQ(b.size(k, 8, 0, &bytes, &temp, &work), 0);
  s.block.assign(bytes, 0);
  s.temp.assign(temp, 0);
  ASSERT_EQ(b.init(&s.o, k, 8, 0, s.block.data(), temp ? s.temp.data() : nullptr), 0);
}

TEST(RealPow2Object, SizeQueryChecksAndSizes) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    int32_t bytes = -1, temp = -1, work = -1;
    EXPECT_EQ(b.size(31, 8, 0, nullptr, nullptr, nullptr), -15);
    EXPECT_EQ(b.size(-1, 8, 0, &bytes, &temp, &work), -15);
    EXPECT_EQ(b.size(12, 8, 0, nullptr, &temp, &work), -8);
    EXPECT_EQ(b.size(29, 3, 0, &bytes, &temp, &work), -16);
    EXPECT_EQ(bytes, -1) << "a refused query wrote a result";
    EXPECT_EQ(b.size(b.max_order + 1, 8, 0, &bytes, &temp, &work), -15);
    // Accepted, though the stage plans of some builds outgrow 32-bit sizes.
    const int top = b.size(b.max_order, 8, 0, &bytes, &temp, &work);
    EXPECT_TRUE(top == 0 || top == -9) << top;
    ASSERT_EQ(b.size(0, 1, 0, &bytes, &temp, &work), 0);
    EXPECT_EQ(bytes, kHeaderBlock);
    EXPECT_EQ(temp, 0);
    EXPECT_EQ(work, 0);
    // Order 10 reads the built-in table; order 11 builds 513 sines.
    ASSERT_EQ(b.size(10, 8, 0, &bytes, &temp, &work), 0);
    EXPECT_EQ(temp, 0);
    ASSERT_EQ(b.size(11, 8, 0, &bytes, &temp, &work), 0);
    EXPECT_EQ(temp, 4160);
  }
}

// A failed init leaves the kind word 0, whatever the block held, and *out
// untouched; the release refuses such a header.
TEST(RealPow2Object, KindIsWrittenLastOnSuccessOnly) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    int32_t bytes = 0, temp = 0, work = 0;
    ASSERT_EQ(b.size(12, 8, 0, &bytes, &temp, &work), 0);
    std::vector<char> block(bytes);
    struct Case {
      int32_t scale;
      bool temp;
      int status;
    } cases[] = {{3, true, -16}, {8, false, -8}};
    for (const Case& c : cases) {
      std::vector<char> t(temp);
      std::memset(block.data(), 0x09, block.size());
      zeb_dft_rkern_pow2_obj* out = reinterpret_cast<zeb_dft_rkern_pow2_obj*>(&block);
      EXPECT_EQ(b.init(&out, 12, c.scale, 0, block.data(), c.temp ? t.data() : nullptr), c.status);
      EXPECT_EQ(out, reinterpret_cast<zeb_dft_rkern_pow2_obj*>(&block));
      auto* header = reinterpret_cast<zeb_dft_rkern_pow2_obj*>(
          block.data() + (32 - reinterpret_cast<uintptr_t>(block.data()) % 32) % 32);
      EXPECT_EQ(header->kind, 0);
      EXPECT_EQ(zeb_dft_prim_rpow2_free_avx(header), -17);
    }
    zeb_dft_rkern_pow2_obj* out = nullptr;
    EXPECT_EQ(b.init(nullptr, 12, 8, 0, block.data(), nullptr), -8);
    EXPECT_EQ(b.init(&out, 12, 8, 0, nullptr, nullptr), -8);
    EXPECT_EQ(b.init(&out, b.max_order + 1, 8, 0, block.data(), nullptr), -15);
    Obj s;
    ASSERT_NO_FATAL_FAILURE(make(b, 12, s));
    EXPECT_EQ(s.o->kind, 9);
    EXPECT_EQ(s.o->order, 12);
    EXPECT_EQ(zeb_dft_prim_rpow2_free_avx(s.o), 0);
    EXPECT_EQ(s.o->kind, 0);
  }
}

using cld = std::complex<long double>;

// X_j = (Z_j + conj Z_(M-j))/2 - i W^j (Z_j - conj Z_(M-j))/2 in long double.
cld split_of(const std::vector<double>& z, int64_t m, int64_t j) {
  const cld a(z[2 * j], z[2 * j + 1]), p(z[2 * ((m - j) % m)], z[2 * ((m - j) % m) + 1]);
  const long double angle = -acosl(-1.0L) * j / m;
  const cld w(std::cos(angle), std::sin(angle));
  return 0.5L * (a + std::conj(p)) - cld(0, 0.5L) * w * (a - std::conj(p));
}

// Both steps at an order below the build's two-level order and at it: the
// forward step against its formula, the backward step as twice its inverse;
// the middle elements exactly; in and out of place alike; the direction
// code ignored.
TEST(RealPow2Object, SplitStepFormsAndMiddleElement) {
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int k : {7, b.two_level_order}) {
      SCOPED_TRACE(testing::Message() << b.name << " k=" << k);
      Obj s;
      ASSERT_NO_FATAL_FAILURE(make(b, k, s));
      const int64_t m = int64_t{1} << (k - 1);
      const std::vector<double> z = zeb_test::random_real(2 * m, k);
      std::vector<double> x(z);
      b.post(x.data(), (int32_t)m, 12345, s.o->fwd_split);
      EXPECT_EQ(x[0], z[0]);
      EXPECT_EQ(x[1], z[1]);
      const double bound = 4 * k * 0x1p-52;
      long double err = 0, norm = 0;
      for (int64_t j = 1; j < m; ++j) {
        const cld want = split_of(z, m, j);
        err += std::norm(cld(x[2 * j], x[2 * j + 1]) - want);
        norm += std::norm(want);
      }
      EXPECT_LT(std::sqrt(err / norm), bound);
      const bool exact = k < b.two_level_order;
      if (exact) {
        EXPECT_EQ(x[m], z[m]);
        EXPECT_EQ(x[m + 1], -z[m + 1]);
      }
      // Backward: 2Z from the spectrum, element 0 left alone.
      std::vector<double> y(2 * m, 7.0), in(x);
      b.pre(in.data(), y.data(), (int32_t)m, -1, s.o->bwd_split);
      EXPECT_EQ(in, x) << "the backward step changed its input";
      EXPECT_EQ(y[0], 7.0);
      EXPECT_EQ(y[1], 7.0);
      if (exact) {
        EXPECT_EQ(y[m], 2 * x[m]);
        EXPECT_EQ(y[m + 1], -2 * x[m + 1]);
      }
      err = norm = 0;
      for (int64_t j = 2; j < 2 * m; ++j) {
        err += (y[j] - 2.0L * z[j]) * (y[j] - 2.0L * z[j]);
        norm += 4.0L * z[j] * z[j];
      }
      EXPECT_LT(std::sqrt(err / norm), 2 * bound);
      b.pre(in.data(), in.data(), (int32_t)m, 77, s.o->bwd_split);
      for (int64_t j = 2; j < 2 * m; ++j) ASSERT_EQ(in[j], y[j]) << "in place differs at " << j;
    }
  }
}

// One build's step against another's, bit for bit, both ways (the last
// visit meets the middle element): the AVX build against the SSE build
// with the same two-level order, single level and two-level form; the
// interleaved registers of the SSE3 and AVX builds against the SSE2
// build's gathered lanes at single-level orders.
TEST(RealPow2Object, WideSplitStepMatchesNarrowBitForBit) {
  struct Case {
    const Build& wide;
    const Build& narrow;
    std::vector<int> orders;
  } cases[] = {
      {kBuilds[0], kBuilds[2], {6, 11, kBuilds[0].two_level_order, kBuilds[0].two_level_order + 1}},
      {kBuilds[0], kBuilds[4], {6, 7, 11}},
      {kBuilds[3], kBuilds[4], {6, 7, 11}},
  };
  ASSERT_EQ(kBuilds[0].two_level_order, kBuilds[2].two_level_order);
  for (const Case& c : cases) {
    if (!zeb_test::machine_supports_class(c.wide.cls)) continue;
    for (int k : c.orders) {
      SCOPED_TRACE(testing::Message() << c.wide.name << " against " << c.narrow.name << ", k=" << k);
      Obj w, n;
      ASSERT_NO_FATAL_FAILURE(make(c.wide, k, w));
      ASSERT_NO_FATAL_FAILURE(make(c.narrow, k, n));
      const int64_t m = int64_t{1} << (k - 1);
      const std::vector<double> z = zeb_test::random_real(2 * m, 100 + k);
      std::vector<double> xw(z), xn(z), yw(2 * m), yn(2 * m);
      c.wide.post(xw.data(), (int32_t)m, 1, w.o->fwd_split);
      c.narrow.post(xn.data(), (int32_t)m, 1, n.o->fwd_split);
      ASSERT_EQ(0, std::memcmp(xw.data(), xn.data(), 16 * m)) << "forward";
      c.wide.pre(z.data(), yw.data(), (int32_t)m, -1, w.o->bwd_split);
      c.narrow.pre(z.data(), yn.data(), (int32_t)m, -1, n.o->bwd_split);
      ASSERT_EQ(0, std::memcmp(yw.data() + 2, yn.data() + 2, 16 * m - 16)) << "backward";
    }
  }
}

}  // namespace
