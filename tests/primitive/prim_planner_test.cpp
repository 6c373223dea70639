// The planner's choices per build, read through the plan object's fields.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

// Creates transform plans through the build's API and compares the choices recorded in their
// fields, and the status codes of refused requests, with fixed expectations. Most tests hold the
// plan in a plan_holder, which creates it on construction and frees it on scope exit if one was
// made, so they assert the status before reading any field. Where the expected plan depends on the
// build, class 0 (SSE2) has its own column or case list. The refusal and twiddle tests call the
// API directly, and the twiddle test releases its table itself.
struct plan_holder {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  int status = 0;
  explicit plan_holder(int32_t n, int32_t scale = ZEB_SCALE_NONE) { status = api.create(&p, n, scale, 0); }
  ~plan_holder() {
    if (p) api.free(p);
  }
};

enum algo { codelet, pow2, mixed, direct, bluestein };

// The two flags are consulted before the two pointers, so a flagged plan is classified by its flag
// whatever its pointers hold. A plan with none of the four set counts as a codelet.
algo algorithm_of(const zeb_dft_prim_spec* p) {
  if (p->is_pow2) return pow2;
  if (p->is_mixed) return mixed;
  if (p->direct_table) return direct;
  if (p->inner_spec) return bluestein;
  return codelet;
}

TEST(PrimPlanner, ChoosesOneAlgorithmByLength) {
  bool sse2 = this_build().cls == 0;
  struct {
    int32_t n;
    algo expected, expected_sse2;
    int32_t work_bytes;  // -1: not checked
  } cases[] = {
      {1, codelet, codelet, 0},   {16, codelet, codelet, 0}, {17, direct, direct, 304},
      {32, pow2, pow2, 0},        {18, mixed, mixed, -1},    {91, mixed, mixed, -1},
      {89, direct, bluestein, -1}, {79, direct, bluestein, -1}, {158, mixed, bluestein, -1},
      {97, bluestein, bluestein, -1}, {291, bluestein, bluestein, -1}, {298, mixed, bluestein, -1},
      {302, bluestein, bluestein, -1}, {9409, bluestein, bluestein, -1},
  };
  for (auto& c : cases) {
    plan_holder h(c.n);
    ASSERT_EQ(h.status, 0) << c.n;
    EXPECT_EQ(algorithm_of(h.p), sse2 ? c.expected_sse2 : c.expected) << "N=" << c.n;
    if (c.work_bytes >= 0) {
      EXPECT_EQ(h.p->work_bytes, c.work_bytes) << c.n;
    }
    // Starts at -1 so that a work_size call that returned 0 without storing anything would fail
    // the comparison below.
    int32_t w = -1;
    EXPECT_EQ(h.api.work_size(h.p, &w), 0);
    EXPECT_EQ(w, h.p->work_bytes);
  }
}

TEST(PrimPlanner, RefusesLengthsOutOfRange) {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  EXPECT_EQ(api.create(&p, 0, ZEB_SCALE_NONE, 0), -6);
  EXPECT_EQ(api.create(nullptr, 8, ZEB_SCALE_NONE, 0), -8);
  EXPECT_EQ(api.create(&p, (1 << 26) + 1, ZEB_SCALE_NONE, 0), -6);
  // A power of two too long is expected to give -15, whereas 2^26 + 1, not a power of two, gives
  // -6 above. The power tried is 2^27 for class 0 and 2^28 for the others.
  EXPECT_EQ(api.create(&p, api.cls == 0 ? (1 << 27) : (1 << 28), ZEB_SCALE_NONE, 0), -15);
  for (int32_t bad : {0, 3, 16}) EXPECT_EQ(api.create(&p, 100, bad, 0), -16);
  EXPECT_EQ(p, nullptr);
}

// Bluestein turns length n into a convolution that needs at least 2n - 1 points. So 97 needs 193
// and gets 200, while 101 needs 201, just too many for 200, and gets 256. Likewise 4097 needs 8193
// and moves on to 16384.
TEST(PrimPlanner, BluesteinPadsToSmoothLengths) {
  struct {
    int32_t n, m;
  } cases[] = {{97, 200}, {101, 256}, {4093, 8192}, {4097, 16384}};
  for (auto& c : cases) {
    plan_holder h(c.n);
    ASSERT_EQ(h.status, 0);
    ASSERT_NE(h.p->inner_spec, nullptr) << c.n << " is not planned by Bluestein";
    EXPECT_EQ(h.p->chirp_length, c.m) << c.n;
  }
}

