/*
 * Answers CPUID and XGETBV from a FakeCpu, so that tests can choose the processor the library
 * sees. install_fake_cpu stores the pointer, zeroes the counters and sets the hooks together with
 * the expected vendor, and the hooks then read the structure at each call. Changes to an installed
 * processor therefore show at once, and it must outlive its use.
 */
#include "tests/service/fake_cpu.h"

#include <string.h>

#include "service/platform.h"

namespace zeb_test {

int fake_cpuid_calls = 0;
int fake_xgetbv_calls = 0;

namespace {

const FakeCpu* current = nullptr;
// Taken during static initialisation, before a test replaces the expected vendor, so that it can
// be restored.
const char* const build_vendor = zeb_serv_platform_expected_vendor();

void fake_cpuid(uint32_t leaf, uint32_t subleaf, uint32_t r[4]) {
  ++fake_cpuid_calls;
  const FakeCpu& c = *current;
  // Leaves not listed below, and sub-leaves of leaf 4 from 6 up, answer zero.
  r[0] = r[1] = r[2] = r[3] = 0;
  switch (leaf) {
    case 0:
      r[0] = c.max_leaf;
      // CPUID spreads the vendor over EBX, EDX, ECX in that order: "ZebT", "estC", "hip!".
      memcpy(&r[1], c.vendor, 4);
      memcpy(&r[3], c.vendor + 4, 4);
      memcpy(&r[2], c.vendor + 8, 4);
      break;
    case 1:
      r[0] = c.leaf1_eax;
      r[1] = c.leaf1_ebx;
      r[2] = c.leaf1_ecx;
      r[3] = c.leaf1_edx;
      break;
    case 2:
      memcpy(r, c.leaf2, sizeof c.leaf2);
      break;
    case 4:
      if (subleaf < 6) memcpy(r, c.leaf4[subleaf], sizeof c.leaf4[0]);
      break;
    case 7:
      r[1] = c.leaf7_ebx;
      break;
    case 0x80000000u:
      r[0] = c.ext_max_leaf;
      break;
    case 0x80000001u:
      r[2] = c.ext_ecx;
      r[3] = c.ext_edx;
      break;
  }
}

uint64_t fake_xgetbv(uint32_t) {
  ++fake_xgetbv_calls;
  return current->xcr0;
}

}  // namespace

FakeCpu avx2_cpu() {
  FakeCpu c;
  c.leaf1_ecx = kSse3 | kSsse3 | kFma | kSse42 | kAes | kOsxsave | kAvx;
  c.leaf7_ebx = kBmi1 | kAvx2 | kBmi2;
  c.ext_ecx = kLzcnt;
  c.xcr0 = 7;
  return c;
}

FakeCpu avx_cpu() {
  FakeCpu c = avx2_cpu();
  c.leaf1_ecx &= ~kFma;
  c.leaf7_ebx = 0;
  c.ext_ecx = 0;
  return c;
}

FakeCpu sse3_cpu() {
  FakeCpu c;
  c.leaf1_ecx = kSse3;
  return c;
}

void install_fake_cpu(const FakeCpu* cpu) {
  current = cpu;
  fake_cpuid_calls = fake_xgetbv_calls = 0;
  if (cpu) {
    zeb_serv_platform_set_cpu_hooks(fake_cpuid, fake_xgetbv);
    zeb_serv_platform_set_expected_vendor(kTestVendor);
  } else {
    zeb_serv_platform_set_cpu_hooks(nullptr, nullptr);
    zeb_serv_platform_set_expected_vendor(build_vendor);
  }
}

}  // namespace zeb_test
