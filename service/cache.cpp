// Data-cache sizes: read once, from CPUID leaf 4 when no reproducibility
// branch is set, otherwise fixed values so that results do not depend on the
// machine.
#include <string.h>

#include <atomic>

#include "service/cache.h"
#include "service/platform.h"
#include "service/service.h"

namespace {

constexpr int kMaxLevels = 4;
// Real processors end their leaf-4 list long before this many sub-leaves;
// the bound keeps a list that never ends from hanging the walk.
constexpr uint32_t kMaxSubleaves = 32;
constexpr int32_t kLeaf4Instruction = 2;

constexpr int32_t kFixedLarge[5] = {3, 32768, 262144, 4194304, 0};
constexpr int32_t kFixedSmall[5] = {2, 32768, 262144, 0, 0};

std::atomic<bool> filled{false};
int32_t table[5];  // written once under the lock, read after `filled`

void fill() {
  const int32_t branch = zeb_serv_cbwr_mode(1);
  int32_t values[5] = {};
  if (branch == ZEB_SERV_CBWR_UNSET) {
    // The walk runs under the lock below.
  } else if (branch >= ZEB_SERV_CBWR_SSE4_2 ||
             (branch == ZEB_SERV_CBWR_AUTO && zeb_serv_cpu_type() >= ZEB_SERV_CPU_SSE42)) {
    memcpy(values, kFixedLarge, sizeof values);
  } else {
    memcpy(values, kFixedSmall, sizeof values);
  }
  zeb_serv_lock();
  if (!filled.load(std::memory_order_acquire)) {
    if (branch == ZEB_SERV_CBWR_UNSET) zeb_serv_cache_walk_leaf4(values);
    memcpy(table, values, sizeof table);
    filled.store(true, std::memory_order_release);
  }
  zeb_serv_unlock();
}

void ensure_filled() {
  if (!filled.load(std::memory_order_acquire)) fill();
}

}  // namespace

extern "C" void zeb_serv_cache_walk_leaf4(int32_t out[5]) {
  memset(out, 0, 5 * sizeof(int32_t));
  int32_t count = 0;
  for (uint32_t sub = 0; sub < kMaxSubleaves && count < kMaxLevels; ++sub) {
    uint32_t r[4];
    zeb_serv_platform_cpuid(4, sub, r);
    const uint32_t type = r[0] & 31, ebx = r[1], ecx = r[2];
    if (ebx == 0 || ecx == 0 || type == 0) break;
    if (type == kLeaf4Instruction) continue;
    // line size x partitions x ways x sets
    const uint64_t size = (uint64_t)((ebx & 0xfff) + 1) * (((ebx >> 12) & 0x3ff) + 1) *
                          ((ebx >> 22) + 1) * ((uint64_t)ecx + 1);
    out[++count] = size > INT32_MAX ? INT32_MAX : (int32_t)size;
  }
  out[0] = count;
}

extern "C" int32_t zeb_serv_cache_size(int32_t level) {
  ensure_filled();
  const int32_t count = table[0];
  if (level == 0) return count > 0 ? table[count] : 0;
  if (level < 0 || level > count) return -1;
  return table[level];
}

extern "C" void zeb_serv_cache_sizes(int32_t* out) {
  ensure_filled();
  if (out) memcpy(out, table, sizeof table);
}