TEST(PrimPlanner, FactorRecordsOf96And204) {
  bool sse2 = this_build().cls == 0;
  // Remaining is the length left after dividing by the radix, and stride is the product of the
  // earlier radices. For 96 on SSE2, radices 2, 4, 4 leave 48, 12, 3 at strides 1, 2, 8.
  struct stage {
    int32_t radix, remaining, stride, groups;
  };
  struct expected_plan {
    int32_t n, last_stage, first_pass, work_bytes;
    std::vector<stage> stages;
    std::vector<int32_t> list;
  };
  const std::vector<expected_plan> sse2_cases{{96, 2, 3, 1600, {{2, 48, 1, 1}, {4, 12, 2, 2}, {4, 3, 8, 8}},
                                               {0, 2, 4, 6, 1, 3, 5, 7}},
                                              {204, 1, 17, 3600, {{4, 51, 1, 1}, {3, 17, 4, 4}}, {0, 1, 2, 3}}};
  const std::vector<expected_plan> other_cases{{96, 1, 8, 1600, {{3, 32, 1, 1}, {4, 8, 3, 3}}, {0, 1, 2}},
                                               {204, 1, 4, 3872, {{17, 12, 1, 1}, {3, 4, 17, 17}},
                                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}};
  for (auto& c : sse2 ? sse2_cases : other_cases) {
    plan_holder h(c.n);
    ASSERT_EQ(h.status, 0);
    ASSERT_TRUE(h.p->is_mixed);
    // Asserted rather than expected, because the loop and the first_pass check index the stages by
    // the expected count.
    ASSERT_EQ(h.p->last_stage, c.last_stage) << c.n;
    EXPECT_EQ(h.p->work_bytes, c.work_bytes) << c.n;
    for (size_t i = 0; i < c.stages.size(); ++i) {
      const zeb_dft_factor_record& r = h.p->stages[i];
      EXPECT_EQ(r.radix, c.stages[i].radix) << c.n << " stage " << i;
      EXPECT_EQ(r.remaining, c.stages[i].remaining) << c.n << " stage " << i;
      EXPECT_EQ(r.stride, c.stages[i].stride) << c.n << " stage " << i;
      EXPECT_EQ(r.groups, c.stages[i].groups) << c.n << " stage " << i;
      EXPECT_NE(r.twiddles, nullptr);
    }
    // The factor left after the last stage sits in the record just past it: 96 / (2 * 4 * 4) = 3
    // on SSE2.
    EXPECT_EQ(h.p->stages[c.last_stage + 1].radix, c.first_pass) << c.n;
    // The list has one entry per group of the last stage, 2 * 4 = 8 for 96 on SSE2.
    std::vector<int32_t> list(h.p->digit_reversal, h.p->digit_reversal + c.list.size());
    EXPECT_EQ(list, c.list) << c.n;
  }
}

TEST(PrimPlanner, TwiddleTableIsExactlySymmetric) {
  prim_api api = this_build();
  double* e = (double*)api.twiddles(12);
  ASSERT_NE(e, nullptr);
  // Entry k holds cos and -sin of 2 pi k / 12. Entries 1 and 2 must share the same rounded
  // magnitudes with the parts swapped, so 0.49999999999999994 is expected in both rather than 0.5
  // in either.
  EXPECT_EQ(e[2], 0.8660254037844387);
  EXPECT_EQ(e[3], -0.49999999999999994);
  EXPECT_EQ(e[4], 0.49999999999999994);
  EXPECT_EQ(e[5], -0.8660254037844387);
  // exact quarter points, zero parts +0.0
  EXPECT_EQ(e[6], 0.0);
  // The equality above also accepts -0.0, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(e[6]));
  EXPECT_EQ(e[7], -1.0);
  for (int k = 1; k < 12; ++k) {
    EXPECT_EQ(e[2 * k], e[2 * (12 - k)]);
    EXPECT_EQ(e[2 * k + 1], 0.0 - e[2 * (12 - k) + 1]);
  }
  api.dealloc(e);
}

}  // namespace
