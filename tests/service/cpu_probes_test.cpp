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

// Gives back a reference, so the test can set or clear a bit in the register a case names.
uint32_t& leaf1(FakeCpu& cpu, Register reg) {
  return reg == kEbx ? cpu.leaf1_ebx : reg == kEcx ? cpu.leaf1_ecx : cpu.leaf1_edx;
}

// Two processors per probe: one with just the wanted bit set, one with everything in EBX, ECX and
// EDX but that bit. For SSE2, EDX is 0x04000000 and then 0xfbffffff, so a probe that reads a wrong
// bit or register fails.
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

// Lets a table row build its processor in place; the lambdas capture nothing and so convert to a
// plain function pointer. Fields left alone keep FakeCpu's defaults.
FakeCpu with(void (*change)(FakeCpu&)) {
  FakeCpu c;
  change(c);
  return c;
}

constexpr uint32_t kHtt = 1u << 28, kLongMode = 1u << 29;

// The HTT rows hold the processor count in EBX bits 16 to 23: 0xff00ff00 | 1 << 16 is 0xff01ff00,
// a count of 1, which is not enough even with the flag set. AVX needs bits 1 and 2 of xcr0
// together, so 7 and 6 pass while 3 and 5 fail. The core count is EAX bits 26 to 31 plus one: 63
// gives 64 and 0 gives 1.
TEST(CpuProbes, LogicalProcessorsAvxLongModeAndCores) {
  const struct {
    const char* what;
    int32_t (*probe)(void);
    FakeCpu cpu;
    int32_t expected;
  } cases[] = {
      // More than one logical processor per package.
      {"HTT with 2", zeb_serv_rt_has_htt,
       with([](FakeCpu& c) { c.leaf1_edx = kHtt, c.leaf1_ebx = 2u << 16; }), 1},
      {"HTT with 255", zeb_serv_rt_has_htt,
       with([](FakeCpu& c) { c.leaf1_edx = kHtt, c.leaf1_ebx = 0xffu << 16; }), 1},
      {"HTT with 1, other fields set", zeb_serv_rt_has_htt,
       with([](FakeCpu& c) { c.leaf1_edx = kHtt, c.leaf1_ebx = 0xff00ff00u | 1u << 16; }), 0},
      {"HTT with 0", zeb_serv_rt_has_htt, with([](FakeCpu& c) { c.leaf1_edx = kHtt; }), 0},
      {"16 without HTT", zeb_serv_rt_has_htt,
       with([](FakeCpu& c) { c.leaf1_edx = ~kHtt, c.leaf1_ebx = 16u << 16; }), 0},
      // AVX usable.
      {"AVX with XMM and YMM state", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kOsxsave | kAvx, c.xcr0 = 7; }), 1},
      {"XMM and YMM state without x87", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kOsxsave | kAvx, c.xcr0 = 6; }), 1},
      {"without YMM state", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kOsxsave | kAvx, c.xcr0 = 3; }), 0},
      {"without XMM state", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kOsxsave | kAvx, c.xcr0 = 5; }), 0},
      {"AVX bit clear", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kOsxsave, c.xcr0 = 7; }), 0},
      {"OSXSAVE clear", zeb_serv_rt_avx_usable,
       with([](FakeCpu& c) { c.leaf1_ecx = kAvx, c.xcr0 = 7; }), 0},
      // Long mode.
      {"long mode", zeb_serv_rt_is_64bit, with([](FakeCpu& c) { c.ext_edx = kLongMode; }), 1},
      {"leaf 0x80000001 the highest", zeb_serv_rt_is_64bit,
       with([](FakeCpu& c) { c.ext_max_leaf = 0x80000001u, c.ext_edx = kLongMode; }), 1},
      {"bit 29 clear", zeb_serv_rt_is_64bit, with([](FakeCpu& c) { c.ext_edx = ~kLongMode; }), 0},
      {"no leaf 0x80000001", zeb_serv_rt_is_64bit,
       with([](FakeCpu& c) { c.ext_max_leaf = 0x80000000u, c.ext_edx = kLongMode; }), 0},
      // Cores per package.
      {"8 cores", zeb_serv_rt_cores_per_package,
       with([](FakeCpu& c) { c.max_leaf = 4, c.leaf4[0][0] = 7u << 26 | 0x3ff; }), 8},
      {"64 cores", zeb_serv_rt_cores_per_package,
       with([](FakeCpu& c) { c.leaf4[0][0] = 63u << 26 | 0x121; }), 64},
      {"field zero", zeb_serv_rt_cores_per_package, with([](FakeCpu& c) { c.leaf4[0][0] = 0x121; }),
       1},
      {"highest leaf 3", zeb_serv_rt_cores_per_package,
       with([](FakeCpu& c) { c.max_leaf = 3, c.leaf4[0][0] = 7u << 26; }), 1},
  };
  for (const auto& c : cases) {
    install_fake_cpu(&c.cpu);
    EXPECT_EQ(c.probe(), c.expected) << c.what;
    // XGETBV faults unless OSXSAVE says the system enables it.
    if (!(c.cpu.leaf1_ecx & kOsxsave)) {
      // This needs install_fake_cpu to restart the count, since AVX rows with OSXSAVE set come
      // before the row without it.
      EXPECT_EQ(fake_xgetbv_calls, 0) << c.what;
    }
  }
  install_fake_cpu(nullptr);
}

// The fields have to come back raw: family 15 is not summed with the extended 0x0a, and model 1 is
// not joined with the extended 5. The type in bits 12 and 13 must not leak into the family.
TEST(CpuProbes, ProcessorDescription) {
  FakeCpu cpu;
  // Extended family 0x0a, extended model 5, type 3, family 15, model 1,
  // stepping 2.
  cpu.leaf1_eax = 0x00a53f12;
  cpu.leaf1_ecx = 0x7ffafbff;
  cpu.leaf1_edx = 0xbfebfbff;
  // A field value of 3 means 4 cores; the low bits 0x121 must not disturb it.
  cpu.leaf4[0][0] = 3u << 26 | 0x121;
  const uint32_t leaf2[4] = {0x76036301, 0x00f0b5ff, 0, 0x00c30000};
  for (int i = 0; i < 4; ++i) cpu.leaf2[i] = leaf2[i];
  install_fake_cpu(&cpu);
  zeb_serv_cpu_description d;
  // Fills the record with a pattern, so a checked field that the call skips cannot pass by luck.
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
  // Filled again because the zeros must be written by the call: cpu.leaf2 and cpu.leaf4 still hold
  // the earlier data, and only max_leaf rules them out.
  memset(&d, 0x5a, sizeof d);
  zeb_serv_rt_describe_cpu(&d);
  EXPECT_EQ(d.cores_per_package, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.leaf2[i], 0u) << i;
  // Passes by returning: a null record has to be tolerated.
  zeb_serv_rt_describe_cpu(nullptr);
  install_fake_cpu(nullptr);
}

// The counter's rate is not known here, so only a strict increase across the 2 ms sleep is asked
// for.
TEST(CpuProbes, TimeStampAdvances) {
  const uint64_t before = zeb_serv_rt_time_stamp();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(zeb_serv_rt_time_stamp(), before);
}

}  // namespace
