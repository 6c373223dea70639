// The batch loop of a short transform run inline: count transforms, in + t
// in_step to out + t out_step (doubles).  A transform that short ends
// before the hardware prefetcher has found the next vector, so each one
// asks for the lines of the one `ahead` places on, which then arrive while
// the ones in between compute; asked for by the transform just before,
// they would still be on the way.  Output that would not stay cached
// (stream; 16-byte aligned) is made in a buffer in the first-level cache
// and leaves by streaming stores in address order, whole lines at a time.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"

// transform(x, y) computes one transform of Points complex values from x to
// y, which may be x.
template <int64_t Points, class Transform>
inline void zeb_batch_ahead(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step,
                            bool stream, Transform transform) {
  constexpr int64_t ahead = 4, bytes = Points * 16;
  for (int64_t t = 1; t < ahead && t < count; ++t) zeb_prefetch_next_vector(in + t * in_step, bytes);
  for (int64_t t = 0; t < count; ++t) {
    if (t + ahead < count) zeb_prefetch_next_vector(in + (t + ahead) * in_step, bytes);
    const double* x = in + t * in_step;
    double* y = out + t * out_step;
    if (stream) {
      alignas(64) double buf[2 * Points];
      transform(x, buf);
      zeb_stream_lines(y, buf, bytes);
    } else {
      transform(x, y);
    }
  }
  if (stream) _mm_sfence();
}
