// The threads a real descriptor commits to: the size estimate, the cache
// limiter, the user-thread slot table and the flag bits that pick the compute
// road, on descriptor records filled by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "dft/real1d/d1d.h"
#include "service/service.h"

namespace {

// Every byte starts at zero, so fields not set here, user_thread_slots among them, read as zero or
// null; the null checks below rely on that.
dfti_descriptor record(int64_t n, int64_t count, int placement, int32_t threads) {
  dfti_descriptor d;
  std::memset(&d, 0, sizeof d);
  d.length = n;
  d.input_product = n;
  d.transform_count = count;
  d.placement = placement;
  d.thread_count = threads;
  d.user_threads = 1;
  d.normalised_rank = 1;
  d.input_stride = 1;
  d.output_stride = 1;
  return d;
}

}  // namespace

// The bytes are n * count * 8, doubled out of place where input and output are separate: 4096 * 16
// * 8 = 524288 in place. Four times the bytes, 2097152, doubles the estimate from 5 to 10.
TEST(RealThreads, EstimateGrowsWithTheSquareRootOfTheBytesTouched) {
  struct Case {
    int64_t n, count;
    int placement;
    int32_t expected;
  } cases[] = {
      {4096, 16, DFTI_IN_PLACE_MODE, 5},         // 524288 bytes
      {1 << 20, 2, DFTI_NOT_INPLACE, 43},        // 33554432 bytes
      {65536, 4, DFTI_IN_PLACE_MODE, 10},        // 2097152 bytes
      {6, 100, DFTI_NOT_INPLACE, 1},             // 9600 bytes
      {100, 2, DFTI_IN_PLACE_MODE, 0},           // below 8649 bytes: no bound
  };
  for (const Case& c : cases) {
    // The record asks for 8 threads, yet 43 is expected in one case: the estimate is not capped by
    // the request.
    dfti_descriptor d = record(c.n, c.count, c.placement, 8);
    EXPECT_EQ(zeb_dft_d1d_thread_estimate_sse2(&d), c.expected) << c.n << " x " << c.count;
    EXPECT_EQ(zeb_dft_d1d_thread_estimate_avx2(&d), c.expected) << c.n << " x " << c.count;
  }
}

TEST(RealThreads, SetUpFixesTheThreadCountAndTheRoad) {
  struct Case {
    const char* name;
    int64_t n, count, stride;
    int32_t users, threads, dynamic;
    int32_t expected_threads;
    // Bit 1 is expected clear in every case, so 5 means bits 0 and 2, and 1 means bit 0 alone.
    uint8_t expected_flags;  // bits 0 and 2
  } cases[] = {
      {"one transform", 64, 1, 1, 1, 8, 1, 1, 5},
      {"one strided transform", 64, 1, 2, 1, 8, 1, 1, 0},
      {"batch lowered by the estimate", 4096, 16, 1, 1, 8, 1, 5, 0},
      {"small batch in one thread", 6, 100, 1, 1, 8, 1, 1, 0},
      {"dynamic adjustment off", 6, 100, 1, 1, 8, 0, 8, 0},
      {"several user threads", 64, 1, 1, 4, 8, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dfti_descriptor d = record(c.n, c.count, DFTI_IN_PLACE_MODE, c.threads);
    d.input_stride = c.stride;
    d.user_threads = c.users;
    // All bits start set, so a flag the set-up should clear shows up, as does any change to bits 3
    // to 7.
    d.flags = 0xff;
    ASSERT_EQ(zeb_dft_d1d_thread_setup_sse42(&d, c.dynamic), 0);
    EXPECT_EQ(d.thread_count, c.expected_threads);
    EXPECT_EQ(d.flags & 7, c.expected_flags);
    EXPECT_EQ(d.flags & 0xf8, 0xf8) << "bits 3 to 7 keep their values";
    if (c.users > 1) {
      ASSERT_NE(d.user_thread_slots, nullptr);
      // Four user threads give 2 * 4 + 1 = 9 entries to check, all zero before any compute call.
      for (int w = 0; w < 2 * c.users + 1; ++w) EXPECT_EQ(d.user_thread_slots[w], 0);
      // The record never passes through the descriptor's own free call, so the test releases the
      // table.
      zeb_serv_free(d.user_thread_slots);
    } else {
      EXPECT_EQ(d.user_thread_slots, nullptr);
    }
  }
}

TEST(RealThreads, TooManyUserThreadsAreRefused) {
  dfti_descriptor d = record(64, 1, DFTI_IN_PLACE_MODE, 1);
  // This is 2^27; the refusal must return 1 and leave no table to free.
  d.user_threads = 134217728;
  EXPECT_EQ(zeb_dft_d1d_thread_setup_avx(&d, 1), 1);
  EXPECT_EQ(d.user_thread_slots, nullptr);
}
