// Small processor probes: CPUID availability, the highest leaf, the vendor
// check, the cache size that CPUID leaf 2 reports, the feature tests, the
// processor description and the time stamp.
#include <x86intrin.h>

#include "service/cache.h"
#include "service/platform.h"
#include "service/probes.h"
#include "service/service.h"

// Every processor of the x86-64 architecture has the instruction.
extern "C" int32_t zeb_serv_rt_has_cpuid(void) { return 1; }

extern "C" int32_t zeb_serv_rt_max_leaf(void) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(0, 0, r);
  return (int32_t)r[0];
}

extern "C" int32_t zeb_serv_rt_vendor_is_expected(void) { return zeb_serv_vendor_is_expected(); }

extern "C" int32_t zeb_serv_leaf2_descriptor_bytes(uint8_t bytes[15]) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(2, 0, r);
  if ((r[0] & 0xff) != 1) return -1;  // AL: the number of times to execute leaf 2
  int32_t n = 0;
  for (int reg = 0; reg < 4; ++reg) {
    if ((r[reg] >> 31) || r[reg] == 0) continue;  // holds no descriptors
    for (int b = reg == 0 ? 1 : 0; b < 4; ++b) bytes[n++] = (uint8_t)(r[reg] >> (8 * b));
  }
  return n;
}

extern "C" int32_t zeb_serv_rt_leaf2_cache_size(const zeb_serv_leaf2_size_row* table) {
  uint8_t bytes[15];
  const int32_t n = zeb_serv_leaf2_descriptor_bytes(bytes);
  if (n <= 0) return -1;
  for (const zeb_serv_leaf2_size_row* row = table; row->descriptor != 0; ++row)
    for (int32_t i = 0; i < n; ++i)
      if (bytes[i] == (uint8_t)row->descriptor) return row->size;
  return -1;
}

namespace {

enum Register { kEax, kEbx, kEcx, kEdx };

int32_t leaf1_bit(Register reg, int bit) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(1, 0, r);
  return (int32_t)((r[reg] >> bit) & 1);
}

}  // namespace

extern "C" int32_t zeb_serv_rt_has_tsc(void) { return leaf1_bit(kEdx, 4); }
extern "C" int32_t zeb_serv_rt_has_mmx(void) { return leaf1_bit(kEdx, 23); }
extern "C" int32_t zeb_serv_rt_has_sse(void) { return leaf1_bit(kEdx, 25); }
extern "C" int32_t zeb_serv_rt_has_sse2(void) { return leaf1_bit(kEdx, 26); }
extern "C" int32_t zeb_serv_rt_has_sse3(void) { return leaf1_bit(kEcx, 0); }
extern "C" int32_t zeb_serv_rt_has_ssse3(void) { return leaf1_bit(kEcx, 9); }
extern "C" int32_t zeb_serv_rt_has_sse41(void) { return leaf1_bit(kEcx, 19); }
extern "C" int32_t zeb_serv_rt_has_sse42(void) { return leaf1_bit(kEcx, 20); }
extern "C" int32_t zeb_serv_rt_has_movbe(void) { return leaf1_bit(kEcx, 22); }

extern "C" int32_t zeb_serv_rt_has_htt(void) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(1, 0, r);
  return ((r[kEdx] >> 28) & 1) && ((r[kEbx] >> 16) & 0xff) > 1;
}

extern "C" int32_t zeb_serv_rt_avx_usable(void) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(1, 0, r);
  // XGETBV faults unless OSXSAVE says the system enables it.
  if (((r[kEcx] >> 27) & 3) != 3) return 0;
  return (zeb_serv_platform_xgetbv(0) & 6) == 6;
}

extern "C" int32_t zeb_serv_rt_is_64bit(void) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(0x80000000u, 0, r);
  if (r[kEax] < 0x80000001u) return 0;
  zeb_serv_platform_cpuid(0x80000001u, 0, r);
  return (int32_t)((r[kEdx] >> 29) & 1);
}

extern "C" int32_t zeb_serv_rt_cores_per_package(void) {
  if (zeb_serv_rt_max_leaf() < 4) return 1;
  uint32_t r[4];
  zeb_serv_platform_cpuid(4, 0, r);
  return (int32_t)(r[kEax] >> 26) + 1;
}

extern "C" void zeb_serv_rt_describe_cpu(zeb_serv_cpu_description* out) {
  if (!out) return;
  uint32_t r[4];
  zeb_serv_platform_cpuid(1, 0, r);
  out->stepping = (int32_t)(r[kEax] & 0xf);
  out->model = (int32_t)((r[kEax] >> 4) & 0xf);
  out->family = (int32_t)((r[kEax] >> 8) & 0xf);
  out->extended_model = (int32_t)((r[kEax] >> 16) & 0xf);
  out->extended_family = (int32_t)((r[kEax] >> 20) & 0xff);
  out->features_edx = r[kEdx];
  out->features_ecx = r[kEcx];
  out->cores_per_package = zeb_serv_rt_cores_per_package();
  // Past the highest basic leaf CPUID answers with another leaf's data.
  for (uint32_t& word : out->leaf2) word = 0;
  if (zeb_serv_rt_max_leaf() >= 2) zeb_serv_platform_cpuid(2, 0, out->leaf2);
}

extern "C" uint64_t zeb_serv_rt_time_stamp(void) { return __rdtsc(); }

namespace {

// Leaf-2 descriptors of caches of 512 KiB and more, largest first, with their
// sizes as codes: (code >> 4) x 2^((code & 15) + 18) bytes.
struct Leaf2Code {
  uint8_t descriptor, code;
};
constexpr Leaf2Code kLargeCaches[] = {
    {0xEC, 0xC3}, {0xEB, 0x93}, {0x4D, 0x16}, {0xEA, 0x34}, {0x4C, 0x34}, {0xE4, 0x15},
    {0xDE, 0x15}, {0x4B, 0x15}, {0x47, 0x15}, {0x4E, 0x33}, {0x4A, 0x33}, {0xE3, 0x14},
    {0xDD, 0x14}, {0xD8, 0x14}, {0x49, 0x14}, {0x29, 0x14}, {0x46, 0x14}, {0x48, 0x32},
    {0xE2, 0x13}, {0xDC, 0x13}, {0xD7, 0x13}, {0xD2, 0x13}, {0x25, 0x13}, {0x7D, 0x13},
    {0x85, 0x13}, {0x45, 0x13}, {0xD6, 0x12}, {0xD1, 0x12}, {0x23, 0x12}, {0x87, 0x12},
    {0x7C, 0x12}, {0x78, 0x12}, {0x84, 0x12}, {0x44, 0x12}, {0xD0, 0x11}, {0x22, 0x11},
    {0x7B, 0x11}, {0x80, 0x11}, {0x86, 0x11}, {0x3E, 0x11}, {0x7F, 0x11}, {0x83, 0x11},
    {0x43, 0x11},
};

}  // namespace

extern "C" int32_t zeb_serv_leaf2_large_cache_size(void) {
  if (!zeb_serv_vendor_is_expected()) return 0;
  uint8_t bytes[15];
  const int32_t n = zeb_serv_leaf2_descriptor_bytes(bytes);
  for (const Leaf2Code& row : kLargeCaches)
    for (int32_t i = 0; i < n; ++i)
      if (bytes[i] == row.descriptor) return (int32_t)(row.code >> 4) << ((row.code & 15) + 18);
  return 0;
}
