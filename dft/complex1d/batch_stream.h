// The streamed loop shared by the serial batch drivers: rank-1 batches of
// unit-stride vectors that touch far more than the caches hold compute each
// transform into a cached buffer and write it out by streaming stores
// (dft/support/stream_out.h).  Included inside the build namespace of a
// per-build driver source.
#ifndef ZEB_DFT_COMPLEX1D_BATCH_STREAM_H
#define ZEB_DFT_COMPLEX1D_BATCH_STREAM_H

#include "dft/support/stream_out.h"

// Vectors up to this many bytes go through the buffer: it and the kernel's
// tables then stay in the second-level cache.
constexpr int64_t kStreamVectorBytes = 128 << 10;

// Whether the batch streams its output: rank 1, natural order, short
// vectors, an output 16-byte aligned at distance dout (complex elements),
// and a whole batch (not only this thread's share) whose `sides` vectors per
// transform (1 in place, 2 out of place) reach the streaming footprint.  The
// caller checks the unit strides.
inline bool streams_batch(const dfti_descriptor* d, const char* out, int64_t dout, int sides) {
  const int64_t f = d->transform_count, n = d->length;
  if (f < 1 || dout < n) return false;
  const int64_t least = (zeb_stream_footprint_bytes() / (16 * sides) + f - 1) / f;  // the length that reaches it
  return d->normalised_rank == 1 && d->output_ordering != 49 && n * 16 <= kStreamVectorBytes && n >= least &&
         reinterpret_cast<uintptr_t>(out) % 16 == 0;
}

// Each transform from in into the buffer, then out by streaming stores while
// a later transform's input is fetched: the next one, or for short vectors
// the first one 4 KiB ahead, so that its lines arrive before they are
// needed.  In place when in is out: each vector is read whole before the
// buffer goes back over it.  In place the lines were just read, so nothing
// is saved on reads; measured, streaming still wins there (1024 x 1000 on
// one thread and on eight), as the vectors leave in address order instead
// of as dirty lines pushed out of the caches by the next ones.
inline int streamed_batch(dfti_descriptor* d, char* in, int64_t din, char* out, int64_t dout, int64_t count,
                          zeb_dft_kernel k, void* work, int alignment) {
  const int64_t bytes = d->length * 16, ahead = bytes >= 4096 ? 1 : 4096 / bytes;
  char* buf = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), alignment));
  if (!buf) return 1;
  int status = 0;
  for (int64_t t = 0; t < count && status == 0; ++t) {
    status = k(in + t * din * 16, buf, d, work);
    if (status == 0)
      zeb_stream_lines(reinterpret_cast<double*>(out + t * dout * 16), reinterpret_cast<const double*>(buf), bytes,
                       t + ahead < count ? in + (t + ahead) * din * 16 : nullptr);
  }
  _mm_sfence();
  zeb_serv_thread_buffer_free(buf);
  return status;
}

#endif
