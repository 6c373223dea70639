// The user-thread slot table: each concurrent compute call on a descriptor
// shared by several caller threads holds one slot, whose index selects its
// share of the workspace.  Words: [0] registration count (low 32 bits, the
// full marker 0x7fffffff), [1..n] thread identifiers, [n+1..2n] busy flags.
#include <emmintrin.h>

#include <atomic>
#include <cstring>

#include "dft/complex1d/z1d.h"
#include "service/service.h"
#include "service/thread_platform.h"

namespace {

constexpr int32_t kFull = 0x7fffffff;
// The most user threads a table is built for: 2^27 - 1.
constexpr int32_t kMostUsers = 0x7ffffff;

int64_t load(const int64_t* w, int order = __ATOMIC_RELAXED) { return __atomic_load_n(w, order); }
void store(int64_t* w, int64_t v, int order = __ATOMIC_RELAXED) { __atomic_store_n(w, v, order); }
int32_t registered(const int64_t* table) { return static_cast<int32_t>(load(table)); }

// A non-zero 32-bit identifier, unique among the live threads of the process.
int64_t thread_identifier() {
  static std::atomic<uint32_t> next{0};
  thread_local uint32_t id = 0;
  if (id == 0) {
    do id = next.fetch_add(1, std::memory_order_relaxed) + 1;
    while (id == 0);
  }
  return id;
}

// A busy flag holds the mark of the call that holds its slot: in a forked
// child, a slot that a thread of its parent held is free.  The first look
// is sequentially consistent, as a waiter about to sleep needs
// (wait_for_slot); on x86-64 that is the same load as an acquire.
bool claim(int64_t* busy) {
  const int64_t mark = zeb_dft_busy_mark();
  if (load(busy, __ATOMIC_SEQ_CST) == mark) return false;
  bool taken = false;
  zeb_serv_lock();
  if (load(busy, __ATOMIC_ACQUIRE) != mark) {
    store(busy, mark);
    taken = true;
  }
  zeb_serv_unlock();
  return taken;
}

// The calls asleep for a slot, of any table, and the releases that may
// have woken them.  With more callers than slots a call that scans in vain
// for a while sleeps: a holder that lost its processor is then not kept
// from it by the waiters.  One word serves every table, since a release
// costs only a look at `sleepers` where none sleeps, and a sleeper woken
// by another table's release scans once and sleeps again.
int32_t releases = 0;
int32_t sleepers = 0;
// As the service lock spins before it sleeps.
constexpr int kScans = 128;

// One pass over the slots: the first claimed, or -1.
int32_t scan(int64_t* busy, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (claim(busy + i)) return i;
  return -1;
}

int32_t wait_for_slot(int64_t* busy, int32_t n) {
  for (int k = 0; k < kScans; ++k) {
    const int32_t i = scan(busy, n);
    if (i >= 0) return i;
    _mm_pause();
  }
  for (;;) {
    // Counted in before the last scan: a release either frees a slot this
    // scan sees, or sees this sleeper and changes `releases` before it wakes
    // it, since the count, this scan's looks and the release's store and
    // read of the count are all sequentially consistent.
    __atomic_add_fetch(&sleepers, 1, __ATOMIC_SEQ_CST);
    const int32_t seen = __atomic_load_n(&releases, __ATOMIC_SEQ_CST);
    const int32_t i = scan(busy, n);
    if (i < 0) zeb_serv_wait_ops.wait_while(&releases, seen);
    __atomic_sub_fetch(&sleepers, 1, __ATOMIC_RELAXED);
    if (i >= 0) return i;
  }
}

}  // namespace

extern "C" int32_t zeb_dft_thread_slots_build(dfti_descriptor* d) {
  const int32_t u = d->user_threads;
  if (u <= 1) return 0;
  if (u > kMostUsers) return 1;
  const uint64_t words = 2 * static_cast<uint64_t>(u) + 1;
  d->user_thread_slots = static_cast<zeb_dft_user_thread_slots*>(zeb_serv_malloc(words * 8, 16));
  if (!d->user_thread_slots) return 1;
  std::memset(d->user_thread_slots, 0, words * 8);
  return 0;
}

extern "C" int zeb_dft_thread_slot_acquire(dfti_descriptor* d) {
  if (!d->workspace) return 0;
  int64_t* t = d->user_thread_slots;
  const int32_t n = d->user_threads;
  int64_t* busy = t + n + 1;
  if (registered(t) != kFull) {
    const int64_t id = thread_identifier();
    bool mine = false;
    for (int32_t i = 0; i < n && registered(t) != kFull; ++i) {
      if (load(t + 1 + i) != id) continue;
      if (claim(busy + i)) return i;
      mine = true;
      break;
    }
    if (!mine) {
      zeb_serv_lock();
      const int32_t c = registered(t);
      if (c != kFull && c < n) {
        store(t + 1 + c, id);
        store(busy + c, zeb_dft_busy_mark());
        store(t, load(t) + 1);
        zeb_serv_unlock();
        return c;
      }
      store(t, (load(t) & ~int64_t{0xffffffff}) | kFull);
      zeb_serv_unlock();
    }
  }
  if (!d->workspace || registered(t) != kFull) return -1;
  return wait_for_slot(busy, n);
}

extern "C" int zeb_dft_thread_slot_acquire_avx(dfti_descriptor* d) { return zeb_dft_thread_slot_acquire(d); }
extern "C" int zeb_dft_thread_slot_acquire_ssse3(dfti_descriptor* d) { return zeb_dft_thread_slot_acquire(d); }

extern "C" void zeb_dft_thread_slot_release(dfti_descriptor* d, int32_t slot) {
  if (!d->workspace) return;
  store(d->user_thread_slots + d->user_threads + 1 + slot, 0, __ATOMIC_SEQ_CST);
  if (__atomic_load_n(&sleepers, __ATOMIC_SEQ_CST) > 0) {
    __atomic_add_fetch(&releases, 1, __ATOMIC_SEQ_CST);
    zeb_serv_wait_ops.wake_all(&releases);
  }
}
