// A synthetic processor behind the CPUID/XGETBV seam.
#ifndef ZEB_TESTS_SERVICE_FAKE_CPU_H
#define ZEB_TESTS_SERVICE_FAKE_CPU_H

#include <stdint.h>

namespace zeb_test {

// A made-up vendor string that tests name as the expected one.
constexpr const char* kTestVendor = "ZebTestChip!";

struct FakeCpu {
  const char* vendor = kTestVendor;  // twelve characters
  uint32_t max_leaf = 7;
  uint32_t leaf1_eax = 0, leaf1_ebx = 0, leaf1_ecx = 0, leaf1_edx = 0;
  uint32_t leaf2[4] = {};
  uint32_t leaf4[6][4] = {};  // sub-leaves; those past the table read as zero
  uint32_t leaf7_ebx = 0;
  uint32_t ext_max_leaf = 0x80000008;  // EAX of leaf 0x80000000
  uint32_t ext_ecx = 0, ext_edx = 0;   // leaf 0x80000001
  uint64_t xcr0 = 0;
};

// Feature bits.
enum : uint32_t {
  kSse3 = 1u << 0, kSsse3 = 1u << 9, kFma = 1u << 12, kSse42 = 1u << 20, kAes = 1u << 25,
  kOsxsave = 1u << 27, kAvx = 1u << 28,  // leaf 1 ECX
  kBmi1 = 1u << 3, kAvx2 = 1u << 5, kBmi2 = 1u << 8,  // leaf 7 EBX
  kLzcnt = 1u << 5,                                  // leaf 0x80000001 ECX
};

// A processor with every feature of class 5.
FakeCpu avx2_cpu();
// The same without AVX2, FMA, BMI and LZCNT: class 4.
FakeCpu avx_cpu();
// Only SSE3: class 1.
FakeCpu sse3_cpu();

// Routes CPUID and XGETBV to `cpu` (kept by pointer) and names kTestVendor as
// the expected vendor; null restores the real instructions and vendor.
void install_fake_cpu(const FakeCpu* cpu);

// Calls made through the seam since the last install.
extern int fake_cpuid_calls;
extern int fake_xgetbv_calls;

}  // namespace zeb_test

#endif
