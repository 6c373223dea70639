// Large lengths through the build of the class in force: each direction
// through the self-check.
#include <gtest/gtest.h>

#include "tests/primitive/prim_api.h"
#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

// 3 log2 N ulps, or 5 log2 M for a Bluestein plan of chirp length M.
double bound_for(const zeb_dft_prim_spec* p) {
  return p->inner_spec ? log2_bound(p->chirp_length, 5.0) : log2_bound(p->length, 3.0);
}

TEST(PrimHuge, LargeLengthsPassTheSelfCheck) {
  const prim_api api = this_build();
  for (int32_t n : {65536, 65537, 100000, 1048583}) {
    // The prime above 2^20 (a 2^22-point convolution) costs seconds: the SSE2
    // and AVX builds only.
    if (n > (1 << 20) && api.cls != 0 && forced_class() != 4) continue;
    SCOPED_TRACE(testing::Message() << "N=" << n << " " << api.name);
    zeb_dft_prim_spec* p = nullptr;
    ASSERT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
    for (int sign : {-1, +1}) {
      auto compute = sign < 0 ? api.fwd : api.bwd;
      const SelfCheckResult r = self_check({static_cast<size_t>(n), sign, 1.0, bound_for(p)},
                                           [&](cd* in, cd* out) { return compute(in, out, p, nullptr); });
      EXPECT_TRUE(r.ok()) << (sign < 0 ? "forward: " : "backward: ") << r;
    }
    EXPECT_EQ(api.free(p), 0);
  }
}

}  // namespace
