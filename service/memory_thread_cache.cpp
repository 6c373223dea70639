/* Per-thread buffer cache.
 *
 * Each thread that asks for a thread buffer gets a record of up to five
 * cached areas, registered in a process-wide table (at most 1024 at a time)
 * and found again through a thread-local word holding its table index.  Only
 * the owner allocates from its record, without a lock; any thread may give a
 * buffer back, and a buffer given back by another thread is found by
 * searching every record under the service lock.  Cached areas are kept
 * while their thread lives.  When it ends, its free areas go back to the
 * allocator (outside the lock) and its record to the next thread that
 * registers; an area still in use by another thread stays with the record
 * until it comes back.  A thread whose exit call never runs (it registered
 * after the system's last round of key destructors had begun) leaves the
 * life mark it holds on its record ended: the next thread that registers
 * gives that record back the same way.  A thread finds its record through
 * its word alone: a later thread may have the identifier of one that ended
 * so, and must not take a record whose mark it does not hold.
 * Thread identifiers are not reused soon enough for records to wait for
 * their next thread of the same identifier, and team helpers are new
 * threads for each thread that runs teams.  Requests above 128 MiB, a full
 * table, a record with all five entries in use, or a cache switched off by
 * the environment are served by header blocks instead.
 *
 * Fields that another thread reads (count, raw and aligned pointers) or
 * writes (in use) are accessed atomically; the release store of in use
 * hands the buffer's contents back to the owner's acquire load. */
#include "service/memory_thread_cache.h"
#include "service/memory_align.h"
#include "service/platform.h"
#include "service/service.h"
#include "service/lent_slice.h"
#include "service/thread_life.h"
#include "service/thread_platform.h"

#include <string.h>

