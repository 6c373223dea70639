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

#include "dft/support/batch_ahead.h"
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
// (doubles): pairs of them through both(x, x', y, y'), an odd last one and
// streamed output through the member one(x, y).
template <int64_t Points, class Both, class One>
inline void batch(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, bool stream,
                  Both both, One one) {
  if (stream) return zeb_batch_ahead<Points>(in, out, count, in_step, out_step, true, one);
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
