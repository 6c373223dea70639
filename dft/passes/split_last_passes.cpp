// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// The last passes of split data the mixed-radix drivers call, by radix: the
// twiddle pass of level 0 into the two output arrays.  The loops are those of mixed_loops.h.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.
#define ZEB_SPLIT_LAST_DIR(r, dir, fwd)                                                             \
  extern "C" void ZEB_SFX(zeb_dft_csplit_last_r##r##_##dir)(const double* w, double* re, double* im, \
                                                             int32_t m, const double* tw) {          \
    to_split(re, im, [&](auto sink) { twiddle_pass<r, fwd>(w, sink, m, 1, tw); });                 \
  }
#define ZEB_SPLIT_LAST(r, unused) ZEB_SPLIT_LAST_DIR(r, fwd, true) ZEB_SPLIT_LAST_DIR(r, bwd, false)
ZEB_CMIX_TWIDDLE_RADICES(ZEB_SPLIT_LAST, _)
