// Bit identity across the builds of the general plan, in one process: every
// build's kernels do the same scalar operations in the same grouping, so the
// AVX, SSE4.2, SSSE3 and SSE3 plans give the same bits for every length, and
// the SSE2 plan too where its radices are theirs (it sends 7, 11 and 13 to
// the generic kernels).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/plan/mr_api.h"

using namespace zeb_test;

namespace {

struct Case {
  int32_t n;
  bool sse2_same;  // no factor 7, 11 or 13, nor a prime above 75
};

TEST(GeneralPlanBuilds, SameBitsInEveryBuild) {
  for (Case c : {Case{5004, false}, Case{5476, true}, Case{6006, false}, Case{7168, false}, Case{10010, false}}) {
    const size_t n = static_cast<size_t>(c.n);
    const std::vector<cd> x = random_complex(n, 31);
    std::vector<cd> first_fwd, first_bwd;
    for (int k = 4; k >= 0; --k) {
      if (!machine_supports_class(k) || (k == 0 && !c.sse2_same)) continue;
      const mr_api api = mr_build(k);
      zeb_dft_prim_spec* p = nullptr;
      ASSERT_EQ(api.create(&p, c.n, ZEB_SCALE_NONE, 0), 0);
      std::vector<cd> y(n), z(n);
      ASSERT_EQ(api.fwd(x.data(), y.data(), p, nullptr), 0);
      ASSERT_EQ(api.bwd(x.data(), z.data(), p, nullptr), 0);
      api.free(p);
      if (first_fwd.empty()) {
        first_fwd = y;
        first_bwd = z;
        continue;
      }
      EXPECT_EQ(0, std::memcmp(first_fwd.data(), y.data(), n * sizeof(cd))) << "forward N=" << c.n << " " << api.name;
      EXPECT_EQ(0, std::memcmp(first_bwd.data(), z.data(), n * sizeof(cd))) << "backward N=" << c.n << " " << api.name;
    }
  }
}

}  // namespace
