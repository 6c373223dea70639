// Non-temporal output of batches far larger than the caches.  An ordinary
// store to a line that is not cached first reads the line from memory, so a
// batch that writes its output where nothing of it is cached moves a third
// more than it needs to; streaming stores write whole lines without reading
// them.  Only for output that would not stay in the caches for the caller
// anyway.
#pragma once
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

// Output of at least this many bytes may go by streaming stores.
constexpr int64_t kZebStreamBytes = 4 << 20;

// Batches that touch at least this many bytes, input and output, may stream
// their output: beyond the caches of an eight-core part (8 MiB shared and
// 512 KiB per core), so a team's batch would not stay cached anyway.
constexpr int64_t kZebStreamFootprint = 12 << 20;

// dst[0, bytes) = src[0, bytes) by streaming stores; both 16-byte aligned,
// bytes a multiple of 16, src in the cache.  With each 64-byte line written,
// one line of `next` (null: none) is asked for, so the next vector of the
// batch arrives while this one leaves.  The caller fences (_mm_sfence) before
// the output is read by another thread.
static inline void zeb_stream_lines(double* dst, const double* src, int64_t bytes, const char* next) {
  int64_t i = 0;
  for (; i + 8 <= bytes / 8; i += 8) {
    if (next) _mm_prefetch(next + 8 * i, _MM_HINT_T0);
    _mm_stream_pd(dst + i, _mm_load_pd(src + i));
    _mm_stream_pd(dst + i + 2, _mm_load_pd(src + i + 2));
    _mm_stream_pd(dst + i + 4, _mm_load_pd(src + i + 4));
    _mm_stream_pd(dst + i + 6, _mm_load_pd(src + i + 6));
  }
  for (; i < bytes / 8; i += 2) _mm_stream_pd(dst + i, _mm_load_pd(src + i));
}
