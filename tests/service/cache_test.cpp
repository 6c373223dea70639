// Cache sizes from CPUID leaves 4 and 2, the fixed tables of the
// reproducibility branch, and the processor probes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <vector>

#include "service/cache.h"
#include "service/platform.h"
#include "service/service.h"
#include "tests/service/child.h"
#include "tests/service/fake_cpu.h"

using namespace zeb_test;

namespace {

// Leaf 4 reports the type in the low bits of EAX; type 0 there means no further cache, so a zeroed
// entry ends the list.
enum { kData = 1, kInstruction = 2, kUnified = 3 };

struct Leaf4 {
  uint32_t type, line, partitions, ways, sets;
};

// Takes the processor by value, so the caller's base stays as it was. Entries past the given
// caches keep the base's leaf 4 contents.
FakeCpu cpu_with_caches(FakeCpu cpu, std::vector<Leaf4> caches) {
  for (size_t i = 0; i < caches.size(); ++i) {
    const Leaf4& c = caches[i];
    cpu.leaf4[i][0] = c.type;
    // Leaf 4 holds counts minus one: line size from bit 0, partitions from bit 12, ways from bit
    // 22, and sets in ECX. For kL1d EBX is 63 | 7 << 22 and ECX is 63, which multiplies back to 64
    // * 1 * 8 * 64 = 32768.
    cpu.leaf4[i][1] = (c.line - 1) | (c.partitions - 1) << 12 | (c.ways - 1) << 22;
    cpu.leaf4[i][2] = c.sets - 1;
  }
  return cpu;
}

const Leaf4 kL1d{kData, 64, 1, 8, 64};        // 32 KiB
const Leaf4 kL1i{kInstruction, 64, 1, 8, 64};  // 32 KiB
const Leaf4 kL2{kUnified, 64, 1, 4, 1024};     // 256 KiB
const Leaf4 kL3{kUnified, 64, 1, 16, 8192};    // 8 MiB
const Leaf4 kL4{kUnified, 64, 1, 16, 65536};   // 64 MiB

// Instruction caches are neither counted nor given a slot, so kL2 lands right behind kL1d in the
// first row. In the second row the fifth cache is dropped and the count stays at 4.
TEST(CacheWalk, RecordsDataAndUnifiedCachesInLeafOrder) {
  const struct {
    const char* what;
    std::vector<Leaf4> caches;
    std::vector<int32_t> expected;  // {count, four sizes}
  } cases[] = {
      {"instruction cache between data caches", {kL1d, kL1i, kL2, kL3},
       {3, 32768, 262144, 8388608, 0}},
      {"at most four levels", {kL1d, kL2, kL3, kL4, kL3}, {4, 32768, 262144, 8388608, 67108864}},
      {"only instruction caches", {kL1i, kL1i}, {0, 0, 0, 0, 0}},
      {"no leaf-4 data", {}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const FakeCpu cpu = cpu_with_caches(avx2_cpu(), c.caches);
    install_fake_cpu(&cpu);
    // No expected value is -9, so a slot the walk leaves unwritten shows up; unused slots have to
    // come back as 0.
    int32_t table[5] = {-9, -9, -9, -9, -9};
    zeb_serv_cache_walk_leaf4(table);
    EXPECT_EQ(std::vector<int32_t>(table, table + 5), c.expected) << c.what;
  }
  // The fake was installed by address and cpu lived only inside the loop, so the pointer is
  // withdrawn before another test runs a probe.
  install_fake_cpu(nullptr);
}

// Answers of the cache-size queries for levels -1..5, then cache_sizes, from
// a fresh process; the child prints them.
std::vector<int32_t> cache_answers_in_child(const FakeCpu& cpu, const char* cbwr) {
  const ChildResult r = run_in_child([&] {
    unsetenv("ZEB_DEBUG_CPU_TYPE");
    unsetenv("ZEB_CBWR");
    if (cbwr) setenv("ZEB_CBWR", cbwr, 1);
    install_fake_cpu(&cpu);
    for (int level = -1; level <= 5; ++level) printf("%d ", zeb_serv_cache_size(level));
    int32_t all[5];
    zeb_serv_cache_sizes(all);
    // A null table must be survived; a crash here would make the exit code -1.
    zeb_serv_cache_sizes(nullptr);
    for (int32_t v : all) printf("%d ", v);
    return 0;
  });
  EXPECT_EQ(r.exit_code, 0);
  std::istringstream in(r.output);
  std::vector<int32_t> answers;
  for (int32_t v; in >> v;) answers.push_back(v);
  return answers;
}

// Level 0 asks for the largest cache and gives 0 when there is none, while a numbered level
// without a cache gives -1. A named branch replaces the processor's sizes: under AVX the 8 MiB of
// kL3 is reported as 4 MiB. AUTO picks the table by processor, with three levels on avx and two on
// sse3.
TEST(CacheSize, LevelsByBranch) {
  const FakeCpu avx = cpu_with_caches(avx_cpu(), {kL1d, kL1i, kL2, kL3});
  const FakeCpu sse3 = cpu_with_caches(sse3_cpu(), {kL1d, kL2, kL3});
  const FakeCpu bare = avx_cpu();
  const struct {
    const char* what;
    const FakeCpu* cpu;
    const char* cbwr;
    // levels -1, 0, 1, 2, 3, 4, 5, then {count, sizes 1..4}
    std::vector<int32_t> expected;
  } cases[] = {
      {"no branch: the processor's caches", &avx, nullptr,
       {-1, 8388608, 32768, 262144, 8388608, -1, -1, 3, 32768, 262144, 8388608, 0}},
      {"no branch, no leaf-4 data", &bare, nullptr, {-1, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0}},
      {"AVX", &avx, "AVX", {-1, 4194304, 32768, 262144, 4194304, -1, -1, 3, 32768, 262144, 4194304, 0}},
      {"SSE4_2", &sse3, "SSE4_2", {-1, 4194304, 32768, 262144, 4194304, -1, -1, 3, 32768, 262144, 4194304, 0}},
      {"SSE2", &avx, "SSE2", {-1, 262144, 32768, 262144, -1, -1, -1, 2, 32768, 262144, 0, 0}},
      {"SSE4_1", &avx, "SSE4_1", {-1, 262144, 32768, 262144, -1, -1, -1, 2, 32768, 262144, 0, 0}},
      {"AUTO on SSE3", &sse3, "AUTO", {-1, 262144, 32768, 262144, -1, -1, -1, 2, 32768, 262144, 0, 0}},
      {"AUTO on AVX", &avx, "AUTO", {-1, 4194304, 32768, 262144, 4194304, -1, -1, 3, 32768, 262144, 4194304, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(cache_answers_in_child(*c.cpu, c.cbwr), c.expected) << c.what;
}

// The table's order decides, not that of the registers: in the first case 0x43 sits in EAX and
// 0x49 in EDX, but the row for 0x49 comes first and gives 4 MiB.
TEST(CacheProbes, Leaf2TableLookup) {
  // The row for 0x01 is a trap: AL = 1 would give 77 if it were read as a descriptor. The zero row
  // ends the table, which is passed without a length.
  const zeb_serv_leaf2_size_row table[] = {{0x49, 4 << 20}, {0x43, 512 << 10}, {0x01, 77}, {0, 0}};
  const struct {
    const char* what;
    uint32_t leaf2[4];
    int32_t expected;
  } cases[] = {
      {"first row wins over a later match", {0x00004301, 0, 0, 0x49}, 4 << 20},
      {"descriptor in EAX byte 3", {0x43000001, 0, 0, 0}, 512 << 10},
      {"AL is not 1", {0x00004302, 0x49, 0, 0}, -1},
      {"register with bit 31 holds nothing", {0x00000001, 0x80000049, 0, 0}, -1},
      {"AL itself is not a descriptor", {0x00000001, 0, 0, 0}, -1},
      {"no matching row", {0x00000001, 0x0000ff42, 0, 0}, -1},
  };
  for (const auto& c : cases) {
    FakeCpu cpu;
    for (int i = 0; i < 4; ++i) cpu.leaf2[i] = c.leaf2[i];
    install_fake_cpu(&cpu);
    EXPECT_EQ(zeb_serv_rt_leaf2_cache_size(table), c.expected) << c.what;
  }
  install_fake_cpu(nullptr);
}

// Where several descriptors match, the larger size wins: 0x43004900 names 512 KiB and 4 MiB and
// gives 4 MiB.
TEST(CacheProbes, LargestLeaf2CacheForTheZeroFill) {
  const struct {
    uint32_t descriptors;  // in EBX, with AL = 1 in EAX
    int32_t expected;
  } cases[] = {{0xEC, 24 << 20}, {0xEB, 18 << 20}, {0x4D, 16 << 20}, {0x4C, 12 << 20},
               {0x47, 8 << 20},  {0x4E, 6 << 20},  {0x29, 4 << 20},  {0x48, 3 << 20},
               {0x85, 2 << 20},  {0x78, 1 << 20},  {0x43, 512 << 10}, {0x43004900, 4 << 20},
               {0x3D, 0},        {0x21, 0}};
  FakeCpu cpu;
  cpu.leaf2[0] = 1;
  install_fake_cpu(&cpu);
  for (const auto& c : cases) {
    cpu.leaf2[1] = c.descriptors;
    EXPECT_EQ(zeb_serv_leaf2_large_cache_size(), c.expected) << std::hex << c.descriptors;
  }
  // 0xEC gave 24 MiB above, so the 0 now comes from the vendor check. Changing the installed fake
  // in place works because the probes read it afresh.
  cpu.leaf2[1] = 0xEC;
  cpu.vendor = "OtherVendor!";
  EXPECT_EQ(zeb_serv_leaf2_large_cache_size(), 0);
  EXPECT_EQ(zeb_serv_rt_vendor_is_expected(), 0);
  cpu.max_leaf = 13;
  EXPECT_EQ(zeb_serv_rt_max_leaf(), 13);
  install_fake_cpu(nullptr);
}

// A child per case is needed because the answer is kept for the life of the process.
TEST(SupportCacheSize, LargestCacheFoundOnceAndRemembered) {
  FakeCpu with_l3 = cpu_with_caches(avx2_cpu(), {kL1d, kL1i, kL2, kL3});
  FakeCpu instruction_only = cpu_with_caches(avx2_cpu(), {kL1i});
  FakeCpu foreign = with_l3;
  foreign.vendor = "OtherVendor!";
  FakeCpu leaf2_only = avx2_cpu();
  leaf2_only.max_leaf = 2;
  // AL = 1 and descriptor 0x3D in byte 2; with the highest leaf at 2, leaf 4 cannot supply the
  // answer.
  leaf2_only.leaf2[0] = 0x003D0001;  // 384 KiB
  FakeCpu leaf1_only = with_l3;
  leaf1_only.max_leaf = 1;
  const struct {
    const char* what;
    const FakeCpu* cpu;
    int status, size;
  } cases[] = {{"leaf 4", &with_l3, 0, 8388608},       {"instruction caches only", &instruction_only, 37, 0},
               {"another vendor", &foreign, 36, 0},    {"leaf 2 only", &leaf2_only, 0, 384 << 10},
               {"highest leaf 1", &leaf1_only, 36, 0}};
  for (const auto& c : cases) {
    const int code = run_in_child([&] {
      install_fake_cpu(c.cpu);
      int32_t size = -5, again = -5;
      if (zeb_dft_sup_cache_size(nullptr) != -8) return 1;
      const int status = zeb_dft_sup_cache_size(&size);
      // An unchanged count after the second call shows that the answer was remembered, for the
      // failing cases too.
      const int calls = fake_cpuid_calls;
      const int second = zeb_dft_sup_cache_size(&again);
      // Reported through the exit code, since a failed EXPECT in the child would not reach the
      // parent.
      return status == c.status && size == c.size && second == status && again == size &&
                     fake_cpuid_calls == calls
                 ? 0
                 : 1;
    }).exit_code;
    EXPECT_EQ(code, 0) << c.what;
  }
}

}  // namespace
