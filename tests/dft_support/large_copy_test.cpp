// The large copy of the class this process runs as: statuses and their
// order; exact copies at every small length and alignment, guards untouched;
// the cached paths' alignments and directions; the streaming decision and
// streamed copies on synthetic processors behind the CPUID seam.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/large_copy.h"
#include "tests/service/child.h"
#include "tests/service/fake_cpu.h"
#include "tests/support/reference_dft.h"

namespace {

struct Copy {
  const char* name;
  int32_t (*copy)(const void*, void*, int32_t);
  int32_t (*streams)(int64_t);
};

#define ZEB_TEST_COPY(b) \
  Copy { #b, zeb_dft_sup_copy_##b, zeb_dft_sup_copy_streams_##b }

// The member serving this process's class (none for SSE2).
const Copy* this_build() {
  static const Copy builds[] = {ZEB_TEST_COPY(sse3), ZEB_TEST_COPY(ssse3), ZEB_TEST_COPY(sse42), ZEB_TEST_COPY(avx)};
  const int k = zeb_test::forced_class() < 0 ? 0 : zeb_test::forced_class();
  return k == 0 ? nullptr : &builds[k >= 4 ? 3 : k - 1];
}
int this_class() { return zeb_test::forced_class() < 0 ? 0 : zeb_test::forced_class(); }

constexpr unsigned char kGuard = 0xA5;
constexpr size_t kPad = 128;

// Source bytes at s_off and a guarded destination at d_off of 4096-aligned
// buffers: copies n bytes, then checks the copy and every byte around it.
struct Buffers {
  explicit Buffers(size_t n) : src(n + 2 * 4096 + kPad), dst(n + 2 * 4096 + kPad) {
    for (size_t i = 0; i < src.size(); ++i) src[i] = (unsigned char)(i * 131 + (i >> 8) * 7 + 1);
  }
  unsigned char* page(std::vector<unsigned char>& v) {
    return (unsigned char*)(((uintptr_t)v.data() + 4095) & ~(uintptr_t)4095);
  }
  // Empty when the copy is exact, else what went wrong.
  std::string check(const Copy& c, int32_t n, size_t s_off, size_t d_off) {
    std::memset(dst.data(), kGuard, dst.size());
    unsigned char* s = page(src) + s_off;
    unsigned char* d = page(dst) + d_off;
    if (c.copy(s, d, n) != 0) return "status";
    if (std::memcmp(s, d, n) != 0) return "content";
    for (unsigned char* p = dst.data(); p < dst.data() + dst.size(); ++p)
      if ((p < d || p >= d + n) && *p != kGuard) return "byte outside the destination written";
    return "";
  }
  std::vector<unsigned char> src, dst;
};

class LargeCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    build = this_build();
    if (!build) GTEST_SKIP() << "the SSE2 build has no large copy";
  }
  const Copy* build = nullptr;
};

TEST_F(LargeCopy, StatusesNullFirstThenCount) {
  unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[8] = {};
  const struct {
    const void* s;
    void* d;
    int32_t n;
    int32_t status;
  } cases[] = {{nullptr, dst, 8, -8}, {src, nullptr, 8, -8}, {nullptr, nullptr, 0, -8}, {nullptr, dst, -1, -8},
               {src, dst, 0, -6},     {src, dst, -1, -6},   {src, dst, -8, -6},         {src, dst, INT32_MIN, -6}};
  for (const auto& c : cases) {
    EXPECT_EQ(build->copy(c.s, c.d, c.n), c.status) << build->name << " n " << c.n;
    for (unsigned char b : dst) EXPECT_EQ(b, 0) << "a refused copy writes nothing";
  }
}

TEST_F(LargeCopy, EverySmallLengthAtEveryAlignment) {
  Buffers b(64);
  for (int64_t n = 1; n < 64; ++n)
    for (size_t s_off = 0; s_off < 16; ++s_off)
      for (size_t d_off = 0; d_off < 64; ++d_off) {
        const std::string fault = b.check(*build, n, s_off, d_off);
        ASSERT_EQ(fault, "") << build->name << " n " << n << " source +" << s_off << " destination +" << d_off;
      }
}

