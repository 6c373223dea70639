// Batch loops that hold two transforms in every four-double register: the
// low half one transform's value, the high half the other's.  Every
// operation the vocabulary below offers acts on each 128-bit half as the
// member's own operation acts on its one value, so a member's recipe
// written on it (the generator's two-transform bodies) gives each transform
// the member's bits with half the arithmetic instructions.  Included by the
// generated interleaved codelets and whole-transform codelets after
// service/build/vec256.h; the AVX builds' short members use it.
#ifndef ZEB_DFT_PRIMITIVE_TWO_TRANSFORM_BATCH_H
#define ZEB_DFT_PRIMITIVE_TWO_TRANSFORM_BATCH_H

#include <cstdint>

#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace two {

using pd = vec4::pd;
// Value j of both transforms: p + 2j and q + 2j, any double address.
inline pd load_both(const double* p, const double* q) { return vec4::join(vec::ldu(p), vec::ldu(q)); }
inline void store_both(double* p, double* q, pd v) {
  vec::stu(p, vec4::lo_half(v));
  vec::stu(q, vec4::hi_half(v));
}
// A constant pair (lo, hi) in both halves.
inline pd set_both(double lo, double hi) { return vec4::set(lo, hi, lo, hi); }
using vec4::add;
using vec4::dup;
using vec4::flip;
using vec4::mul;
using vec4::mul_mi;
using vec4::mul_pi;
using vec4::sub;
using vec4::swap;
// The fused forms, which only the FMA build's bodies call.
using vec4::fmadd;
using vec4::fmsub;
using vec4::fnmadd;
using vec4::fnmsub;

// count transforms of Points values from in + t in_step to out + t out_step
// (doubles): pairs of them through both(x, x', y, y'), an odd last one
// through the member one(x, y).  Streamed output (zeb_batch_ahead) is made
// a pair at a time in two buffers of the first-level cache, the lines of
// the transforms `ahead` places on asked for meanwhile.
template <int64_t Points, class Both, class One>
inline void batch(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, bool stream,
                  Both both, One one) {
  if (stream) {
    constexpr int64_t ahead = 4, bytes = Points * 16;
    alignas(64) double buf[2][2 * Points];
    for (int64_t t = 1; t < ahead && t < count; ++t) zeb_prefetch_next_vector(in + t * in_step, bytes);
    int64_t t = 0;
    for (; t + 2 <= count; t += 2) {
      for (int64_t a = t + ahead; a < t + ahead + 2 && a < count; ++a) zeb_prefetch_next_vector(in + a * in_step, bytes);
      const double* x = in + t * in_step;
      double* y = out + t * out_step;
      both(x, x + in_step, buf[0], buf[1]);
      zeb_stream_lines(y, buf[0], bytes);
      zeb_stream_lines(y + out_step, buf[1], bytes);
    }
    if (t < count) {
      one(in + t * in_step, buf[0]);
      zeb_stream_lines(out + t * out_step, buf[0], bytes);
    }
    _mm_sfence();
    return;
  }
  int64_t t = 0;
  for (; t + 2 <= count; t += 2) {
    const double* x = in + t * in_step;
    double* y = out + t * out_step;
    both(x, x + in_step, y, y + out_step);
  }
  if (t < count) one(in + t * in_step, out + t * out_step);
}

}  // namespace two
ZEB_BUILD_NS_END

#endif
