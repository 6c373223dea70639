// Unordered transforms of the general plan, one build: the forward output at
// position P is the DFT at the digit-reversed index of P (radices read in
// the opposite order), the backward transform of it gives N times the
// input, in place gives the bits of out of place, the input of an out-of-
// place call keeps its bits, and a caller's work area of exactly the
// work-size query's bytes, at any alignment, is enough.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/plan/mr_api.h"

using namespace zeb_test;

namespace {

struct Length {
  int32_t n;
  std::vector<int32_t> radices;  // r_0..r_u, then R
  bool sse2 = true;              // unordered in the SSE2 build too (its largest prime is 75)
};

const Length kLengths[] = {
    {5004, {4, 3, 3, 139}, false},  // blocked, generic first pass
    {5476, {4, 37, 37}},        // unblocked (two twiddled records), generic in both kinds of pass
    {6006, {2, 3, 7, 11, 13}},  // a 2 in front
    {7168, {4, 4, 4, 4, 4, 7}}, // record 4 alone per block, then blocks of 256 points
    {10010, {2, 5, 7, 11, 13}}, // record 3 alone per block, then blocks of 70 points
};

// P = q_0 + r_0 (q_1 + ... + r_u q_(u+1)) holds X[K], K = q_(u+1) + R (q_u +
// r_u (... + r_1 q_0)).
size_t digit_reversed(size_t p, const std::vector<int32_t>& radices) {
  size_t k = 0;
  for (size_t i = 0; i + 1 < radices.size(); ++i) {
    k = k * static_cast<size_t>(radices[i]) + p % static_cast<size_t>(radices[i]);
    p /= static_cast<size_t>(radices[i]);
  }
  return k * static_cast<size_t>(radices.back()) + p;
}

struct Plan {
  mr_api api = mr_this_build();
  zeb_dft_prim_spec* p = nullptr;
  int32_t bytes = 0;
  std::unique_ptr<char[]> work;
  explicit Plan(int32_t n) {
    EXPECT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
    EXPECT_EQ(api.work_size(p, &bytes), 0);
    // exactly the queried bytes, 8 bytes past the allocator's alignment
    // when there are any, so that the kernels start 24 bytes further on
    if (bytes > 0) work.reset(new char[bytes + 8]);
  }
  ~Plan() {
    if (p) api.free(p);
  }
  void* area() const { return work ? work.get() + 8 : nullptr; }
};

TEST(Unordered, ForwardGivesTheDftAtTheDigitReversedIndex) {
  for (const Length& c : kLengths) {
    Plan plan(c.n);
    ASSERT_NE(plan.p, nullptr);
    if (!plan.p->keep_order) {
      EXPECT_FALSE(c.sse2) << "N=" << c.n << " is ordered in " << plan.api.name;
      continue;
    }
    const size_t n = static_cast<size_t>(c.n);
    const std::vector<cd> x = random_complex(n, 17 + n);
    std::vector<cd> y(n);
    ASSERT_EQ(plan.api.fwd(x.data(), y.data(), plan.p, plan.area()), 0);
    const std::vector<cld> ref = ref_dft(x, -1);
    std::vector<cld> permuted(n);
    for (size_t p = 0; p < n; ++p) permuted[p] = ref[digit_reversed(p, c.radices)];
    EXPECT_LE(rel_rms_error(y.data(), permuted), log2_bound(n, 3.0)) << "N=" << c.n << " " << plan.api.name;
  }
}

TEST(Unordered, BackwardOfForwardGivesNTimesTheInput) {
  for (const Length& c : kLengths) {
    Plan plan(c.n);
    ASSERT_NE(plan.p, nullptr);
    const size_t n = static_cast<size_t>(c.n);
    const std::vector<cd> x = random_complex(n, 23 + n);
    const std::vector<cd> kept = x;
    std::vector<cd> y(n), z(n);
    ASSERT_EQ(plan.api.fwd(x.data(), y.data(), plan.p, plan.area()), 0);
    const std::vector<cd> spectrum = y;
    ASSERT_EQ(plan.api.bwd(y.data(), z.data(), plan.p, plan.area()), 0);
    EXPECT_EQ(0, std::memcmp(x.data(), kept.data(), n * sizeof(cd))) << "forward input, N=" << c.n;
    EXPECT_EQ(0, std::memcmp(y.data(), spectrum.data(), n * sizeof(cd))) << "backward input, N=" << c.n;
    std::vector<cld> expect(n);
    for (size_t i = 0; i < n; ++i) expect[i] = cld(x[i]) * static_cast<long double>(n);
    EXPECT_LE(rel_rms_error(z.data(), expect), log2_bound(n, 6.0)) << "N=" << c.n << " " << plan.api.name;

    // In place: the same bits, both directions.
    std::vector<cd> w = x;
    ASSERT_EQ(plan.api.fwd(w.data(), w.data(), plan.p, plan.area()), 0);
    EXPECT_EQ(0, std::memcmp(w.data(), y.data(), n * sizeof(cd))) << "in-place forward, N=" << c.n;
    ASSERT_EQ(plan.api.bwd(w.data(), w.data(), plan.p, plan.area()), 0);
    EXPECT_EQ(0, std::memcmp(w.data(), z.data(), n * sizeof(cd))) << "in-place backward, N=" << c.n;
  }
}

TEST(Unordered, WithoutAWorkAreaThePlanTakesItsOwn) {
  Plan plan(5004);
  ASSERT_NE(plan.p, nullptr);
  const std::vector<cd> x = random_complex(5004, 3);
  std::vector<cd> y(5004), z(5004);
  ASSERT_EQ(plan.api.fwd(x.data(), y.data(), plan.p, plan.area()), 0);
  ASSERT_EQ(plan.api.fwd(x.data(), z.data(), plan.p, nullptr), 0);
  EXPECT_EQ(0, std::memcmp(y.data(), z.data(), sizeof(cd) * y.size()));
}

}  // namespace
