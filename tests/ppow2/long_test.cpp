// The two lengths whose first region has the most work per part: sixteen
// threads with dynamic adjustment off give the bits of one thread.
#include <gtest/gtest.h>

#include "tests/ppow2/drivers.h"

using namespace ppow2_test;

TEST(ParallelPow2Long, SixteenThreadsGiveTheSerialBits) {
  const int32_t saved = zeb_serv_get_dynamic();
  zeb_serv_set_dynamic(0);
  for (int k : {25, 26}) {
    SCOPED_TRACE(testing::Message() << "N = 2^" << k);
    const std::vector<cd> x = zeb_test::random_complex(size_t{1} << k, 9);
    Driver drv(8, k, 16);
    ASSERT_EQ(drv.setup_status(), 0);
    const std::vector<cd> wide = drv.forward(x);
    drv.set_threads(1);
    EXPECT_TRUE(same_bits(drv.forward(x), wide));
  }
  zeb_serv_set_dynamic(saved);
}
