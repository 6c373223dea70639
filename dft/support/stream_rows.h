// Batches of unit-stride rows far larger than the caches: each row's input
// is named to the kernel's passes while the row before is transformed (long
// rows) and touched line by line after it (prefetch_next.h).  A thread whose
// own share is that large too transforms each row into a cached buffer,
// which leaves by streaming stores (stream_out.h), so that the output lines
// are neither read from memory before they are written nor push the rows
// that follow out of the caches; a team's smaller shares write their output
// in place.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"
#include "service/service.h"

// Rows up to this many bytes take the streamed loop: a touched row, the
// buffer and the kernel's tables then stay in the second-level cache.
constexpr int64_t kStreamRowBytes = 128 << 10;

// Rows over this many bytes are named to the kernel while the row before is
// transformed.  A shorter transform ends before its lines would arrive, so
// asking for them only costs the asking.
constexpr int64_t kNamedRowBytes = 4096;

// Whether a whole batch (not only this thread's share) of f transforms that
// touch `bytes` each, input and output, reaches the streaming footprint.
inline bool zeb_uncached_batch(int64_t f, int64_t bytes) {
  return f >= 1 && bytes >= (zeb_stream_footprint_bytes() + f - 1) / f;
}

// A thread streams its rows only when its own share touches at least this
// many bytes, input and output.  A team's smaller shares together stay in
// the last-level cache, or together ask more of memory than the cache
// costs them.  One thread alone with a batch beyond the footprint streams
// it: it loses a little on an idle machine and gains while other programs
// fill the cache.
constexpr int64_t kStreamShareBytes = 12 << 20;

// Whether a thread's `count` rows of such a batch may stream out rows of
// out_bytes, out_step bytes apart from `out`: a share of at least
// kStreamShareBytes, whole 16-byte units on 16-byte boundaries, short rows.
inline bool zeb_streams_rows(int64_t f, int64_t count, int64_t bytes, const void* out, int64_t out_bytes,
                             int64_t out_step) {
  return zeb_uncached_batch(f, bytes) && count >= (kStreamShareBytes + bytes - 1) / bytes &&
         out_bytes <= kStreamRowBytes && out_bytes % 16 == 0 && out_step % 16 == 0 &&
         reinterpret_cast<uintptr_t>(out) % 16 == 0;
}

// count rows: in + t * in_step (in_bytes read) through k to out + t *
// out_step (out_bytes), each row's input fetched ahead of its transform.
// With `stream` the kernel writes into the buffer, which then leaves by
// streaming stores; otherwise straight into out.  The kernel's status; the
// rows after a failing one are not computed.
inline int32_t zeb_fetched_rows(zeb_dft_kernel k, dfti_descriptor* d, void* work, char* in, int64_t in_step,
                                int64_t in_bytes, char* out, int64_t out_step, int64_t out_bytes, int64_t count,
                                int32_t alignment, bool stream) {
  char* buf = nullptr;
  if (stream && !(buf = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(out_bytes), alignment))))
    return ZEB_DFT_NO_MEMORY;
  int32_t status = 0;
  if (count > 0) zeb_touch_vector(in, in_bytes);
  for (int64_t t = 0; t < count && status == 0; ++t) {
    char* x = in + t * in_step;
    char* y = out + t * out_step;
    char* next = t + 1 < count ? x + in_step : nullptr;
    if (next && in_bytes > kNamedRowBytes) zeb_next_lines_name(next, in_bytes);
    status = k(x, buf ? buf : y, d, work);
    zeb_next_lines_forget();
    if (status == 0 && buf)
      zeb_stream_lines(reinterpret_cast<double*>(y), reinterpret_cast<const double*>(buf), out_bytes);
    if (next) zeb_touch_vector(next, in_bytes);
  }
  if (buf) {
    _mm_sfence();
    zeb_serv_thread_buffer_free(buf);
  }
  return status;
}
