// A layout of the public interface (domain, storage, placement, offsets,
// strides, distances), the descriptor it configures and one compute call of
// it on data written at the positions it names: what the call answered,
// every double of the arrays after it, and how far each transform lies from
// the long-double reference.  The layout tests judge those outcomes.
#ifndef ZEB_TESTS_DFTI_LAYOUT_CALLS_H
#define ZEB_TESTS_DFTI_LAYOUT_CALLS_H

#include <cstdint>
#include <vector>

#include "dfti/dfti.h"

namespace zeb_layout {

constexpr int32_t C = DFTI_COMPLEX_DOMAIN, R = DFTI_REAL;
constexpr int32_t IN = DFTI_IN_PLACE_MODE, OUT = DFTI_NOT_INPLACE;
// Storage: complex interleaved or split; real with complex values (39) or
// the half-spectrum packed format (54).
constexpr int32_t CC = DFTI_COMPLEX_COMPLEX, SPLIT = DFTI_REAL_REAL_SPLIT, PACKED = DFTI_PACKING_HALF_SPECTRUM;

struct Layout {
  int32_t domain, placement, storage;
  int64_t n, count;
  int64_t in[2], out[2];  // offset, stride
  int64_t in_distance, out_distance;
};

// Where the arrays of a call lie in one buffer: each pointer passed starts
// `at` doubles past the buffer's first `below` doubles (input then output;
// split storage: in_re, in_im, out_re, out_im; in place the first one or
// two), the last pointer of an out-of-place call `shift` bytes further, and
// the buffer holds `size` doubles.
struct Arrays {
  int64_t at[4];
  int64_t below, size;
  int64_t shift = 0;
};

// Arrays far enough apart for every position of both directions of the
// layout, with room below for negative strides.
Arrays arrays_for(const Layout& l);

// Sets the layout on a fresh descriptor; the first status that is not 0.
int64_t configure(dfti_descriptor* d, const Layout& l);

struct Outcome {
  int64_t status = -1;
  std::vector<double> buffer;  // after the call
  bool unchanged = false;      // the buffer is as it was before the call
  double error = 0;            // the worst transform's relative RMS error (status 0)
  int64_t wrote_outside = -1;  // a double the call changed outside its output, or -1
};

// One direction of a committed descriptor on data fixed by the layout and
// the direction alone, so that two descriptors of one layout get the same.
// A reference once computed serves every later row of the same values.
Outcome run_direction(dfti_descriptor* d, const Layout& l, const Arrays& a, bool forward);

}  // namespace zeb_layout

#endif
