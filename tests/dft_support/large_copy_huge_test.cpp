// A copy whose byte count does not fit 32 bits copies every byte, in every
// build this machine runs: the drivers ignore the copy's status, so a count
// that wrapped would silently copy nothing.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

#include "dft/support/large_copy.h"
#include "tests/support/reference_dft.h"

namespace {

TEST(LargeCopyHuge, CountsBeyond32Bits) {
  const struct {
    const char* name;
    int cls;
    int32_t (*copy)(const void*, void*, int64_t);
  } builds[] = {{"sse3", 1, zeb_dft_sup_copy_sse3},
                {"ssse3", 2, zeb_dft_sup_copy_ssse3},
                {"sse42", 3, zeb_dft_sup_copy_sse42},
                {"avx", 4, zeb_dft_sup_copy_avx}};
  const int64_t n = (INT64_C(1) << 31) + 80;
  const size_t bytes = (size_t)n + 4096;
  // Untouched source pages read as zeros; marks at the start, around 2^31
  // and at the end.
  auto* src = (unsigned char*)mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  auto* dst = (unsigned char*)mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(src, MAP_FAILED);
  ASSERT_NE(dst, MAP_FAILED);
  const int64_t marks[] = {0, 1, 4095, (INT64_C(1) << 31) - 1, INT64_C(1) << 31, n - 1};
  for (int64_t m : marks) src[m] = (unsigned char)(m % 251 + 1);
  for (const auto& b : builds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int64_t m : marks) dst[m] = 0;
    dst[n] = 0xA5;
    EXPECT_EQ(b.copy(src, dst, n), 0) << b.name;
    for (int64_t m : marks) EXPECT_EQ(dst[m], src[m]) << b.name << " byte " << m;
    EXPECT_EQ(dst[n], 0xA5) << b.name << ": the byte after the destination";
  }
  munmap(src, bytes);
  munmap(dst, bytes);
}

}  // namespace
