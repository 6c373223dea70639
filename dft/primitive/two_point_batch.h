// The batch loop of the AVX build's 2-point interleaved member.  Its
// butterfly, x0 + x1 and x0 - x1, acts lane by lane, so two transforms held
// in a pair of four-double registers (element 0 of both in one, element 1
// of both in the other) get the member's bits with one shuffle per vector
// where the member, one transform per register, needs three.  Written by
// hand: the generated members hold one transform each, and this is the one
// length whose butterfly is a single add and subtract.  Included by the
// generated interleaved codelets after service/build/vec256.h.
#ifndef ZEB_DFT_PRIMITIVE_TWO_POINT_BATCH_H
#define ZEB_DFT_PRIMITIVE_TWO_POINT_BATCH_H

#include <cstdint>

#include "dft/support/batch_ahead.h"
#include "service/build/build.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace codelets {

// count transforms from in + t in_step to out + t out_step (doubles); one
// is the member, which takes an odd last transform and streamed output.
template <class One>
inline void two_point_batch(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step,
                            bool stream, One one) {
  if (stream) return zeb_batch_ahead<2>(in, out, count, in_step, out_step, true, one);
  int64_t t = 0;
  for (; t + 2 <= count; t += 2) {
    const double* x = in + t * in_step;
    double* y = out + t * out_step;
    const vec4::pd a = vec4::ldu(x), b = vec4::ldu(x + in_step);
    const vec4::pd x0 = vec4::lows(a, b), x1 = vec4::highs(a, b);
    const vec4::pd s = vec4::add(x0, x1), d = vec4::sub(x0, x1);
    vec4::stu(y, vec4::lows(s, d));
    vec4::stu(y + out_step, vec4::highs(s, d));
  }
  if (t < count) one(in + t * in_step, out + t * out_step);
}

}  // namespace codelets
ZEB_BUILD_NS_END

#endif
