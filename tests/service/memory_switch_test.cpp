/* Run with the cache switches of the environment set or not; ZEB_TEST_CACHE
 * says whether thread buffers should come from the per-thread cache. */
#include "service/service.h"
#include "alloc_spy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(MemorySwitch, ThreadBuffersFollowTheEnvironment) {
  const char* expect = std::getenv("ZEB_TEST_CACHE");
  ASSERT_NE(expect, nullptr);
  const bool cached = std::strcmp(expect, "on") == 0;
  zeb_test::AllocSpy spy;
  void* p = zeb_serv_thread_buffer_alloc(1000, 128);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(spy.last_size(), cached ? 1000u + 128 : 1000u + 128 + 16);
  zeb_serv_thread_buffer_free(p);
  EXPECT_EQ(spy.frees(), cached ? 0 : 1);
}