namespace {

constexpr int kMaxThreads = 1024;
constexpr uint64_t kCacheLimit = 0x8000000;

// The calling thread's record: its index in the table, 0 for none.  A plain
// thread-local word, not a key of the system's thread data: as a thread
// ends, the system clears every key's value in the order of the keys'
// indices, so a key of a lower index than the exit key's would read 0 by the
// time the thread's exit calls, or a compute from a key destructor before
// them, look at it.  Ending the thread leaves the word alone until its
// storage goes, after the exit calls.
thread_local int32_t t_record = 0;

enum : int32_t { kSwitchUnread = -1, kCacheOff = 0, kCacheOn = 1 };
int32_t g_cache_switch = kSwitchUnread;

// Registration table, indexed 1 to g_count; index 0 holds nothing.  The
// identifier of a record whose thread ended is kNoOwner, which no thread has.
constexpr uint64_t kNoOwner = 0;
int32_t g_count = 0;
uint64_t g_thread_ids[kMaxThreads + 1];
zeb_serv_thread_buffer_cache* g_records[kMaxThreads + 1];
// The owner's life mark, made, tested and let go under the service lock, so
// that a forked child's copy is never caught half made.  A record without
// one (the system could not make it) goes back by its owner's exit call
// alone.  Once the mark answers that its holder ended, the record says so
// and the mark is asked no more.
enum Mark : uint8_t { kUnmarked, kHeld, kEnded };
zeb_serv_life g_lives[kMaxThreads + 1];
Mark g_marks[kMaxThreads + 1];

template <class T> T load(const T& x, int order = __ATOMIC_RELAXED) { return __atomic_load_n(&x, order); }
template <class T> void store(T& x, T v, int order = __ATOMIC_RELAXED) { __atomic_store_n(&x, v, order); }

// Any non-empty value counts, including one too long for the buffer.
bool env_set(const char* name) {
  char buffer[17];
  return zeb_serv_platform_getenv(name, buffer, sizeof buffer) != 0;
}

bool cache_on() {
  int32_t s = load(g_cache_switch, __ATOMIC_ACQUIRE);
  if (s == kSwitchUnread) {
    zeb_serv_lock();
    s = load(g_cache_switch);
    if (s == kSwitchUnread) {
      s = (env_set("ZEB_DISABLE_FAST_MM") || env_set("ZEB_MM_DISABLE")) ? kCacheOff : kCacheOn;
      store(g_cache_switch, s, __ATOMIC_RELEASE);
    }
    zeb_serv_unlock();
  }
  return s == kCacheOn;
}

// The calling thread's record, or null when it has none that can be found.
zeb_serv_thread_buffer_cache* find_record(uint64_t tid) {
  const int32_t k = t_record;
  if (k == 0) return nullptr;
  if (load(g_thread_ids[k]) == tid) return g_records[k];
  // The word outlived its thread's identity (a forked child): start anew.
  t_record = 0;
  return nullptr;
}

void release_own_records();

// Under the service lock, in a record no thread allocates from: takes the
// free areas out, into `freed` for the caller to give to the allocator
// once the lock is released, and keeps those in use, in entries 0 on.  The
// number of areas taken out.
int32_t drop_free_areas(zeb_serv_thread_buffer_cache* rec, void** freed) {
  int32_t kept = 0, dropped = 0;
  for (int32_t i = 0; i < rec->count; ++i) {
    void* raw = load(rec->raw[i]);
    if (!load(rec->in_use[i], __ATOMIC_ACQUIRE)) {
      if (raw) freed[dropped++] = raw;
      continue;
    }
    store(rec->raw[kept], raw);
    store(rec->aligned[kept], load(rec->aligned[i]));
    rec->size[kept] = rec->size[i];
    rec->capacity[kept] = rec->capacity[i];
    store(rec->in_use[kept], (int64_t)1);
    ++kept;
  }
  for (int32_t i = kept; i < rec->count; ++i) {
    store(rec->raw[i], (void*)nullptr);
    store(rec->aligned[i], (void*)nullptr);
    rec->size[i] = rec->capacity[i] = 0;
    store(rec->in_use[i], (int64_t)0);
  }
  store(rec->count, kept, __ATOMIC_RELEASE);
  return dropped;
}

// Gives areas taken out of a record to the allocator, outside the lock:
// unmapping a large area takes long, and ending threads would wait on it.
void free_areas(void* const* areas, int32_t count) {
  for (int32_t i = 0; i < count; ++i) zeb_serv_alloc_hooks.free(areas[i]);
}

// Under the service lock: whether record k's owner ended without giving it
// back; `own` is the caller's record (0 for none), whose mark the caller
// holds.  In a forked child the marks of the parent's threads answer that
// they live, and their records stay.
bool owner_ended(int32_t k, int32_t own) {
  if (k == own || g_marks[k] == kUnmarked) return false;
  if (g_marks[k] == kHeld && zeb_serv_life_ended(&g_lives[k])) g_marks[k] = kEnded;
  return g_marks[k] == kEnded;
}

// Gives back the records that gone(k) picks, under the service lock, as a
// thread's exit call does: their free areas go to the allocator, one
// record at a time outside the lock, and their marks with them.
template <class Gone> void give_back_records(const Gone& gone) {
  void* freed[ZEB_SERV_THREAD_BUFFERS];
  for (int32_t k = 1;; ++k) {
    int32_t dropped = 0;
    zeb_serv_lock();
    while (k <= g_count && !(load(g_thread_ids[k]) != kNoOwner && gone(k))) ++k;
    const bool found = k <= g_count;
    if (found) {
      dropped = drop_free_areas(g_records[k], freed);
      if (g_marks[k] == kHeld) zeb_serv_life_end(&g_lives[k]);
      if (g_marks[k] == kEnded) zeb_serv_life_destroy(&g_lives[k]);
      g_marks[k] = kUnmarked;
      store(g_thread_ids[k], kNoOwner);
    }
    zeb_serv_unlock();
    free_areas(freed, dropped);
    if (!found) return;
  }
}

// Under the service lock: record k, or a new one appended there, for the
// calling thread; null where the allocator has none.
zeb_serv_thread_buffer_cache* take_record(int32_t k, uint64_t tid) {
  zeb_serv_thread_buffer_cache* rec = k <= g_count ? g_records[k] : nullptr;
  if (!rec) {
    rec = (zeb_serv_thread_buffer_cache*)zeb_serv_alloc_hooks.malloc(sizeof *rec);
    if (!rec) return nullptr;
    // Cleared before it is published: another thread's release may search it.
    memset(rec, 0, sizeof *rec);
    g_records[k] = rec;
  }
  g_marks[k] = zeb_serv_life_hold(&g_lives[k]) == 0 ? kHeld : kUnmarked;
  store(g_thread_ids[k], tid);
  if (k > g_count) store(g_count, k, __ATOMIC_RELEASE);
  return rec;
}

// The record of a thread that ended is taken over, with any areas another
// thread still holds (the one with fewest, and with an entry to spare); else
// a new one is appended.
zeb_serv_thread_buffer_cache* register_record(uint64_t tid) {
  // The end call first: a thread that could not give its record back
  // would keep it from the next threads.  An ending thread gets none.
  if (zeb_serv_plat_at_thread_exit(release_own_records) != 0) return nullptr;
  // Threads whose exit call never ran: the caller, which has no record
  // yet, holds none of their marks.
  give_back_records([](int32_t k) { return owner_ended(k, 0); });
  zeb_serv_lock();
  // A record without an owner keeps only entries in use.
  int32_t k = 0, fewest = ZEB_SERV_THREAD_BUFFERS;
  for (int32_t i = 1; i <= g_count; ++i) {
    const int32_t in_use = load(g_records[i]->count);
    if (load(g_thread_ids[i]) == kNoOwner && in_use < fewest) k = i, fewest = in_use;
  }
  if (k == 0 && g_count < kMaxThreads) k = g_count + 1;
  zeb_serv_thread_buffer_cache* rec = k > 0 ? take_record(k, tid) : nullptr;
  if (rec) t_record = k;
  zeb_serv_unlock();
  return rec;
}

// At the end of a thread: its record goes back, found by its word; one
// the thread's identity no longer owns (a forked child's copy) stays.
void release_own_records() {
  const int32_t own = t_record;
  t_record = 0;
  const uint64_t tid = zeb_serv_plat_thread_id_cached();
  if (own != 0) give_back_records([own, tid](int32_t k) { return k == own && load(g_thread_ids[k]) == tid; });
}

void* round_up(void* raw, uint64_t a) {
  return (void*)zeb_serv_round_up<uintptr_t>((uintptr_t)raw, a);
}

// Takes an entry of the owner's record for n bytes at alignment a: an entry
// of the exact capacity, else a larger free one, else a new one, else a
// smaller free one grown.  Sets *full when all five entries are in use.
void* take_entry(zeb_serv_thread_buffer_cache* rec, uint64_t n, uint64_t a, bool* full) {
  const uint64_t need = n + a;
  const int32_t count = rec->count;
  int e = -1, larger = -1, smaller = -1;
  for (int i = 0; i < count; ++i) {
    if (load(rec->in_use[i], __ATOMIC_ACQUIRE)) continue;
    if (rec->capacity[i] == need) { e = i; break; }
    if (rec->capacity[i] > need) { if (larger < 0) larger = i; }
    else if (smaller < 0) smaller = i;
  }
  if (e < 0 && larger >= 0) e = larger;
  if (e < 0 && count < ZEB_SERV_THREAD_BUFFERS) {
    void* raw = zeb_serv_alloc_hooks.malloc(need);
    if (!raw) return nullptr;
    zeb_serv_platform_advise_large(raw, need);
    e = count;
    store(rec->raw[e], raw);
    rec->capacity[e] = need;
    store(rec->count, count + 1, __ATOMIC_RELEASE);
  } else if (e < 0 && smaller >= 0) {
    e = smaller;
    void* old = load(rec->raw[e]);
    store(rec->raw[e], (void*)nullptr);
    store(rec->aligned[e], (void*)nullptr);
    rec->capacity[e] = 0;
    if (old) zeb_serv_alloc_hooks.free(old);
    void* raw = zeb_serv_alloc_hooks.malloc(need);
    if (!raw) return nullptr;
    zeb_serv_platform_advise_large(raw, need);
    store(rec->raw[e], raw);
    rec->capacity[e] = need;
  } else if (e < 0) {
    *full = true;
    return nullptr;
  }
  rec->size[e] = n;
  store(rec->aligned[e], round_up(load(rec->raw[e]), a));
  store(rec->in_use[e], (int64_t)1);
  return rec->aligned[e];
}

// Marks the entry of rec handing out p as free; false when p is not there.
bool give_back(zeb_serv_thread_buffer_cache* rec, void* p) {
  const int32_t count = load(rec->count, __ATOMIC_ACQUIRE);
  for (int i = 0; i < count; ++i) {
    if (load(rec->raw[i]) && load(rec->aligned[i]) == p) {
      store(rec->in_use[i], (int64_t)0, __ATOMIC_RELEASE);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" void* zeb_serv_thread_buffer_alloc(uint64_t size, int32_t alignment) {
  if (size == 0) return nullptr;
  if (void* p = zeb_serv_lent_take(size, alignment)) return p;
  if (!cache_on() || size > kCacheLimit) return zeb_serv_malloc(size, alignment);
  const uint64_t a = zeb_serv_effective_alignment(alignment);
  const uint64_t tid = zeb_serv_plat_thread_id_cached();
  zeb_serv_thread_buffer_cache* rec = find_record(tid);
  if (!rec) rec = register_record(tid);
  if (!rec) return zeb_serv_malloc(size, alignment);
  bool full = false;
  void* p = take_entry(rec, size, a, &full);
  return full ? zeb_serv_malloc(size, alignment) : p;
}

extern "C" void zeb_serv_thread_buffer_free(void* p) {
  if (!p || zeb_serv_lent_give_back(p)) return;
  if (!cache_on()) {
    zeb_serv_free(p);
    return;
  }
  zeb_serv_thread_buffer_cache* own = find_record(zeb_serv_plat_thread_id_cached());
  if (own && give_back(own, p)) return;
  void* freed[ZEB_SERV_THREAD_BUFFERS];
  int32_t dropped = 0;
  zeb_serv_lock();
  bool found = false;
  for (int32_t k = 1; k <= g_count && !found; ++k) {
    found = give_back(g_records[k], p);
    // The area outlived its thread: nothing will take it from the cache.
    if (found && load(g_thread_ids[k]) == kNoOwner) dropped = drop_free_areas(g_records[k], freed);
  }
  zeb_serv_unlock();
  free_areas(freed, dropped);
  if (!found) zeb_serv_free(p);
}

extern "C" void zeb_serv_thread_buffers_held(int64_t* records, uint64_t* bytes) {
  int64_t owned = 0;
  uint64_t held = 0;
  const int32_t own = t_record;
  zeb_serv_lock();
  for (int32_t k = 1; k <= g_count; ++k) {
    if (load(g_thread_ids[k]) != kNoOwner && !owner_ended(k, own)) ++owned;
    const zeb_serv_thread_buffer_cache* rec = g_records[k];
    for (int32_t i = 0; i < rec->count; ++i)
      if (load(rec->raw[i])) held += rec->capacity[i];
  }
  zeb_serv_unlock();
  *records = owned;
  *bytes = held;
}
