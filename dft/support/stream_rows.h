// Batches of unit-stride rows far larger than the caches: each row's input
// is named to the kernel's passes while the row before is transformed (long
// rows) and touched line by line after it (prefetch_next.h), transformed by
// the node kernel into a cached buffer of the calling thread, and the buffer
// leaves by streaming stores (stream_out.h), so that the output lines are neither read
// from memory before they are written nor pushed out of the caches by the
// rows that follow.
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
// transformed.  A shorter transform ends before its lines would arrive, and
// asking for them cost 256 x 4000 real batches 3-7% on eight threads.
constexpr int64_t kNamedRowBytes = 4096;

// Whether a whole batch (not only this thread's share) of f transforms that
// touch `bytes` each, input and output, reaches the streaming footprint.
inline bool zeb_uncached_batch(int64_t f, int64_t bytes) {
  return f >= 1 && bytes >= (zeb_stream_footprint_bytes() + f - 1) / f;
}

// Whether such a batch may stream out rows of out_bytes, out_step bytes
// apart from `out`: whole 16-byte units on 16-byte boundaries, short rows.
inline bool zeb_streams_rows(int64_t f, int64_t bytes, const void* out, int64_t out_bytes, int64_t out_step) {
  return zeb_uncached_batch(f, bytes) && out_bytes <= kStreamRowBytes && out_bytes % 16 == 0 &&
         out_step % 16 == 0 && reinterpret_cast<uintptr_t>(out) % 16 == 0;
}

// count rows: in + t * in_step (in_bytes read) through k into the buffer,
// then out to out + t * out_step (out_bytes).  The kernel's status; the
// rows after a failing one are not computed.
inline int32_t zeb_streamed_rows(zeb_dft_kernel k, dfti_descriptor* d, void* work, char* in, int64_t in_step,
                                 int64_t in_bytes, char* out, int64_t out_step, int64_t out_bytes, int64_t count,
                                 int32_t alignment) {
  char* buf = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(out_bytes), alignment));
  if (!buf) return ZEB_DFT_NO_MEMORY;
  int32_t status = 0;
  if (count > 0) zeb_touch_vector(in, in_bytes);
  for (int64_t t = 0; t < count && status == 0; ++t) {
    char* x = in + t * in_step;
    char* next = t + 1 < count ? x + in_step : nullptr;
    if (next && in_bytes > kNamedRowBytes) zeb_next_lines_name(next, in_bytes);
    status = k(x, buf, d, work);
    zeb_next_lines_forget();
    if (status == 0)
      zeb_stream_lines(reinterpret_cast<double*>(out + t * out_step), reinterpret_cast<const double*>(buf), out_bytes);
    if (next) zeb_touch_vector(next, in_bytes);
  }
  _mm_sfence();
  zeb_serv_thread_buffer_free(buf);
  return status;
}
