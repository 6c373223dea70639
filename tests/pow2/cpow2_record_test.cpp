// The power-of-two plan record: the sizes its query reports, the order in
// which the query refuses bad arguments, where the init places the record
// and what a failed init leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/pow2/cpow2_api.h"

using namespace zeb_test;

namespace {

// Builds by processor class: bit c for class c (AVX serves classes 4 and 5).
constexpr unsigned kSse2 = 1, kSse3 = 2, kSsse3 = 4, kSse42 = 8, kAvx = 48;
constexpr unsigned kAll = 63;

struct Sizes {
  int order;
  int32_t record, init, work;  // record -1: not checked
  unsigned builds;
};

// Orders whose sizes follow from the record's layout: 168 bytes without
// tables; 17N + 256 with the index table and the one-call twiddles, plus the
// quarter-wave table's 2N + 64 of init buffer from order 11, and 16N + 32 of
// work area.  The codelets reach order 6 on AVX, 5 elsewhere; the one-call
// orders end at 14 (SSE3), 16 (SSSE3, SSE4.2) and 17 (AVX).  Above, the
// blocked drivers' level tables and bit-reversal tables.
// The radix-4 family of class 0: swap pairs and twiddle triples up to order
// 10 with no work area, the split orders (11 blocked; 12 = 4 + 8, 20 = 9 + 11
// with 11 blocked, 21 = 8 + (5 + 8), 26 = 9 + (8 + 9)) with the level
// tables, and work only where a level gathers its columns (64 bytes a row,
// plus 32 to align the caller's area).
constexpr unsigned kQuadOrPair = kAll & ~kSse2;
const Sizes kSizes[] = {
    {0, 168, 0, 0, kAll},
    {5, 168, 0, 0, kAll},
    {6, 168, 0, 0, kAvx},
    {6, 1344, 0, 1056, kQuadOrPair & ~kAvx},
    {7, 2432, 0, 2080, kQuadOrPair},
    {10, 17664, 0, 16416, kQuadOrPair},
    {11, 35072, 4160, 32800, kQuadOrPair},
    {14, 278784, 32832, 262176, kQuadOrPair},
    {16, 1114368, 131136, 1048608, kSsse3 | kSse42 | kAvx},
    {17, 2228480, 262208, 2097184, kAvx},
    {15, -1, 65600, 32800, kSse3},
    {17, -1, 262208, 131104, kSse3},
    {18, -1, 524352, 262176, kSse3},
    {19, -1, 1048640, 131104, kSse3},
    {20, -1, 2097216, 262176, kSse3},
    {18, 2164992, 524352, 65568, kSsse3 | kSse42},
    {18, 2361600, 524352, 262176, kAvx},
    {21, 18883840, 4194368, 2097184, kAvx},
    {22, 33834240, 8388672, 262176, kAvx},
    {26, 539493632, 134217792, 262176, kAvx},
    {27, 1078985984, 268435520, 524320, kAvx},
    {6, 1344, 0, 0, kSse2},
    {10, 17664, 0, 0, kSse2},
    {11, 26880, 4160, 0, kSse2},
    {12, 74272, 9312, 1056, kSse2},
    {20, 17858848, 2130528, 32800, kSse2},
    {21, 35791680, 4213152, 16416, kSse2},
    {26, 1142968640, 134267776, 32800, kSse2},
};

TEST(Cpow2Record, SizeTriplesOfEveryBuild) {
  cpow2_api api = cpow2_this_build();
  const unsigned me = 1u << (forced_class() < 0 ? 0 : forced_class());
  for (const Sizes& s : kSizes) {
    if (!(s.builds & me)) continue;
    int32_t r = -1, i = -1, w = -1;
    ASSERT_EQ(api.get_size(s.order, 8, 0, &r, &i, &w), 0) << s.order;
    if (s.record >= 0) {
      EXPECT_EQ(r, s.record) << "order " << s.order;
    }
    EXPECT_EQ(i, s.init) << "order " << s.order;
    EXPECT_EQ(w, s.work) << "order " << s.order;
  }
}

TEST(Cpow2Record, StatusPrecedenceOfTheSizeQuery) {
  cpow2_api api = cpow2_this_build();
  int32_t r, i, w;
  EXPECT_EQ(api.get_size(28, 8, 0, &r, &i, &w), -15);
  EXPECT_EQ(api.get_size(28, 3, 0, &r, &i, &w), -16);  // scale type before the build's limit
  EXPECT_EQ(api.get_size(28, 8, 0, &r, &i, nullptr), -8);
  EXPECT_EQ(api.get_size(31, 3, 0, nullptr, nullptr, nullptr), -15);
  EXPECT_EQ(api.get_size(-1, 8, 0, &r, &i, &w), -15);
  EXPECT_EQ(api.get_size(27, 8, 0, &r, &i, &w) == -15, api.max_order == 26);
}

TEST(Cpow2Record, ScaleTypesSetFlagsAndFactor) {
  cpow2_api api = cpow2_this_build();
  struct {
    int32_t type, fwd, bwd;
    double scale;
  } cases[] = {{8, 0, 0, 0.0}, {1, 1, 0, 0.25}, {2, 0, 1, 0.25}, {4, 1, 1, 0.5}};
  for (auto c : cases) {
    alignas(32) static char block[256];
    zeb_dft_cpow2_plan* p = nullptr;
    ASSERT_EQ(api.init(&p, 2, c.type, 0, block, nullptr), 0);
    EXPECT_EQ(p->magic, 7);
    EXPECT_EQ(p->forward_scaled, c.fwd);
    EXPECT_EQ(p->backward_scaled, c.bwd);
    EXPECT_EQ(p->scale, c.scale) << "scale type " << c.type;
  }
}

TEST(Cpow2Record, RecordStartsAtTheNext32ByteBoundary) {
  cpow2_api api = cpow2_this_build();
  int32_t r, i, w;
  ASSERT_EQ(api.get_size(3, 8, 0, &r, &i, &w), 0);
  std::vector<char> raw(r + 64);
  char* block = raw.data() + ((40 - reinterpret_cast<uintptr_t>(raw.data()) % 32) % 32);  // 8 mod 32
  ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 8u);
  zeb_dft_cpow2_plan* p = nullptr;
  ASSERT_EQ(api.init(&p, 3, 8, 0, block, nullptr), 0);
  EXPECT_EQ(reinterpret_cast<char*>(p), block + 24);
}

