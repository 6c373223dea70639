// An unscaled complex plan of the build this process runs as, freed at the
// end of its scope, for the tests of the mixed-radix passes.
#ifndef ZEB_TESTS_PASSES_UNSCALED_PLAN_H
#define ZEB_TESTS_PASSES_UNSCALED_PLAN_H

#include <gtest/gtest.h>

#include "tests/primitive/prim_api.h"

namespace zeb_test {

struct unscaled_plan {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  explicit unscaled_plan(int32_t n) { EXPECT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0) << "N=" << n; }
  ~unscaled_plan() {
    if (p) api.free(p);
  }
  unscaled_plan(const unscaled_plan&) = delete;
  unscaled_plan& operator=(const unscaled_plan&) = delete;
  // The plan's own compute, level by level.
  void run(bool fwd, const double* in, double* out) const {
    EXPECT_EQ((fwd ? api.fwd : api.bwd)(in, out, p, nullptr), 0);
  }
};

}  // namespace zeb_test

#endif
