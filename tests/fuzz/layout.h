// Where a compute call reads and writes: for a configuration and a
// direction, each side's offset, stride, distance, count and element kind,
// the positions of every value in doubles from the pointer passed, and the
// order of the values within a row (complex values, real values or one of
// the conjugate-even layouts).
#ifndef ZEB_TESTS_FUZZ_LAYOUT_H
#define ZEB_TESTS_FUZZ_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/config.h"

namespace zeb_fuzz {

// The order of the doubles of one row.
enum class RowFormat {
  kComplex,        // re, im of N values
  kReal,           // N real values
  kHalfSpectrum,   // re, im of N/2 + 1 values (storage 39, or format 54)
  kRealPairs,      // format 55
  kNyquistSecond,  // format 56
};

struct Side {
  int64_t offset = 0, stride = 1, distance = 0, count = 1;
  int64_t elements = 0;  // per transform
  int unit = 1;          // doubles per element in one array: 2 for interleaved complex values
  bool split = false;    // real and imaginary parts in two arrays
  RowFormat format = RowFormat::kReal;
  // Doubles of one row in the format's order (both arrays for split data).
  int64_t row_doubles() const { return elements * (split ? 2 : unit); }
  // Array (0, or 1 for the imaginary parts of split data) and position in
  // doubles from the pointer of double i of row t.  Only for layouts whose
  // span fits.
  void locate(int64_t t, int64_t i, int& array, int64_t& pos) const;
};

// Lowest and highest double a side can touch, from the pointer passed
// (always including the pointer itself and the offset), exact in 128 bits.
struct Span {
  __int128 lo, hi;
  __int128 doubles() const { return hi - lo + 1; }
};
Span span_of(const Side& s);

struct CallLayout {
  bool forward = true, in_place = false, split = false;
  Side in, out;
  // Leading doubles of each output row that hold the result: a packed row
  // transformed back in place holds N real values and scratch after them.
  int64_t out_result_doubles = 0;
};

CallLayout call_layout(const Config& c, bool forward);

// Whether every position of both sides, in elements, is a signed 64-bit value.
bool fits_int64(const CallLayout& l);

// Whether a position of either side lies below its pointer, or a side's last
// byte from its pointer is beyond a signed 64-bit value: no layout a call
// may compute.
bool beyond_arrays(const CallLayout& l);

// Doubles of one row: N/2 + 1 complex values, or a packed row.
int64_t half_length(int64_t n);
int64_t packed_length(int32_t format, int64_t n);

std::string side_text(const Side& s);

}  // namespace zeb_fuzz

#endif
