// The largest data or unified cache of the processor, determined on the first
// call from CPUID leaf 4 (or leaf 2 on processors without it) and remembered.
// The transform support layer's query, kept in the service layer because the
// zero fills here ask it too.
#include <atomic>

#include "service/cache.h"
#include "service/platform.h"
#include "service/service.h"

namespace {

constexpr int32_t kUndetermined = 1, kKnown = 0, kNoInformation = 36, kNoSize = 37;

std::atomic<int32_t> size_status{kUndetermined};
std::atomic<int32_t> size_bytes{0};

// Leaf-2 descriptors with their cache sizes, largest first.
constexpr int32_t KiB = 1024, MiB = 1024 * 1024;
constexpr zeb_serv_leaf2_size_row kLeaf2Sizes[] = {
    {0xEC, 24 * MiB}, {0xEB, 18 * MiB}, {0x4D, 16 * MiB}, {0xEA, 12 * MiB}, {0x4C, 12 * MiB},
    {0xE4, 8 * MiB},  {0xDE, 8 * MiB},  {0x4B, 8 * MiB},  {0x47, 8 * MiB},  {0x4E, 6 * MiB},
    {0x4A, 6 * MiB},  {0xE3, 4 * MiB},  {0xDD, 4 * MiB},  {0xD8, 4 * MiB},  {0x49, 4 * MiB},
    {0x29, 4 * MiB},  {0x46, 4 * MiB},  {0x48, 3 * MiB},  {0xE2, 2 * MiB},  {0xDC, 2 * MiB},
    {0xD7, 2 * MiB},  {0xD2, 2 * MiB},  {0x25, 2 * MiB},  {0x7D, 2 * MiB},  {0x85, 2 * MiB},
    {0x45, 2 * MiB},  {0xD6, 1 * MiB},  {0xD1, 1 * MiB},  {0x23, 1 * MiB},  {0x87, 1 * MiB},
    {0x7C, 1 * MiB},  {0x78, 1 * MiB},  {0x84, 1 * MiB},  {0x44, 1 * MiB},  {0xD0, 512 * KiB},
    {0x22, 512 * KiB}, {0x7B, 512 * KiB}, {0x80, 512 * KiB}, {0x86, 512 * KiB}, {0x3E, 512 * KiB},
    {0x7F, 512 * KiB}, {0x83, 512 * KiB}, {0x43, 512 * KiB}, {0x3D, 384 * KiB}, {0x21, 256 * KiB},
    {0x7A, 256 * KiB}, {0x82, 256 * KiB}, {0x3C, 256 * KiB}, {0x3F, 256 * KiB}, {0x42, 256 * KiB},
    {0x3A, 192 * KiB}, {0x79, 128 * KiB}, {0x39, 128 * KiB}, {0x3B, 128 * KiB}, {0x41, 128 * KiB},
    {0, 0},
};

// The largest data or unified cache of the leaf-4 list, or 0.
int32_t largest_leaf4_cache() {
  uint32_t best = 0;
  for (uint32_t sub = 0; sub < 32; ++sub) {
    uint32_t r[4];
    zeb_dft_sup_cpuid(r, 4, (int32_t)sub);
    const uint32_t type = r[0] & 31;
    if (type == 0) break;
    if (type == 2) continue;  // instruction cache
    const uint32_t ebx = r[1];
    const uint32_t size = ((ebx >> 22) + 1) * (((ebx >> 12) & 0x3ff) + 1) * ((ebx & 0xfff) + 1) * (r[2] + 1);
    if (size > best) best = size;
  }
  return best > INT32_MAX ? INT32_MAX : (int32_t)best;
}

void determine() {
  const int32_t max_leaf = zeb_serv_rt_max_leaf();
  int32_t status = kNoInformation, size = 0;
  if (zeb_serv_rt_has_cpuid() && max_leaf >= 2 && zeb_serv_rt_vendor_is_expected()) {
    size = max_leaf >= 4 ? largest_leaf4_cache() : zeb_serv_rt_leaf2_cache_size(kLeaf2Sizes);
    if (size <= 0) size = 0;
    status = size > 0 ? kKnown : kNoSize;
  }
  // The size first, so that a reader of the final status reads its size.
  size_bytes.store(size, std::memory_order_release);
  size_status.store(status, std::memory_order_release);
}

}  // namespace

extern "C" void zeb_dft_sup_cpuid(uint32_t regs[4], int32_t leaf, int32_t subleaf) {
  zeb_serv_platform_cpuid((uint32_t)leaf, (uint32_t)subleaf, regs);
}

extern "C" int32_t zeb_dft_sup_cache_size(int32_t* size) {
  if (!size) return -8;
  if (size_status.load(std::memory_order_acquire) == kUndetermined) determine();
  *size = size_bytes.load(std::memory_order_acquire);
  return size_status.load(std::memory_order_acquire);
}
