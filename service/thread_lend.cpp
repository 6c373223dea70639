// The slice lent to a team member's thread, a stack of up to eight buffers,
// and the block of a team's slices.
#include "service/thread_lend.h"

#include "service/memory_align.h"
#include "service/service.h"

namespace {

constexpr int kMost = 8;

// A per-thread stack: end[count - 1] is the offset where free room begins, and given_back marks
// buffers released while a later one is still in use.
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

}  // namespace

// Nested and null lends still raise depth, so every lend needs its own unlend.
extern "C" void zeb_serv_thread_buffer_lend(void* slice, uint64_t bytes) {
  if (lent.depth++ > 0) return;
  lent.base = static_cast<char*>(slice);
  lent.bytes = slice ? bytes : 0;
  lent.count = 0;
}

// Buffers go back before the outermost unlend: with base null, their pointers are no longer
// recognised as the slice's.
extern "C" void zeb_serv_thread_buffer_unlend(void) {
  if (--lent.depth > 0) return;
  lent.base = nullptr;
  lent.count = 0;
}

extern "C" void* zeb_serv_lent_take(uint64_t size, int32_t alignment) {
  if (!lent.base || lent.count == kMost) return nullptr;
  const uint64_t a = zeb_serv_effective_alignment(alignment);
  const uint64_t used = lent.count ? lent.end[lent.count - 1] : 0;
  const uintptr_t base = reinterpret_cast<uintptr_t>(lent.base);
  // Rounds the address, not the offset, up to a, which the mask needs to be a power of two: with
  // base 4096, used 100 and a 64, start is 128.
  const uint64_t start = ((base + used + a - 1) & ~static_cast<uintptr_t>(a - 1)) - base;
  // Subtracting after the first test avoids the wrap that start + size could have.
  if (start > lent.bytes || size > lent.bytes - start) return nullptr;
  const int k = lent.count++;
  lent.at[k] = lent.base + start;
  lent.end[k] = start + size;
  lent.given_back[k] = false;
  return lent.at[k];
}

extern "C" int zeb_serv_lent_give_back(void* p) {
  if (!lent.base || p < lent.base || p >= lent.base + lent.bytes) return 0;
  // With three buffers taken, giving back the second only marks it; giving back the third then
  // pops both, leaving count at 1.
  for (int k = 0; k < lent.count; ++k)
    if (lent.at[k] == p) lent.given_back[k] = true;
  while (lent.count > 0 && lent.given_back[lent.count - 1]) --lent.count;
  return 1;
}

extern "C" zeb_serv_slices zeb_serv_slices_take(int64_t bytes, int64_t members) {
  zeb_serv_slices s{nullptr, bytes, members};
  int64_t total;
  if (bytes <= 0 || members <= 0 || __builtin_mul_overflow(bytes, members, &total)) return s;
  s.block = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(total), 4096));
  return s;
}

extern "C" void zeb_serv_slices_give_back(zeb_serv_slices* s) {
  zeb_serv_thread_buffer_free(s->block);
  s->block = nullptr;
}

extern "C" int zeb_serv_slice_lend(const zeb_serv_slices* s, int64_t h) {
  if (!s || !s->block || h < 0 || h >= s->members) return 0;
  zeb_serv_thread_buffer_lend(s->block + h * s->bytes, static_cast<uint64_t>(s->bytes));
  return 1;
}