// The cached paths: sources misaligned by 1, 4, 8 and 12 bytes against an
// aligned destination, misaligned destinations, and both aligned at page
// offsets that copy forwards and backwards.
TEST_F(LargeCopy, CachedPathsAtAlignmentsAndDirections) {
  const int64_t lengths[] = {64, 79, 80, 143, 1000, 5000, 0x4000 + 7, 70001};
  const struct {
    size_t s_off, d_off;
  } places[] = {{0, 0},  {16, 0}, {160, 0}, {176, 0}, {0, 16}, {0, 4000}, {4000, 0}, {1, 0},
                {4, 0},  {8, 0},  {12, 0},  {0, 1},   {0, 8},  {3, 7},    {12, 40}, {36, 4}};
  Buffers b(70001);
  for (int64_t n : lengths)
    for (const auto& p : places) {
      const std::string fault = b.check(*build, n, p.s_off, p.d_off);
      EXPECT_EQ(fault, "") << build->name << " n " << n << " source +" << p.s_off << " destination +" << p.d_off;
    }
}

// A processor of the expected vendor with one 512 KiB data cache in leaf 4,
// the given leaf-2 descriptor byte and cores per package.
zeb_test::FakeCpu machine(uint32_t leaf2_descriptor, uint32_t cores) {
  zeb_test::FakeCpu cpu = zeb_test::avx2_cpu();
  cpu.leaf2[0] = leaf2_descriptor << 8 | 1;
  cpu.leaf4[0][0] = 1 | (cores - 1) << 26;           // data cache
  cpu.leaf4[0][1] = 63 | (0u << 12) | (7u << 22);    // 64-byte lines, 1 partition, 8 ways
  cpu.leaf4[0][2] = 1023;                            // 1024 sets: 512 KiB
  return cpu;
}

// The smallest count that streams on each machine, per class; -1: none.
TEST_F(LargeCopy, StreamsAboveItsThresholdOnly) {
  constexpr uint8_t k2MiB = 0x7D, k4MiB = 0x49;
  zeb_test::FakeCpu two = machine(k2MiB, 2), four = machine(k4MiB, 1), foreign = two;
  foreign.vendor = "OtherVendor!";
  const int k = this_class();
  const bool avx = k >= 4, sse3 = k == 1;
  const struct {
    const char* what;
    const zeb_test::FakeCpu* cpu;
    int64_t from;
  } cases[] = {
      // AVX: above 1 MiB and above the 512 KiB cache of leaf 4.  SSE4.2 and
      // SSSE3: from 1 MiB and half the leaf-2 size.  SSE3: from 512 KiB and
      // half the leaf-2 size per core.
      {"2 MiB leaf-2 cache, 2 cores", &two, avx ? 0x100001 : sse3 ? 0x80000 : 0x100000},
      {"4 MiB leaf-2 cache, 1 core", &four, avx ? 0x100001 : 0x200000},
      {"another vendor", &foreign, -1},
  };
  for (const auto& c : cases) {
    const int code = zeb_test::run_in_child([&] {
      zeb_test::install_fake_cpu(c.cpu);
      const int64_t probes[] = {c.from - 1, c.from, 0x7FFFFFFF, INT64_C(0x100000000)};
      for (int64_t n : probes) {
        if (n <= 0) continue;
        if (build->streams(n) != (c.from > 0 && n >= c.from)) return 1;
      }
      return c.from > 0 || build->streams(INT64_C(0x100000000)) == 0 ? 0 : 2;
    }).exit_code;
    EXPECT_EQ(code, 0) << build->name << ": " << c.what;
  }
}

// Streamed copies with tails of every kind of length, from misaligned and
// aligned sources into aligned and misaligned destinations.
TEST_F(LargeCopy, StreamedCopiesAreExact) {
  const zeb_test::FakeCpu cpu = machine(0x7D, 1);
  const int64_t lengths[] = {0x100001, 0x140000 + 77, 0x200000 - 9, 0x100000 + 63};
  const struct {
    size_t s_off, d_off;
  } places[] = {{0, 0}, {3, 0}, {8, 0}, {5, 16}, {0, 24}, {7, 9}};
  const int code = zeb_test::run_in_child([&] {
    zeb_test::install_fake_cpu(&cpu);
    Buffers b(0x200000);
    for (int64_t n : lengths) {
      if (!build->streams(n)) return 1;
      for (const auto& p : places)
        if (b.check(*build, n, p.s_off, p.d_off) != "") return 2;
    }
    return 0;
  }).exit_code;
  EXPECT_EQ(code, 0) << build->name;
}

}  // namespace
