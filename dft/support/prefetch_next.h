// Software prefetch of the next vector of a batch loop.  A short vector is
// finished before the hardware prefetcher has locked on to the next one, so
// every transform of a long batch of short vectors would start by waiting on
// memory; the loop asks for the next vector's lines while the current one
// runs.  Only vectors of at most 4 KiB: two of them and their tables still fit
// the first-level cache, while a longer vector would evict the current one.
#pragma once
#include <xmmintrin.h>

#include <cstdint>

static inline void zeb_prefetch_next_vector(const void* p, int64_t bytes) {
  if (bytes > 4096) return;
  const char* c = static_cast<const char*>(p);
  for (int64_t i = 0; i < bytes; i += 64) _mm_prefetch(c + i, _MM_HINT_T0);
}
