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
