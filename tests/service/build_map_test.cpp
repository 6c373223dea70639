// The preprocessor's reading of class maps: each build a map names once,
// at the first class it serves, and no member for none or baseline.
#include "service/build/build_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#define NAME(arg, b) arg #b,
std::vector<std::string> builds_of_mixed() {
  return {ZEB_MAP_EACH_BUILD(NAME, "", ssse3, ssse3, none, sse42, baseline, ssse3)};
}
std::vector<std::string> builds_of_own() { return {ZEB_MAP_EACH_BUILD(NAME, "", ZEB_BUILD_SUFFIXES)}; }
std::vector<std::string> builds_of_repeats() { return {ZEB_MAP_EACH_BUILD(NAME, "", avx2, avx, avx2, avx, sse2, avx)}; }
std::vector<std::string> builds_of_nothing() {
  return {ZEB_MAP_EACH_BUILD(NAME, "", none, none, baseline, none, baseline, none)};
}
#undef NAME
#define SUFFIX(b) #b,
std::vector<std::string> suffixes_of_mixed() {
  return {ZEB_MAP_EACH_SUFFIX(SUFFIX, ssse3, ssse3, none, sse42, baseline, ssse3)};
}
#undef SUFFIX

TEST(BuildMap, EachBuildOnceInOrderOfFirstClass) {
  EXPECT_EQ(builds_of_mixed(), (std::vector<std::string>{"ssse3", "sse42"}));
  EXPECT_EQ(builds_of_own(), (std::vector<std::string>{"sse2", "sse3", "ssse3", "sse42", "avx", "avx2"}));
  EXPECT_EQ(builds_of_repeats(), (std::vector<std::string>{"avx2", "avx", "sse2"}));
  EXPECT_TRUE(builds_of_nothing().empty());
  EXPECT_EQ(suffixes_of_mixed(), builds_of_mixed());
}

}  // namespace
