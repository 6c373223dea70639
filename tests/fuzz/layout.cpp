/*
 * Turns a configuration and a direction into the two sides of a compute call and measures them.
 * call_layout fills the sides; span_of, fits_int64 and beyond_arrays take the extreme positions
 * from element_range, and Side::locate places one double of one row. The extremes are worked out
 * in 128 bits because a configuration may hold extreme 64-bit values, whereas locate works in 64
 * bits.
 */
#include "tests/fuzz/layout.h"

#include <cinttypes>
#include <cstdio>

namespace zeb_fuzz {
namespace {

__int128 lowest(__int128 a, __int128 b) { return a < b ? a : b; }
__int128 highest(__int128 a, __int128 b) { return a > b ? a : b; }

// The extreme element positions of a side, in elements.
void element_range(const Side& s, __int128& lo, __int128& hi) {
  lo = hi = s.offset;
  // A side without rows or elements keeps both extremes at its offset.
  if (s.count <= 0 || s.elements <= 0) return;
  const __int128 t = (__int128)(s.count - 1) * s.distance, j = (__int128)(s.elements - 1) * s.stride;
  // Positions are linear in row and element, so each term is extreme at its first or last index,
  // on its own. Offset 2, two rows at distance 10 and three elements at stride -1 give t = 10 and
  // j = -2, so lo = 0 and hi = 12.
  lo = s.offset + lowest(0, t) + lowest(0, j);
  hi = s.offset + highest(0, t) + highest(0, j);
}

Side side(int64_t offset, int64_t stride, int64_t distance, int64_t count, int64_t elements, int unit,
          bool split, RowFormat format) {
  Side s;
  s.offset = offset;
  s.stride = stride;
  s.distance = distance;
  s.count = count;
  s.elements = elements;
  s.unit = unit;
  s.split = split;
  s.format = format;
  return s;
}

}  // namespace

int64_t half_length(int64_t n) { return n / 2 + 1; }

// Counted in doubles: format 54 takes 8 for N = 7 and 10 for N = 8, the others N.
int64_t packed_length(int32_t format, int64_t n) { return format == 54 ? 2 * half_length(n) : n; }

void Side::locate(int64_t t, int64_t i, int& array, int64_t& pos) const {
  int64_t element = i, part = 0;
  if (split || unit == 2) {
    element = i / 2;
    part = i % 2;
  }
  const int64_t at = offset + t * distance + element * stride;
  if (split) {
    array = (int)part;
    pos = at;
  } else {
    array = 0;
    // Offset, distance and stride count elements, so the unit multiplies last. Interleaved, offset
    // 1, stride 3, double 5 of row 0: element 2, part 1, at = 7, pos = 15.
    pos = at * unit + part;
  }
}

Span span_of(const Side& s) {
  __int128 lo, hi;
  element_range(s, lo, hi);
  lo = lowest(0, lo) * s.unit;
  hi = highest(0, hi) * s.unit + (s.unit - 1);
  return {lo, hi};
}

CallLayout call_layout(const Config& c, bool forward) {
  CallLayout l;
  l.forward = forward;
  l.in_place = c.in_place();
  l.split = c.split();
  const int64_t n = c.length;
  const int64_t* is = c.input_strides;
  const int64_t* os = c.output_strides;
  if (!c.real()) {
    const int unit = l.split ? 1 : 2;
    l.in = side(is[0], is[1], c.input_distance, c.count, n, unit, l.split, RowFormat::kComplex);
    // In place the output is the input: the output strides, distance and
    // offset play no part.
    l.out = l.in_place ? l.in
                       : side(os[0], os[1], c.output_distance, c.count, n, unit, l.split, RowFormat::kComplex);
    l.out_result_doubles = 2 * n;
    return l;
  }
  Side real = side(0, 0, 0, c.count, n, 1, false, RowFormat::kReal);
  Side spectral;
  if (c.conjugate_even_storage == 39) {
    spectral = side(0, 0, 0, c.count, half_length(n), 2, false, RowFormat::kHalfSpectrum);
  } else {
    const int32_t f = c.packing_format;
    // Any format but 55 and 56 is taken as the half spectrum.
    const RowFormat format = f == 55 ? RowFormat::kRealPairs : f == 56 ? RowFormat::kNyquistSecond
                                                                       : RowFormat::kHalfSpectrum;
    spectral = side(0, 0, 0, c.count, packed_length(f, n), 1, false, format);
  }
  // References: the lines below fill in real and spectral themselves, whose positions were left at
  // 0 above.
  Side& in = forward ? real : spectral;
  Side& out = forward ? spectral : real;
  in.offset = is[0];
  in.stride = is[1];
  in.distance = c.input_distance;
  out.offset = os[0];
  out.stride = os[1];
  out.distance = c.output_distance;
  l.in = in;
  l.out = out;
  // Taken before the in-place case widens the row: backward with N = 7 and format 54, 7 result
  // doubles lie in a row of 8.
  l.out_result_doubles = out.row_doubles();
  if (l.in_place && c.conjugate_even_storage != 39) {
    // A packed row is transformed where it lies: the whole packed row at the
    // input offset, stride and distance, real values or spectrum.
    l.out = side(is[0], is[1], c.input_distance, c.count, spectral.elements, 1, false, out.format);
    if (!forward) l.out.format = RowFormat::kReal;
  }
  return l;
}

bool fits_int64(const CallLayout& l) {
  for (const Side* s : {&l.in, &l.out}) {
    __int128 lo, hi;
    element_range(*s, lo, hi);
    if (lo < INT64_MIN || hi > INT64_MAX) return false;
  }
  return true;
}

bool beyond_arrays(const CallLayout& l) {
  for (const Side* s : {&l.in, &l.out}) {
    __int128 lo, hi;
    element_range(*s, lo, hi);
    // A complex value of split data is one double in each array.
    const int bytes = 8 * s->unit;
    if (lo < 0 || (hi + 1) * bytes - 1 > INT64_MAX) return true;
  }
  return false;
}

std::string side_text(const Side& s) {
  // Indexed by the RowFormat value, so the order must follow the enum.
  static const char* const kFormats[] = {"complex", "real", "half spectrum", "real pairs", "nyquist second"};
  char b[200];
  std::snprintf(b, sizeof b, "%" PRId64 " x %" PRId64 " %s values%s, offset %" PRId64 ", stride %" PRId64
                ", distance %" PRId64,
                s.count, s.elements, kFormats[(int)s.format], s.split ? " (split)" : "", s.offset, s.stride,
                s.distance);
  return b;
}

}  // namespace zeb_fuzz
