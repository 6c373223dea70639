// Properties across builds and plan-object kinds, in one process: direct
// evaluation gives the same bits in every build; the releases of the other
// kinds free what they own and refuse a wrong kind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dft/pow2/cpow2.h"
#include "tests/primitive/prim_api.h"
#include "tests/service/alloc_spy.h"

using namespace zeb_test;

namespace {

TEST(PrimBuilds, DirectEvaluationIsBitIdenticalAcrossBuilds) {
  for (int32_t n : {17, 73, 89}) {
    std::vector<cd> x = random_complex(n, 11);
    std::vector<cd> first;
    for (int k = 0; k < 5; ++k) {
      if (!machine_supports_class(k)) continue;
      prim_api api = prim_build(k);
      if (n > 75 && k == 0) continue;  // SSE2 takes Bluestein above 75
      zeb_dft_prim_spec* p = nullptr;
      ASSERT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
      ASSERT_NE(p->direct_table, nullptr);
      std::vector<cd> y(n);
      ASSERT_EQ(api.bwd(x.data(), y.data(), p, nullptr), 0);
      if (first.empty())
        first = y;
      else
        EXPECT_EQ(0, std::memcmp(first.data(), y.data(), n * sizeof(cd))) << "N=" << n << " " << api.name;
      api.free(p);
    }
  }
}

TEST(PrimReleases, GeneralPlanObjectReleasesItsBluesteinPlan) {
  AllocSpy spy;
  zeb_dft_prim_spec* p = nullptr;
  ASSERT_EQ(zeb_dft_prim_cplx_create_avx(&p, 97, ZEB_SCALE_NONE, 0), 0);
  ASSERT_NE(p->inner_spec, nullptr);
  p->kind = ZEB_KIND_REAL;
  EXPECT_EQ(zeb_dft_prim_free_kamc_avx(p), -17);
  p->kind = ZEB_KIND_KAMC;
  EXPECT_EQ(zeb_dft_prim_free_kamc_avx(p), 0);
  EXPECT_EQ(spy.frees(), spy.mallocs());
  EXPECT_EQ(zeb_dft_prim_free_kamc_sse2(nullptr), -8);
}

TEST(PrimReleases, SubObjectKeepsABlockItDoesNotOwn) {
  alignas(32) static zeb_dft_cpow2_plan sub;
  std::memset(&sub, 0, sizeof sub);
  sub.magic = ZEB_KIND_POW2;
  EXPECT_EQ(zeb_dft_prim_pow2_split_free_avx(&sub), -17);
  EXPECT_EQ(zeb_dft_prim_pow2_free_avx(&sub), 0);
  EXPECT_EQ(sub.magic, 0);
  sub.magic = ZEB_KIND_RPOW2;
  EXPECT_EQ(zeb_dft_prim_rpow2_free_sse2(&sub), 0);
  EXPECT_EQ(sub.magic, 0);
}

}  // namespace
