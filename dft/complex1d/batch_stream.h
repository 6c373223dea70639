// The loops shared by the serial batch drivers for rank-1 batches of
// unit-stride vectors that touch far more than the caches hold
// (dft/support/stream_rows.h).  Included inside the build namespace of a
// per-build driver source, after that header.
#ifndef ZEB_DFT_COMPLEX1D_BATCH_STREAM_H
#define ZEB_DFT_COMPLEX1D_BATCH_STREAM_H

// Whether the batch is that large: rank 1, short vectors at distance dist
// (complex elements), and a whole batch whose `sides` vectors per transform
// (1 in place, 2 out of place) reach the streaming footprint.  The caller
// checks the unit strides.
inline bool uncached_batch(const dfti_descriptor* d, int64_t dist, int sides) {
  const int64_t n = d->length;
  return d->normalised_rank == 1 && dist >= n && n * 16 <= kStreamRowBytes &&
         zeb_uncached_batch(d->transform_count, n * 16 * sides);
}

// Whether an out-of-place batch is that large: in natural order, output
// vectors at distance dout.
inline bool uncached_batch_out(const dfti_descriptor* d, int64_t dout) {
  return d->output_ordering != 49 && uncached_batch(d, dout, 2);
}

// Whether a thread's `count` transforms of an out-of-place batch stream their
// output: a large batch in natural order with an output 16-byte aligned at
// distance dout.
inline bool streams_batch(const dfti_descriptor* d, int64_t count, const char* out, int64_t dout) {
  const int64_t n = d->length;
  return d->normalised_rank == 1 && d->output_ordering != 49 && dout >= n &&
         zeb_streams_rows(d->transform_count, count, n * 32, out, n * 16, dout * 16);
}

// In place, each vector transformed where it is, its lines fetched before
// the kernel reads them, rather than transformed into the buffer and
// streamed back: the vectors' lines were read just before, so streaming
// saves no reads, while the stores of a burst of streamed lines hold the
// thread up and dirty lines leave the caches without it.
//
// Vectors over 4 KiB: the first one touched, each next one named to the
// kernel's passes while the current one is transformed, and touched after
// it for whatever lines the kernel did not ask for (prefetch_next.h): the
// lines arrive while the current vector is transformed, where touching
// each vector just before its transform waits for them.  Asking for the
// whole next vector at once would push the current one out of the
// first-level cache.
inline int named_next_batch(dfti_descriptor* d, char* data, int64_t dist, int64_t count, zeb_dft_kernel k,
                            void* work) {
  const int64_t bytes = d->length * 16;
  if (count > 0) zeb_touch_vector(data, bytes);
  for (int64_t t = 0; t < count; ++t) {
    char* x = data + t * dist * 16;
    char* next = t + 1 < count ? x + dist * 16 : nullptr;
    if (next) zeb_next_lines_name(next, bytes);
    const int status = k(x, x, d, work);
    zeb_next_lines_forget();
    if (status != 0) return status;
    if (next) zeb_touch_vector(next, bytes);
  }
  return 0;
}

// Vectors of up to 4 KiB are asked for 4 KiB ahead, and only the first ones
// touched: a short transform ends before its touched lines would arrive,
// while prefetches retire at once and the transforms in between hide their
// wait.
inline int touched_batch(dfti_descriptor* d, char* data, int64_t dist, int64_t count, zeb_dft_kernel k,
                         void* work) {
  const int64_t bytes = d->length * 16;
  const int64_t ahead = bytes <= 4096 ? 4096 / bytes : 0;
  if (ahead == 0) return named_next_batch(d, data, dist, count, k, work);
  for (int64_t t = 0; t < count; ++t) {
    char* x = data + t * dist * 16;
    if (t < ahead) zeb_touch_vector(x, bytes);
    if (t + ahead < count) zeb_prefetch_next_vector(x + ahead * dist * 16, bytes);
    const int status = k(x, x, d, work);
    if (status != 0) return status;
  }
  return 0;
}

#endif
