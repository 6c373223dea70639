// The engine's estimates and decomposition choice: the worked sizes, the
// strategy and classifier rules, the first radix, and the values that are
// refused with 7 and nothing written.
#include <gtest/gtest.h>

#include <cstdint>

#include "dft/engine/mr_engine.h"
#include "dft/engine/mr_nodes.h"

namespace {

// No expected size is negative, so an output still holding this after a refused call was not
// written.
constexpr int64_t kUntouched = -12345;

// The fields follow the argument order of the estimate and plan calls, with distance before
// stride.
struct Root {
  int64_t n, distance, stride, count, parts;
};

}  // namespace

TEST(EngineEstimate, WorkedSizes) {
  struct Case {
    Root r;
    // Plan and work are in bytes. The last two rows swap distance and stride around 100 x 5 in two
    // parts, and both need 8192 bytes of work, against 12800 for eight transforms in one part.
    int64_t strategy, plan, work;
  } cases[] = {
      {{66, 1, 1, 1, 1}, 9, 34304, 1280},   {{147, 1, 1, 1, 1}, 9, 50688, 2560}, {{20, 1, 1, 4, 1}, 1, 6656, 0},
      {{64, 1, 33, 32, 1}, 9, 7680, 0},      {{66, 1, 16, 16, 1}, 9, 34304, 16896},
      {{100, 1, 8, 8, 1}, 9, 32256, 12800},  {{100, 100, 1, 5, 2}, 9, 32256, 8192},
      {{100, 1, 5, 5, 2}, 9, 32256, 8192},
  };
  for (const Case& c : cases) {
    const Root& r = c.r;
    SCOPED_TRACE(testing::Message() << "n " << r.n << ", distance " << r.distance << ", stride " << r.stride
                                    << ", count " << r.count << ", parts " << r.parts);
    EXPECT_EQ(zeb_dft_mr_estimate_strategy(r.n, r.distance, r.stride), c.strategy);
    int64_t plan = kUntouched, work = kUntouched, entry = kUntouched;
    ASSERT_EQ(zeb_dft_mr_plan_size_estimate(&plan, r.n, r.distance, r.stride, r.count, r.parts), 0);
    ASSERT_EQ(zeb_dft_mr_work_size_estimate(&work, r.n, r.distance, r.stride, r.count, r.parts), 0);
    ASSERT_EQ(zeb_dft_mr_get_work_size(r.n, r.distance, r.stride, r.count, r.parts, &entry), 0);
    EXPECT_EQ(plan, c.plan);
    EXPECT_EQ(work, c.work);
    // The caller's buffer also has to hold the 272-byte arena header, so n = 66 alone needs 1280 +
    // 272 = 1552 bytes.
    EXPECT_EQ(entry, c.work + 272);
  }
}

// Unsupported lengths, parts below 1, strides and distances beyond 32 bits
// and a layout wider than its extent: 7 from every estimate and from plan
// creation, nothing written.
TEST(EngineEstimate, RefusedValuesWriteNothing) {
  const int64_t big = int64_t{1} << 32;
  // 68 is refused although it has a first radix, 4, because the remaining 17 cannot be decomposed.
  const Root cases[] = {
      {67, 1, 1, 1, 1},  {68, 1, 1, 1, 1},  {69, 1, 1, 1, 1},   {0, 1, 1, 1, 1},   {1, 1, 1, 1, 1},
      {100, 1, 8, 8, 0}, {100, 1, 8, 8, -2}, {100, 1, big, 8, 1}, {100, big + 1, 1, 8, 1}, {100, 1, -big, 8, 1},
      {100, 5, 2, 8, 1},  // the extent rule counts 40 elements; the batch spans 234
  };
  for (const Root& r : cases) {
    SCOPED_TRACE(testing::Message() << "n " << r.n << ", distance " << r.distance << ", stride " << r.stride
                                    << ", count " << r.count << ", parts " << r.parts);
    int64_t plan = kUntouched, work = kUntouched, entry = kUntouched;
    EXPECT_EQ(zeb_dft_mr_plan_size_estimate(&plan, r.n, r.distance, r.stride, r.count, r.parts), 7);
    EXPECT_EQ(zeb_dft_mr_work_size_estimate(&work, r.n, r.distance, r.stride, r.count, r.parts), 7);
    EXPECT_EQ(zeb_dft_mr_get_work_size(r.n, r.distance, r.stride, r.count, r.parts, &entry), 7);
    EXPECT_EQ(plan, kUntouched);
    EXPECT_EQ(work, kUntouched);
    EXPECT_EQ(entry, kUntouched);
    // The slot starts as a recognisable non-null pointer that is never dereferenced, so a refusal
    // that stored even nullptr would show.
    zeb_dft_mr_plan* slot = reinterpret_cast<zeb_dft_mr_plan*>(&plan);
    EXPECT_EQ(zeb_dft_mr_plan_create_fwd(&slot, r.n, r.distance, r.stride, r.count, r.parts), 7);
    EXPECT_EQ(slot, reinterpret_cast<zeb_dft_mr_plan*>(&plan));
  }
}

