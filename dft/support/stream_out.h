// Non-temporal output of batches far larger than the caches.  An ordinary
// store to a line that is not cached first reads the line from memory, so a
// batch that writes its output where nothing of it is cached moves a third
// more than it needs to; streaming stores write whole lines without reading
// them.  Only for output that would not stay in the caches for the caller
// anyway.  Written in raw intrinsics: baseline and per-build sources alike
// include it outside any build namespace, where no build's vocabulary is.
#pragma once
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "service/service.h"

// The thresholds below count in the last-level cache (at least 1 MiB when
// the machine does not tell), as the four-step's streaming test does.
inline int64_t zeb_stream_cache_bytes() {
  const int64_t c = zeb_serv_cache_size(0);
  return c > (1 << 20) ? c : (1 << 20);
}

// A thread's share of output of at least half the last-level cache may go
// by streaming stores: the other threads' shares take the rest.
inline int64_t zeb_stream_share_bytes() { return zeb_stream_cache_bytes() / 2; }

// Batches that touch at least one and a half times the last-level cache,
// input and output, may stream their output: a team's batch would not stay
// cached anyway.  At the cache size itself a batch in place still lives in
// the private caches of a team's cores, which streaming would throw away.
inline int64_t zeb_stream_footprint_bytes() { return zeb_stream_cache_bytes() * 3 / 2; }

// dst[0, bytes) = src[0, bytes) by streaming stores; both 16-byte aligned,
// bytes a multiple of 16, src in the cache.  The caller fences (_mm_sfence)
// before the output is read by another thread.
static inline void zeb_stream_lines(double* dst, const double* src, int64_t bytes) {
  int64_t i = 0;
  for (; i + 8 <= bytes / 8; i += 8) {
    _mm_stream_pd(dst + i, _mm_load_pd(src + i));
    _mm_stream_pd(dst + i + 2, _mm_load_pd(src + i + 2));
    _mm_stream_pd(dst + i + 4, _mm_load_pd(src + i + 4));
    _mm_stream_pd(dst + i + 6, _mm_load_pd(src + i + 6));
  }
  for (; i < bytes / 8; i += 2) _mm_stream_pd(dst + i, _mm_load_pd(src + i));
}
