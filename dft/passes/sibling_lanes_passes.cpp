// Map PASSES_LANES, builds sse2.
// The passes that run two sibling blocks in lockstep, a point of each in
// the two lanes of a register pair (the builds without pair blocks): the
// first pass into the lane area and the twiddle levels over it, the last
// of them back to plain values, or the top level of an even radix over the
// lane areas of its sub-transforms in pairs.  The loops are those of
// mixed_loops.h.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

#define ZEB_LANES_FIRST_DIR(r, dir, fwd)                                                                      \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_lanes_r##r##_##dir)(const double* in, int32_t delta, int32_t s,  \
                                                                  double* re, double* im, int32_t count,       \
                                                                  int32_t nlist, const int32_t* list) {        \
    first_lanes<r, fwd>(in, delta, s, lanes_area{re, im}, count, nlist, list);                               \
  }
#define ZEB_LANES_FIRST(r, unused) ZEB_LANES_FIRST_DIR(r, fwd, true) ZEB_LANES_FIRST_DIR(r, bwd, false)
ZEB_CMIX_LANES_FIRST_RADICES(ZEB_LANES_FIRST, _)
#define ZEB_LANES_TWIDDLE_DIR(r, dir, fwd)                                                                      \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_lanes_r##r##_##dir)(double* re, double* im, int32_t m,           \
                                                                    int32_t count, const double* tw) {          \
    twiddle_lanes<r, fwd>(lanes_area{re, im}, lanes_area{re, im}, m, count, tw);                              \
  }                                                                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_lanes_out_r##r##_##dir)(const double* re, const double* im,      \
                                                                        double* a, double* b, int32_t m,        \
                                                                        int32_t count, const double* tw) {      \
    twiddle_lanes<r, fwd>(lanes_area{(double*)re, (double*)im}, lanes_plain{a, b}, m, count, tw);             \
  }
#define ZEB_LANES_TWIDDLE(r, unused) ZEB_LANES_TWIDDLE_DIR(r, fwd, true) ZEB_LANES_TWIDDLE_DIR(r, bwd, false)
ZEB_CMIX_LANES_TWIDDLE_RADICES(ZEB_LANES_TWIDDLE, _)
#define ZEB_LANES_TOP_DIR(r, dir, fwd)                                                                           \
  extern "C" void ZEB_SFX(zeb_dft_cmix_lanes_top_r##r##_##dir)(const double* w, double* y, int32_t m,            \
                                                                const double* tw) {                             \
    lanes_top<0, r, fwd>(w, y, m, nullptr, tw);                                                                \
  }
#define ZEB_LANES_TOP(r, unused) ZEB_LANES_TOP_DIR(r, fwd, true) ZEB_LANES_TOP_DIR(r, bwd, false)
ZEB_CMIX_LANES_TOP_RADICES(ZEB_LANES_TOP, _)
#define ZEB_LANES_TWO(r1, r0, unused) ZEB_TWO_LEVEL_ENTRIES(zeb_dft_cmix_two_lanes, lanes_top, r1, r0)
ZEB_CMIX_TWO_LANES_PAIRS(ZEB_LANES_TWO, _)
