// The CPUID probes on a synthetic processor, and the time stamp.
#include <gtest/gtest.h>
#include <string.h>

#include <chrono>
#include <thread>

#include "service/probes.h"
#include "tests/service/fake_cpu.h"

using namespace zeb_test;

namespace {

enum Register { kEbx, kEcx, kEdx };

uint32_t& leaf1(FakeCpu& cpu, Register reg) {
  return reg == kEbx ? cpu.leaf1_ebx : reg == kEcx ? cpu.leaf1_ecx : cpu.leaf1_edx;
}

TEST(CpuProbes, Leaf1FeatureBits) {
  const struct {
    const char* what;
    int32_t (*probe)(void);
    Register reg;
    int bit;
  } cases[] = {
      {"TSC", zeb_serv_rt_has_tsc, kEdx, 4},       {"MMX", zeb_serv_rt_has_mmx, kEdx, 23},
      {"SSE", zeb_serv_rt_has_sse, kEdx, 25},      {"SSE2", zeb_serv_rt_has_sse2, kEdx, 26},
      {"SSE3", zeb_serv_rt_has_sse3, kEcx, 0},     {"SSSE3", zeb_serv_rt_has_ssse3, kEcx, 9},
      {"SSE4.1", zeb_serv_rt_has_sse41, kEcx, 19}, {"SSE4.2", zeb_serv_rt_has_sse42, kEcx, 20},
      {"MOVBE", zeb_serv_rt_has_movbe, kEcx, 22},
  };
  for (const auto& c : cases) {
    FakeCpu only;
    leaf1(only, c.reg) = 1u << c.bit;
    FakeCpu all_but;
    all_but.leaf1_ebx = all_but.leaf1_ecx = all_but.leaf1_edx = ~0u;
    leaf1(all_but, c.reg) &= ~(1u << c.bit);
    install_fake_cpu(&only);
    EXPECT_EQ(c.probe(), 1) << c.what;
    install_fake_cpu(&all_but);
    EXPECT_EQ(c.probe(), 0) << c.what;
  }
  install_fake_cpu(nullptr);
}

TEST(CpuProbes, SeveralLogicalProcessorsPerPackage) {
  constexpr uint32_t kHtt = 1u << 28;
  const struct {
    const char* what;
    uint32_t edx, ebx;
    int32_t expected;
  } cases[] = {
      {"HTT with 2 logical processors", kHtt, 2u << 16, 1},
      {"HTT with 255", kHtt, 0xffu << 16, 1},
      {"HTT with 1", kHtt, 0xff00ff00u | 1u << 16, 0},  // APIC id and other fields set
      {"HTT with 0", kHtt, 0, 0},
      {"16 logical processors without HTT", ~kHtt, 16u << 16, 0},
  };
  for (const auto& c : cases) {
    FakeCpu cpu;
    cpu.leaf1_edx = c.edx;
    cpu.leaf1_ebx = c.ebx;
    install_fake_cpu(&cpu);
    EXPECT_EQ(zeb_serv_rt_has_htt(), c.expected) << c.what;
  }
  install_fake_cpu(nullptr);
}

TEST(CpuProbes, AvxUsable) {
  const struct {
    const char* what;
    uint32_t ecx;
    uint64_t xcr0;
    int32_t expected;
  } cases[] = {
      {"AVX, OSXSAVE, XMM and YMM state", kOsxsave | kAvx, 7, 1},
      {"XMM and YMM state without x87", kOsxsave | kAvx, 6, 1},
      {"without YMM state", kOsxsave | kAvx, 3, 0},
      {"without XMM state", kOsxsave | kAvx, 5, 0},
      {"AVX bit clear", kOsxsave, 7, 0},
      {"OSXSAVE clear", kAvx, 7, 0},
  };
  for (const auto& c : cases) {
    FakeCpu cpu;
    cpu.leaf1_ecx = c.ecx;
    cpu.xcr0 = c.xcr0;
    install_fake_cpu(&cpu);
    EXPECT_EQ(zeb_serv_rt_avx_usable(), c.expected) << c.what;
    // XGETBV faults unless OSXSAVE says the system enables it.
    if (!(c.ecx & kOsxsave)) {
      EXPECT_EQ(fake_xgetbv_calls, 0) << c.what;
    }
  }
  install_fake_cpu(nullptr);
}

TEST(CpuProbes, LongModeAndCoresPerPackage) {
  constexpr uint32_t kLongMode = 1u << 29;
  const struct {
    const char* what;
    uint32_t ext_max_leaf, ext_edx;
    int32_t expected;
  } long_mode[] = {
      {"long mode", 0x80000008u, kLongMode, 1},
      {"leaf 0x80000001 alone", 0x80000001u, kLongMode, 1},
      {"bit 29 clear", 0x80000008u, ~kLongMode, 0},
      {"no leaf 0x80000001", 0x80000000u, kLongMode, 0},
  };
  for (const auto& c : long_mode) {
    FakeCpu cpu;
    cpu.ext_max_leaf = c.ext_max_leaf;
    cpu.ext_edx = c.ext_edx;
    install_fake_cpu(&cpu);
    EXPECT_EQ(zeb_serv_rt_is_64bit(), c.expected) << c.what;
  }

  const struct {
    const char* what;
    uint32_t max_leaf, leaf4_eax;
    int32_t expected;
  } cores[] = {
      {"8 cores", 4, 7u << 26 | 0x3ff, 8},
      {"64 cores", 22, 63u << 26 | 0x121, 64},
      {"field zero", 7, 0x121, 1},
      {"highest leaf 3", 3, 7u << 26, 1},
  };
  for (const auto& c : cores) {
    FakeCpu cpu;
    cpu.max_leaf = c.max_leaf;
    cpu.leaf4[0][0] = c.leaf4_eax;
    install_fake_cpu(&cpu);
    EXPECT_EQ(zeb_serv_rt_cores_per_package(), c.expected) << c.what;
  }
  install_fake_cpu(nullptr);
}

TEST(CpuProbes, ProcessorDescription) {
  FakeCpu cpu;
  // Extended family 0x0a, extended model 5, type 3, family 15, model 1,
  // stepping 2.
  cpu.leaf1_eax = 0x00a53f12;
  cpu.leaf1_ecx = 0x7ffafbff;
  cpu.leaf1_edx = 0xbfebfbff;
  cpu.leaf4[0][0] = 3u << 26 | 0x121;
  const uint32_t leaf2[4] = {0x76036301, 0x00f0b5ff, 0, 0x00c30000};
  for (int i = 0; i < 4; ++i) cpu.leaf2[i] = leaf2[i];
  install_fake_cpu(&cpu);
  zeb_serv_cpu_description d;
  memset(&d, 0x5a, sizeof d);
  zeb_serv_rt_describe_cpu(&d);
  EXPECT_EQ(d.family, 15);
  EXPECT_EQ(d.model, 1);
  EXPECT_EQ(d.stepping, 2);
  EXPECT_EQ(d.extended_family, 0x0a);
  EXPECT_EQ(d.extended_model, 5);
  EXPECT_EQ(d.features_edx, 0xbfebfbffu);
  EXPECT_EQ(d.features_ecx, 0x7ffafbffu);
  EXPECT_EQ(d.cores_per_package, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.leaf2[i], leaf2[i]) << i;

  // Past the highest leaf there is no leaf 2 and no leaf 4 to read.
  cpu.max_leaf = 1;
  memset(&d, 0x5a, sizeof d);
  zeb_serv_rt_describe_cpu(&d);
  EXPECT_EQ(d.cores_per_package, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.leaf2[i], 0u) << i;
  zeb_serv_rt_describe_cpu(nullptr);
  install_fake_cpu(nullptr);
}

TEST(CpuProbes, TimeStampAdvances) {
  const uint64_t before = zeb_serv_rt_time_stamp();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(zeb_serv_rt_time_stamp(), before);
}

}  // namespace
