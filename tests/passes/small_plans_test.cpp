// Small plans computed by one routine each: the recipe table names the
// plans the planner makes (each recipe's length takes its routine through
// the kernel call, and a plan that differs from the recipe does not), and
// the routines give the long-double reference's numbers and the level-by-
// level driver's bits, in both directions, in and out of place, 8 bytes off
// alignment.  The plans over quad blocks past one sweep give the driver's
// bits too.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "dft/passes/cmix_passes.h"
#include "tests/passes/unscaled_plan.h"

using namespace zeb_test;

namespace {

using Select = int (*)(const zeb_dft_prim_spec*, int32_t, zeb_dft_prim_kernel_call*);
const Select kSelect[] = {zeb_dft_prim_cplx_kernel_sse2,  zeb_dft_prim_cplx_kernel_sse3, zeb_dft_prim_cplx_kernel_ssse3,
                          zeb_dft_prim_cplx_kernel_sse42, zeb_dft_prim_cplx_kernel_avx,  zeb_dft_prim_cplx_kernel_avx};
const zeb_dft_prim_kernel_fn kDriver[2][6] = {
    {zeb_dft_prim_mixed_cplx_kernel_bwd_sse2, zeb_dft_prim_mixed_cplx_kernel_bwd_sse3,
     zeb_dft_prim_mixed_cplx_kernel_bwd_ssse3, zeb_dft_prim_mixed_cplx_kernel_bwd_sse42,
     zeb_dft_prim_mixed_cplx_kernel_bwd_avx, zeb_dft_prim_mixed_cplx_kernel_bwd_avx},
    {zeb_dft_prim_mixed_cplx_kernel_fwd_sse2, zeb_dft_prim_mixed_cplx_kernel_fwd_sse3,
     zeb_dft_prim_mixed_cplx_kernel_fwd_ssse3, zeb_dft_prim_mixed_cplx_kernel_fwd_sse42,
     zeb_dft_prim_mixed_cplx_kernel_fwd_avx, zeb_dft_prim_mixed_cplx_kernel_fwd_avx}};

int32_t product(std::initializer_list<int32_t> radices) {
  int32_t n = 1;
  for (int32_t r : radices) n *= r;
  return n;
}
#define ZEB_TEST_LENGTH(unused, name, ...) product({__VA_ARGS__}),
const std::vector<int32_t> kSimdLengths = {ZEB_CMIX_SMALL_PLANS_SIMD(ZEB_TEST_LENGTH, _)};
const std::vector<int32_t> kSse2Lengths = {ZEB_CMIX_SMALL_PLANS_SSE2(ZEB_TEST_LENGTH, _)};
const std::vector<int32_t> kQuadLengths = {ZEB_CMIX_QUAD_PLANS(ZEB_TEST_LENGTH, _)};
#undef ZEB_TEST_LENGTH

// The recipes' lengths of the build this process runs as.
const std::vector<int32_t>& recipe_lengths() { return this_build().cls == 0 ? kSse2Lengths : kSimdLengths; }

struct plan : unscaled_plan {
  using unscaled_plan::unscaled_plan;
  // The kernel call the plan gives, and whether it is a routine of its own.
  zeb_dft_prim_kernel_call call(bool fwd) const {
    zeb_dft_prim_kernel_call c{};
    EXPECT_EQ(kSelect[api.cls](p, fwd, &c), 1) << "N=" << p->length;
    return c;
  }
  bool own_routine(bool fwd) const { return call(fwd).kernel != kDriver[fwd][api.cls]; }
};

}  // namespace

TEST(SmallPlans, RecipesAreThePlannersPlans) {
  for (int32_t n : recipe_lengths()) {
    plan pl(n);
    ASSERT_TRUE(pl.p && pl.p->digit_reversal) << "N=" << n;
    for (bool fwd : {true, false}) EXPECT_TRUE(pl.own_routine(fwd)) << "N=" << n << " build " << pl.api.name;
    // A plan whose first-pass list differs from the recipe's runs the driver.
    std::swap(pl.p->digit_reversal[0], pl.p->digit_reversal[1]);
    EXPECT_FALSE(pl.own_routine(true)) << "N=" << n;
    std::swap(pl.p->digit_reversal[0], pl.p->digit_reversal[1]);
  }
  plan other(30);  // a length without a recipe
  EXPECT_FALSE(other.own_routine(true));
}

TEST(SmallPlans, ReferenceNumbersAndDriverBits) {
  for (int32_t n : recipe_lengths()) {
    plan pl(n);
    ASSERT_TRUE(pl.p) << "N=" << n;
    const std::vector<cd> x = random_complex(n, 11 * n);
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "N=" << n << (fwd ? " forward " : " backward ") << pl.api.name);
      const zeb_dft_prim_kernel_call c = pl.call(fwd);
      std::vector<double> work(c.work_bytes / 8 + 4);
      double* w = (double*)(((uintptr_t)work.data() + 31) & ~uintptr_t{31});
      std::vector<cd> out(n), driver(n), inplace = x;
      c.kernel((const double*)x.data(), (double*)out.data(), n, c.tables, c.bitrev, w);
      EXPECT_LE(rel_rms_error(out.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(n, 3.0));
      pl.run(fwd, (const double*)x.data(), (double*)driver.data());
      EXPECT_EQ(0, std::memcmp(out.data(), driver.data(), 16 * size_t(n)));
      c.kernel((const double*)inplace.data(), (double*)inplace.data(), n, c.tables, c.bitrev, w);
      EXPECT_EQ(0, std::memcmp(inplace.data(), driver.data(), 16 * size_t(n)));
      std::vector<double> a(2 * size_t(n) + 1), b(2 * size_t(n) + 1);
      std::memcpy(a.data() + 1, x.data(), 16 * size_t(n));
      c.kernel(a.data() + 1, b.data() + 1, n, c.tables, c.bitrev, w);
      EXPECT_EQ(0, std::memcmp(b.data() + 1, driver.data(), 16 * size_t(n)));
    }
  }
}

// The quad plans' routines (the build with quad blocks) against the same
// plan with its routine taken away, which the driver then computes level by
// level.
TEST(QuadPlans, DriverBits) {
  for (int32_t n : kQuadLengths) {
    plan pl(n), driver(n);
    ASSERT_TRUE(pl.p && driver.p) << "N=" << n;
    if (pl.api.cls >= 4) { EXPECT_TRUE(pl.own_routine(true) && pl.own_routine(false)) << "N=" << n; }
    driver.p->whole_routine[0] = driver.p->whole_routine[1] = nullptr;
    const std::vector<cd> x = random_complex(n, 5 * n);
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "N=" << n << (fwd ? " forward " : " backward ") << pl.api.name);
      std::vector<cd> out(n), want(n), inplace = x;
      pl.run(fwd, (const double*)x.data(), (double*)out.data());
      driver.run(fwd, (const double*)x.data(), (double*)want.data());
      EXPECT_EQ(0, std::memcmp(out.data(), want.data(), 16 * size_t(n)));
      pl.run(fwd, (const double*)inplace.data(), (double*)inplace.data());
      EXPECT_EQ(0, std::memcmp(inplace.data(), want.data(), 16 * size_t(n)));
    }
  }
}
