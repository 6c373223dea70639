// The SSE4.2 plan step's engine plans through the descriptor: in-place
// batches of the engine's middle lengths commit with engine plans at class
// 3 (and only there), say so in the plan text, and compute like the
// reference; a length the engine refuses (68 = 4 x 17) commits without them.
// The two-dimensional case cuts 13 interleaved columns into chunks of 8, 4
// and 1 through the cached plans.
#include <gtest/gtest.h>

#include <string>

#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

bool engine_class() { return zeb_serv_cpu_type() == 3; }

void batch(int64_t n, int64_t count, bool engine) {
  SCOPED_TRACE(testing::Message() << n << " x " << count);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, n), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const std::string plan = plan_of(d);
  EXPECT_EQ(plan.find("engine(") != std::string::npos, engine && engine_class()) << plan;
  const auto x = zeb_test::random_complex(static_cast<size_t>(n * count), 11);
  for (int sign : {-1, 1}) {
    std::vector<cd> z = x;
    ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, z.data()) : dfti_compute_backward(d, z.data()), 0);
    for (int64_t t = 0; t < count; ++t) {
      const std::vector<cd> in(x.begin() + t * n, x.begin() + (t + 1) * n);
      const auto ref = zeb_test::ref_dft(in, sign);
      EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return z[t * n + k]; }), bound(n)) << plan;
    }
  }
  dfti_free_descriptor(&d);
}

}  // namespace

TEST(EngineDescriptor, InPlaceBatches) {
  batch(100, 8, true);
  batch(68, 8, false);
  batch(147, 3, true);
}

TEST(EngineDescriptor, InterleavedColumnsInChunks) {
  for (int64_t outer : {100, 68}) {
    const std::vector<int64_t> n = {13, outer};  // the 13-point dimension innermost
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 2, n.data()), 0);
    d->candidate_list = build().list;
    ASSERT_EQ(d->methods->commit(d), 0);
    const std::string plan = plan_of(d);
    EXPECT_EQ(plan.find("engine(") != std::string::npos, outer == 100 && engine_class()) << plan;
    const auto x = zeb_test::random_complex(static_cast<size_t>(13 * outer), 3);
    for (int sign : {-1, 1}) {
      std::vector<cd> z = x;
      auto compute = sign < 0 ? d->compute_forward : d->compute_backward;
      ASSERT_EQ(compute(d, z.data(), nullptr, nullptr, nullptr), 0);
      const auto ref = zeb_test::ref_dft_nd(x, n, sign);
      EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return z[k]; }), bound(13 * outer)) << plan;
    }
    dfti_free_descriptor(&d);
  }
}
