// A default build runs the highest class its own machine has: the vendor it
// expects is the configuring machine's, so without the debug override the
// class in force is the one the processor's features give.
#include <gtest/gtest.h>

#include <cpuid.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "service/platform.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"

namespace {

std::string running_vendor() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  char v[12];
  __get_cpuid(0, &a, &b, &c, &d);
  std::memcpy(v, &b, 4);
  std::memcpy(v + 4, &d, 4);
  std::memcpy(v + 8, &c, 4);
  return std::string(v, 12);
}

TEST(DefaultClass, TheConfiguringMachineGetsItsBestClass) {
  const std::string configured = ZEB_TEST_CONFIGURE_VENDOR;
  if (configured.empty()) GTEST_SKIP() << "the configure-time probe found no vendor";
  if (configured != ZEB_TEST_EXPECTED_VENDOR) GTEST_SKIP() << "the build names another vendor";
  if (running_vendor() != configured) GTEST_SKIP() << "running on another vendor's processor";
  if (std::getenv("ZEB_DEBUG_CPU_TYPE") || std::getenv("ZEB_CBWR")) GTEST_SKIP() << "a class is forced or capped";
  EXPECT_STREQ(zeb_serv_platform_expected_vendor(), ZEB_TEST_CONFIGURE_VENDOR);
  int best = 0;
  for (int k = 1; k <= 5; ++k)
    if (zeb_test::machine_supports_class(k)) best = k;
  EXPECT_EQ(zeb_serv_cpu_type(), best);
}

}  // namespace
