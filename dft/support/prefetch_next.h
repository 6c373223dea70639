// Fetching the vectors of a batch loop ahead of their transforms.  A short
// vector is finished before the hardware prefetcher has locked on to the
// next one, so every transform of a long batch of short vectors would start
// by waiting on memory; the loop asks for the next vector's lines while the
// current one runs.  Only vectors of at most 4 KiB: two of them and their
// tables still fit the first-level cache, while a longer vector would evict
// the current one.
#pragma once
#include <xmmintrin.h>

#include <cstdint>

// Asks for `rows` rows of `bytes` bytes, `pitch` bytes apart, into the
// second-level cache: rows that lie a multiple of 4 KiB apart fall in a few
// first-level sets, where they would evict the lines in use, and strides
// the hardware prefetcher does not follow.
static inline void zeb_prefetch_rows_l2(const void* p, int64_t rows, int64_t pitch, int64_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (int64_t r = 0; r < rows; ++r, c += pitch)
    for (int64_t i = 0; i < bytes; i += 64) _mm_prefetch(c + i, _MM_HINT_T1);
}

static inline void zeb_prefetch_next_vector(const void* p, int64_t bytes) {
  if (bytes > 4096) return;
  const char* c = static_cast<const char*>(p);
  for (int64_t i = 0; i < bytes; i += 64) _mm_prefetch(c + i, _MM_HINT_T0);
}

// Vectors over 4 KiB and up to 16 KiB are asked for once the current
// transform is done, when the current one's lines are no longer needed: the
// next transform's first pass reads its input in bit-reversed order, one
// missing line at a time, while the prefetches are in flight together.
static inline void zeb_prefetch_next_vector_late(const void* p, int64_t bytes) {
  if (bytes <= 4096 || bytes > 16384) return;
  const char* c = static_cast<const char*>(p);
  for (int64_t i = 0; i < bytes; i += 64) _mm_prefetch(c + i, _MM_HINT_T0);
}

// Reads one byte of every 64-byte line of a vector that is about to be
// transformed and is not in the caches.  The loads are independent, so they
// are all in flight together and the hardware prefetcher follows the run in
// address order, where a transform's first pass would fetch the lines one
// missing group at a time; unlike a burst of prefetch instructions on the
// next vector, nothing of the current transform's lines is displaced.
static inline void zeb_touch_vector(const void* p, int64_t bytes) {
  if (bytes <= 0) return;
  const volatile unsigned char* c = static_cast<const volatile unsigned char*>(p);
  unsigned char acc = c[bytes - 1];
  for (int64_t i = 0; i < bytes; i += 64) acc ^= c[i];
  volatile unsigned char sink = acc;
  (void)sink;
}

// The vector a batch loop transforms next, named while the current one is
// transformed: the passes of the kernels that take part ask for a few of
// its lines at each step (zeb_next_lines_cursor), so that they arrive
// while the current transform computes rather than all at once before the
// next one, and never as a burst that would push the current transform's
// own lines out of the first-level cache.  Kernels that do not take part
// leave it alone, and the loop touches the rest of the vector after the
// transform (zeb_touch_vector), which costs little for lines already in.
struct zeb_next_lines {
  const char* at;  // the next line to ask for, null when there is none
  const char* end;
};
// __thread, not thread_local: a thread_local defined in another unit is
// reached through a wrapper that tests a weak initialiser's address, which
// the sanitizers take for a null object; this one has no dynamic
// initialisation to wait for.  It keeps the default model, dynamic in a
// shared object: a fixed offset from the thread pointer (initial-exec) takes
// the loader's small static reserve, which a copy of the library keeps for
// good since none is unmapped, so a process could load only a few copies.
extern __thread zeb_next_lines zeb_next_lines_of_thread;

static inline void zeb_next_lines_name(const void* p, int64_t bytes) {
  const char* c = static_cast<const char*>(p);
  zeb_next_lines_of_thread = {c, c + bytes};
}

static inline void zeb_next_lines_forget() { zeb_next_lines_of_thread.at = nullptr; }

// Whether the calling thread has a next vector named: a kernel that takes
// part picks the passes that ask for its lines once per call, so that a
// transform with nothing named runs passes without the steps.
static inline bool zeb_next_lines_named() { return zeb_next_lines_of_thread.at != nullptr; }

// A kernel loop's view of the thread's next vector, read when the loop starts
// and handed back by the loop when it ends (done; no destructor, so that the
// kernels' code needs no unwinding support); each step asks for Lines
// lines.  The SSE2 radix-4 stages take two, so that their fewer steps still
// cover the next vector's lines; the AVX passes take one at every step of
// every pass: at two lines in the passes after the first only, their short
// steps would ask faster than the lines arrive, and the waiting requests
// would hold up the passes' own loads.  zeb_next_lines_cursor<false> does
// nothing.
template <bool Asks, int Lines = 2> class zeb_next_lines_cursor {
 public:
  void step() {}
  void done() {}
};

template <int Lines> class zeb_next_lines_cursor<true, Lines> {
 public:
  zeb_next_lines_cursor() : at_(zeb_next_lines_of_thread.at), end_(zeb_next_lines_of_thread.end) {}
  zeb_next_lines_cursor(const zeb_next_lines_cursor&) = delete;
  zeb_next_lines_cursor& operator=(const zeb_next_lines_cursor&) = delete;

  void done() { zeb_next_lines_of_thread.at = at_; }

  void step() {
    if (!at_) return;
    for (int l = 0; l < Lines; ++l) _mm_prefetch(at_ + 64 * l, _MM_HINT_T0);
    at_ += 64 * Lines;
    if (at_ >= end_) at_ = nullptr;
  }

 private:
  const char* at_;
  const char* end_;
};