TEST(EngineEstimate, StrategyRules) {
  // Stride comes before distance here, the reverse of Root and of the call below. A direct length
  // runs strided (1) or contiguous (5) only if one of its steps is 1: 12 with steps 3 and 7
  // decomposes (9). At distance 1, stride 32 is still direct and 33 is not.
  struct Case {
    int64_t n, stride, distance, strategy;
  } cases[] = {
      {60, 1, 1, 1},  {16, 1, 1, 5}, {60, 1, 2, 5},  {60, 33, 1, 9}, {60, -4, 1, 1}, {128, 32, 1, 1},
      {17, 1, 1, 9},  {64, 33, 1, 9}, {64, 32, 1, 1}, {12, 3, 7, 9},  {12, 1, 7, 5},  {100, 1, 1, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zeb_dft_mr_estimate_strategy(c.n, c.distance, c.stride), c.strategy)
        << "n " << c.n << ", stride " << c.stride << ", distance " << c.distance;
}

TEST(EngineEstimate, FirstRadix) {
  // Each pair fits the largest codelet size that divides n without exceeding its square root: for
  // 96 the root is about 9.8, 9 does not divide, so 8 is taken. The cofactor is not checked, so
  // 221 gives 13 and leaves 17.
  const int64_t found[][2] = {{4, 2},    {8, 2},     {12, 3},    {16, 4},    {36, 6},     {64, 8},
                              {68, 4},   {96, 8},    {100, 10},  {121, 11},  {221, 13},   {225, 15},
                              {256, 16}, {400, 20},  {625, 25},  {1024, 32}, {4096, 64}};
  for (const auto& f : found) {
    int64_t r = 0;
    ASSERT_EQ(zeb_dft_mr_first_radix(&r, f[0]), 0) << f[0];
    EXPECT_EQ(r, f[1]) << f[0];
  }
  // 289 and 323 have no divisor but 17 and 19 up to their roots, and 5 and 7 have none at all. The
  // status is 3 here, not the 7 of the estimates.
  for (int64_t n : {5, 7, 17, 289, 323, 3, 1, 0, -6}) {
    int64_t r = kUntouched;
    EXPECT_EQ(zeb_dft_mr_first_radix(&r, n), 3) << n;
    EXPECT_EQ(r, kUntouched) << n;
  }
}

TEST(EngineEstimate, Classifiers) {
  // Codes 1 to 19 are codelet indices, 0 means unsupported, and 20 and 21 are the two decomposed
  // forms. The pairs of rows bracket the switch, near the square root of n: 66 gives 20 at count 8
  // and 21 at 9. At stride 1, n = 42 stays at 20 even for count 100, while 40 still depends on the
  // count.
  struct Case {
    int64_t n, stride, count, ip;
  } ip[] = {{20, 7, 100, 16}, {64, 3, 9, 19}, {2, 5, 5, 1},   {17, 1, 1, 0},  {41, 1, 1, 0},   {1, 1, 1, 0},
            {-6, 1, 1, 0},    {40, 1, 6, 20}, {40, 1, 7, 21}, {42, 1, 100, 20}, {66, 2, 8, 20}, {66, 2, 9, 21},
            {96, 2, 10, 20},  {96, 2, 11, 21}, {4096, 2, 64, 20}, {4096, 2, 65, 21}, {35, 1, 6, 20}, {35, 1, 7, 21}};
  for (const Case& c : ip) EXPECT_EQ(zeb_dft_mr_classify_ip(c.n, 0, c.stride, 0, c.count), c.ip) << c.n;
  // Out of place the unit route needs both strides and takes n = 40.
  EXPECT_EQ(zeb_dft_mr_classify_oop(40, 0, 1, 0, 100, 0, 1, 0), 20);
  EXPECT_EQ(zeb_dft_mr_classify_oop(40, 0, 1, 0, 7, 0, 2, 0), 21);
  EXPECT_EQ(zeb_dft_mr_classify_oop(42, 0, 1, 0, 100, 0, 2, 0), 21);
  EXPECT_EQ(zeb_dft_mr_classify_oop(17, 0, 1, 0, 1, 0, 1, 0), 0);
}

TEST(EngineEstimate, TwiddleBytes) {
  // A row holds radix - 1 pairs of 32 bytes, a copy is rounded up to 256, and the estimate adds
  // 512. Radix 6 with 11 rows: 1760 rounds to 1792, two copies make 3584, plus 512 is 4096. Radix
  // 5 has one copy: 384 rounds to 512, plus 512 is 1024.
  const int64_t cases[][3] = {{6, 1, 1024}, {9, 1, 1024}, {64, 1, 4608}, {5, 3, 1024}, {6, 11, 4096}, {64, 8, 32768}};
  for (const auto& c : cases) {
    int64_t b = 0;
    ASSERT_EQ(zeb_dft_mr_twiddle_bytes(&b, c[0], c[1]), 0);
    EXPECT_EQ(b, c[2]) << "radix " << c[0] << ", rows " << c[1];
  }
  // 21, 24, 26, 33 and 63 have direct kernels but no codelet, so they cannot serve as twiddle
  // radices.
  for (int64_t r : {1, 17, 21, 24, 26, 33, 63, 65}) {
    int64_t b = kUntouched;
    EXPECT_EQ(zeb_dft_mr_twiddle_bytes(&b, r, 4), 7) << r;
    EXPECT_EQ(b, kUntouched);
  }
}
