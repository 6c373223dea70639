// The slice lent to a team member's thread, a stack of up to eight buffers.
#include "service/lent_slice.h"

#include <atomic>

#include "service/memory_align.h"

namespace {

constexpr int kMost = 8;

struct Lent {
  char* base;
  uint64_t bytes;
  int depth;  // lends inside a lend keep the outer slice
  int count;
  char* at[kMost];
  uint64_t end[kMost];  // offset past each buffer
  bool given_back[kMost];
};

thread_local Lent lent{};

std::atomic<uint64_t> misses{0};

// Null, and one more miss: a lend is in force and its slice cannot hold
// the request (a null slice holds none).
void* miss() {
  misses.fetch_add(1, std::memory_order_relaxed);
  return nullptr;
}

}  // namespace

extern "C" void zeb_serv_thread_buffer_lend(void* slice, uint64_t bytes) {
  if (lent.depth++ > 0) return;
  lent.base = static_cast<char*>(slice);
  lent.bytes = slice ? bytes : 0;
  lent.count = 0;
}

extern "C" void zeb_serv_thread_buffer_unlend(void) {
  if (--lent.depth > 0) return;
  lent.base = nullptr;
  lent.count = 0;
}

extern "C" void* zeb_serv_lent_take(uint64_t size, int32_t alignment) {
  // No lend in force: the request is the allocator's, as on any thread.
  if (lent.depth == 0) return nullptr;
  if (!lent.base || lent.count == kMost) return miss();
  const uint64_t a = zeb_serv_effective_alignment(alignment);
  const uint64_t used = lent.count ? lent.end[lent.count - 1] : 0;
  const uintptr_t base = reinterpret_cast<uintptr_t>(lent.base);
  const uint64_t start = zeb_serv_round_up<uintptr_t>(base + used, a) - base;
  if (start > lent.bytes || size > lent.bytes - start) return miss();
  const int k = lent.count++;
  lent.at[k] = lent.base + start;
  lent.end[k] = start + size;
  lent.given_back[k] = false;
  return lent.at[k];
}

extern "C" int zeb_serv_lent_give_back(void* p) {
  if (!lent.base || p < lent.base || p >= lent.base + lent.bytes) return 0;
  for (int k = 0; k < lent.count; ++k)
    if (lent.at[k] == p) lent.given_back[k] = true;
  while (lent.count > 0 && lent.given_back[lent.count - 1]) --lent.count;
  return 1;
}

extern "C" uint64_t zeb_serv_lent_misses(void) { return misses.load(std::memory_order_relaxed); }
