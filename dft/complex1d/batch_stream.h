// The loops shared by the serial batch drivers for rank-1 batches of
// unit-stride vectors that touch far more than the caches hold.  Each vector
// is touched line by line before its transform (dft/support/prefetch_next.h);
// out of place the transform goes into a cached buffer that leaves by
// streaming stores (dft/support/stream_out.h).  Included inside the build
// namespace of a per-build driver source.
#ifndef ZEB_DFT_COMPLEX1D_BATCH_STREAM_H
#define ZEB_DFT_COMPLEX1D_BATCH_STREAM_H

#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"

// Vectors up to this many bytes take these loops: a touched vector, the
// buffer and the kernel's tables then stay in the second-level cache.
constexpr int64_t kStreamVectorBytes = 128 << 10;

// Whether the batch is that large: rank 1, short vectors at distance dist
// (complex elements), and a whole batch (not only this thread's share) whose
// `sides` vectors per transform (1 in place, 2 out of place) reach the
// streaming footprint.  The caller checks the unit strides.
inline bool uncached_batch(const dfti_descriptor* d, int64_t dist, int sides) {
  const int64_t f = d->transform_count, n = d->length;
  if (f < 1 || dist < n) return false;
  const int64_t least = (zeb_stream_footprint_bytes() / (16 * sides) + f - 1) / f;  // the length that reaches it
  return d->normalised_rank == 1 && n * 16 <= kStreamVectorBytes && n >= least;
}

// Whether an out-of-place batch streams its output: a large batch in natural
// order with an output 16-byte aligned at distance dout.
inline bool streams_batch(const dfti_descriptor* d, const char* out, int64_t dout) {
  return uncached_batch(d, dout, 2) && d->output_ordering != 49 && reinterpret_cast<uintptr_t>(out) % 16 == 0;
}

// In place, each vector touched and then transformed where it is.  Measured
// against transforming into the buffer and streaming it back (1024 x 1000 on
// eight threads: 1.55 against 1.74 ms at AVX2, 1.62 against 1.95 ms at SSE2):
// the vectors' lines were read just before, so streaming saves no reads,
// while the stores of a burst of streamed lines hold the thread up and dirty
// lines leave the caches without it.
inline int touched_batch(dfti_descriptor* d, char* data, int64_t dist, int64_t count, zeb_dft_kernel k,
                         void* work) {
  const int64_t bytes = d->length * 16;
  for (int64_t t = 0; t < count; ++t) {
    char* x = data + t * dist * 16;
    zeb_touch_vector(x, bytes);
    const int status = k(x, x, d, work);
    if (status != 0) return status;
  }
  return 0;
}

// Out of place, each transform from in into the buffer, then out by
// streaming stores.  Each input vector is touched just before its transform:
// measured, that beats asking for the next vector's lines while the current
// one streams out (1024 x 1000 on one thread 12% faster, on eight threads
// the same or better).
inline int streamed_batch(dfti_descriptor* d, char* in, int64_t din, char* out, int64_t dout, int64_t count,
                          zeb_dft_kernel k, void* work, int alignment) {
  const int64_t bytes = d->length * 16;
  char* buf = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), alignment));
  if (!buf) return 1;
  int status = 0;
  for (int64_t t = 0; t < count && status == 0; ++t) {
    char* x = in + t * din * 16;
    zeb_touch_vector(x, bytes);
    status = k(x, buf, d, work);
    if (status == 0)
      zeb_stream_lines(reinterpret_cast<double*>(out + t * dout * 16), reinterpret_cast<const double*>(buf), bytes);
  }
  _mm_sfence();
  zeb_serv_thread_buffer_free(buf);
  return status;
}

#endif