// The magic word is written last: an init that fails leaves none.
TEST(Cpow2Record, FailedInitLeavesNoValidRecord) {
  cpow2_api api = cpow2_this_build();
  int32_t r, i, w;
  ASSERT_EQ(api.get_size(11, 8, 0, &r, &i, &w), 0);
  ASSERT_GT(i, 0);
  std::vector<char> raw(r + 32, 0x5a);
  zeb_dft_cpow2_plan* p = nullptr;
  EXPECT_EQ(api.init(&p, 11, 8, 0, raw.data(), nullptr), -8);
  EXPECT_EQ(p, nullptr);
  const zeb_dft_cpow2_plan* rec =
      reinterpret_cast<const zeb_dft_cpow2_plan*>((reinterpret_cast<uintptr_t>(raw.data()) + 31) & ~uintptr_t(31));
  EXPECT_EQ(rec->magic, 0);
  EXPECT_EQ(api.init(&p, 11, 3, 0, raw.data(), nullptr), -16);
  EXPECT_EQ(rec->magic, 0);
  EXPECT_EQ(p, nullptr);
}

TEST(Cpow2Record, CreateWorkSizeAndFree) {
  cpow2_api api = cpow2_this_build();
  void* h = nullptr;
  ASSERT_EQ(api.create(&h, 9, 8, 0), 0);
  int32_t bytes = -1, r, i, w;
  ASSERT_EQ(api.work_size(h, &bytes), 0);
  ASSERT_EQ(api.get_size(9, 8, 0, &r, &i, &w), 0);
  EXPECT_EQ(bytes, w);
  EXPECT_EQ(api.free(h), 0);
  EXPECT_EQ(api.create(nullptr, 12, 8, 0), -8);
}

}  // namespace

namespace {

int conj_copy(int cls, const double* s, double* d, int32_t n) {
  switch (cls) {
    case 0: return zeb_dft_conj_copy_sse2(s, d, n);
    case 1: return zeb_dft_conj_copy_sse3(s, d, n);
    case 2: return zeb_dft_conj_copy_ssse3(s, d, n);
    case 3: return zeb_dft_conj_copy_sse42(s, d, n);
    default: return zeb_dft_conj_copy_avx(s, d, n);
  }
}

TEST(Cpow2ConjCopy, StatusesAndInPlace) {
  const int cls = forced_class() < 0 ? 0 : forced_class();
  double a[6] = {1, 2, 3, -4, 5, 0.0}, keep[6];
  std::memcpy(keep, a, sizeof a);
  EXPECT_EQ(conj_copy(cls, a, a, 0), -6);
  EXPECT_EQ(0, std::memcmp(a, keep, sizeof a));
  EXPECT_EQ(conj_copy(cls, nullptr, a, 3), -8);
  ASSERT_EQ(conj_copy(cls, a, a, 3), 0);
  const double want[6] = {1, -2, 3, 4, 5, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], want[i]) << i;
  // a zero imaginary part: +0.0 where the build subtracts, -0.0 where it flips the sign bit
  EXPECT_EQ(std::signbit(a[5]), cls != 0);
}

}  // namespace
