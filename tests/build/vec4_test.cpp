// Each build's vec4 operations give every lane the value of the same
// operation on the doubles one at a time, bit for bit: the two-register form
// of the SSE builds and the 256-bit form of the AVX builds alike.
#include <gtest/gtest.h>

#include "service/build/build_list.h"
#include "tests/support/reference_dft.h"

#define ZEB_VEC4_PROBE(sfx) extern "C" int zeb_test_vec4_faults_##sfx(const char** failed);
ZEB_FOR_EACH_BUILD(ZEB_VEC4_PROBE)

namespace {
#define ZEB_VEC4_ROW(sfx) zeb_test_vec4_faults_##sfx,
int (*const kFaults[])(const char**) = {ZEB_FOR_EACH_BUILD(ZEB_VEC4_ROW)};
}  // namespace

TEST(Vec4, EveryOperationOfEveryBuildMatchesTheLanes) {
  for (int k = 0; k < int(sizeof kFaults / sizeof kFaults[0]); ++k) {
    if (!zeb_test::machine_supports_class(k)) continue;
    const char* failed = "";
    EXPECT_EQ(kFaults[k](&failed), 0) << "class " << k << ", first " << failed;
  }
}
