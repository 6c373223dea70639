// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// The twiddle passes the mixed-radix drivers call on interleaved data, by
// radix: over the work array, the last level storing plain values, and two
// levels in one pass.  The loops are those of mixed_loops.h.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN

zeb_dft_cmix_twiddle_fn cmix_twiddle_plain_out(int r, bool fwd) {
  if (!kPaired) return nullptr;
  switch (r) {
#define ZEB_PLAIN_OUT_CASE(R, unused) \
  case R:                             \
    return fwd ? twiddle_plain_out<R, true> : twiddle_plain_out<R, false>;
    ZEB_CMIX_TWIDDLE_RADICES(ZEB_PLAIN_OUT_CASE, _)
#undef ZEB_PLAIN_OUT_CASE
    default:
      return nullptr;
  }
}

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.
#define ZEB_MIXED_TWIDDLE_DIR(r, dir, fwd)                                                          \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_r##r##_##dir)(const double* src, double* dst,       \
                                                              int32_t m, int32_t count,             \
                                                              const double* tw) {                   \
    twiddle_pass<r, fwd>(src, work_sink{dst}, m, count, tw);                                       \
  }
#define ZEB_MIXED_TWIDDLE(r, unused) ZEB_MIXED_TWIDDLE_DIR(r, fwd, true) ZEB_MIXED_TWIDDLE_DIR(r, bwd, false)
ZEB_CMIX_TWIDDLE_RADICES(ZEB_MIXED_TWIDDLE, _)
#define ZEB_TWO_LEVELS(r1, r0, unused) ZEB_TWO_LEVEL_ENTRIES(zeb_dft_cmix_two, two_levels, r1, r0)
ZEB_CMIX_TWO_LEVEL_PAIRS(ZEB_TWO_LEVELS, _)
