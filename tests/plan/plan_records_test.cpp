// The records of unordered general plans, one build: radices in the order of
// the factorisation, remaining lengths, strides, block counts and work
// bytes of the examples, and the statuses of the constructor and the
// work-size query.
#include <gtest/gtest.h>

#include <vector>

#include "tests/plan/mr_api.h"

using namespace zeb_test;

namespace {

struct RecordCase {
  int32_t n;
  std::vector<int32_t> radices;  // records 0..u, then R
  std::vector<int32_t> blocks;   // block counts of records 0..u
  int32_t work, work_sse2;       // the SSE2 build takes 7, 11 and 13 as generic radices
  bool sse2 = true;              // factorised in the SSE2 build (its largest prime is 75)
};

const RecordCase kRecords[] = {
    {5004, {4, 3, 3, 139}, {9, 3, 1}, 16 * 139 + 64, 0, false},
    {5476, {4, 37, 37}, {37, 1}, 16 * 37 + 64, 16 * 37 + 64},
    {6006, {2, 3, 7, 11, 13}, {231, 77, 11, 1}, 0, 16 * 13 + 64},
    {7168, {4, 4, 4, 4, 4, 7}, {64, 16, 4, 1, 1}, 0, 16 * 7 + 64},
    {10010, {2, 5, 7, 11, 13}, {35, 7, 1, 1}, 0, 16 * 13 + 64},
};

bool is_sse2(const mr_api& api) { return api.create == zeb_dft_kamc_create_sse2; }

TEST(GeneralPlanRecords, ExamplesFactorInTheirOrderWithTheirBlockCounts) {
  const mr_api api = mr_this_build();
  for (const RecordCase& c : kRecords) {
    if (is_sse2(api) && !c.sse2) continue;
    SCOPED_TRACE(c.n);
    zeb_dft_prim_spec* p = nullptr;
    ASSERT_EQ(api.create(&p, c.n, ZEB_SCALE_NONE, 0), 0);
    EXPECT_EQ(p->is_mixed, 1);
    EXPECT_EQ(p->keep_order, 1);
    EXPECT_EQ(p->digit_reversal, nullptr);
    const int u = static_cast<int>(c.radices.size()) - 2;
    ASSERT_EQ(p->last_stage, u);
    int32_t stride = 1, rest = c.n;
    for (int i = 0; i <= u + 1; ++i) EXPECT_EQ(p->stages[i].radix, c.radices[i]) << "record " << i;
    for (int i = 0; i <= u; ++i) {
      rest /= c.radices[i];
      EXPECT_EQ(p->stages[i].remaining, rest) << "record " << i;
      EXPECT_EQ(p->stages[i].stride, stride) << "record " << i;
      EXPECT_EQ(p->stages[i].groups, c.blocks[i]) << "record " << i;
      stride *= c.radices[i];
    }
    int32_t bytes = -1;
    EXPECT_EQ(api.work_size(p, &bytes), 0);
    EXPECT_EQ(bytes, is_sse2(api) ? c.work_sse2 : c.work);
    EXPECT_EQ(api.free(p), 0);
  }
}

TEST(GeneralPlanRecords, OrderedUpTo5000AndChirpZBeyondTheLargestPrime) {
  const mr_api api = mr_this_build();
  zeb_dft_prim_spec* p = nullptr;
  ASSERT_EQ(api.create(&p, 5000, ZEB_SCALE_NONE, 0), 0);
  EXPECT_EQ(p->is_mixed, 1);
  EXPECT_EQ(p->keep_order, 0);
  EXPECT_EQ(api.free(p), 0);
  // 167 > 150; and 139 > 75 in the SSE2 build
  for (int32_t n : {5010, 5004}) {
    if (n == 5004 && !is_sse2(api)) continue;
    ASSERT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
    EXPECT_EQ(p->is_mixed, 0) << "N=" << n;
    EXPECT_NE(p->chirp_length, 0) << "N=" << n;
    EXPECT_EQ(api.free(p), 0);
  }
}

TEST(GeneralPlanRecords, Statuses) {
  const mr_api api = mr_this_build();
  zeb_dft_prim_spec* const untouched = reinterpret_cast<zeb_dft_prim_spec*>(0x1234);
  struct Case {
    int32_t n, scale, status;
  };
  for (Case c : {Case{0, ZEB_SCALE_NONE, -6}, Case{-5, ZEB_SCALE_NONE, -6}, Case{3 << 25, ZEB_SCALE_NONE, -6},
                 Case{1 << 28, ZEB_SCALE_NONE, -15}, Case{5004, 3, -16}}) {
    zeb_dft_prim_spec* p = untouched;
    EXPECT_EQ(api.create(&p, c.n, c.scale, 0), c.status) << "N=" << c.n << " scale " << c.scale;
    EXPECT_EQ(p, untouched) << "N=" << c.n;
  }
  EXPECT_EQ(api.create(nullptr, 5004, ZEB_SCALE_NONE, 0), -8);
  zeb_dft_prim_spec* p = nullptr;
  ASSERT_EQ(api.create(&p, 6006, ZEB_SCALE_NONE, 0), 0);
  int32_t bytes = 0;
  EXPECT_EQ(api.work_size(nullptr, &bytes), -8);
  EXPECT_EQ(api.work_size(p, nullptr), -8);
  p->kind = ZEB_KIND_CPLX;
  EXPECT_EQ(api.work_size(p, &bytes), -17);
  p->kind = static_cast<int32_t>(ZEB_KIND_KAMC);
  EXPECT_EQ(api.free(p), 0);
}

}  // namespace
