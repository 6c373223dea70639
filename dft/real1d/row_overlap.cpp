// Overlap of the rows of an in-place batch.  Output row t covers doubles
// [a, b] from out + t * od, input row u covers [c, e] from in + u * id
// (distances in doubles); they meet when the gap D = (in - out) + u * id -
// t * od lies in [a - e, b - c].  Over the pairs t < u, D is linear in t and
// u - t on a triangle, so the corners of the triangle bound its range: a
// range that misses the window proves that no output reaches a later input.
// The sums run in 128 bits, so any 64-bit strides and distances are safe.
#include "dft/real1d/row_overlap.h"

namespace {

using wide = __int128;

struct Span {
  wide distance, lo, hi;  // in doubles
};

Span span_of(const zeb_dft_row_side& s) {
  const wide last = wide(s.elements - 1) * s.stride * s.width;
  return {wide(s.distance) * s.width, last < 0 ? last : 0, (last > 0 ? last : 0) + s.width - 1};
}

bool reach_later(wide in_minus_out, const Span& in, const Span& out, int64_t count) {
  if (count < 2) return false;
  const wide low = out.lo - in.hi, high = out.hi - in.lo;
  auto gap = [&](wide t, wide u) { return in_minus_out + u * in.distance - t * out.distance; };
  const wide g[3] = {gap(0, 1), gap(0, count - 1), gap(count - 2, count - 1)};
  wide least = g[0], most = g[0];
  for (wide v : g) {
    if (v < least) least = v;
    if (v > most) most = v;
  }
  return !(most < low || least > high);
}

}  // namespace

extern "C" int zeb_dft_rows_reach_later(ptrdiff_t in_minus_out, zeb_dft_row_side in, zeb_dft_row_side out,
                                        int64_t count) {
  return reach_later(in_minus_out, span_of(in), span_of(out), count);
}

// Any other row is a later row of the batch taken in reverse order.
extern "C" int zeb_dft_rows_reach_other(ptrdiff_t in_minus_out, zeb_dft_row_side in, zeb_dft_row_side out,
                                        int64_t count) {
  const Span i = span_of(in), o = span_of(out);
  if (reach_later(in_minus_out, i, o, count)) return 1;
  const wide last = count > 0 ? count - 1 : 0;
  const wide reversed = in_minus_out + last * (i.distance - o.distance);
  return reach_later(reversed, {-i.distance, i.lo, i.hi}, {-o.distance, o.lo, o.hi}, count);
}
