// The twiddle passes the mixed-radix drivers call on interleaved data, by
// radix: over the work array, the last level storing plain values, two
// levels in one pass, and the lane swap after the last level.  The loops
// are those of mixed_loops.h.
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
// The aligned and unaligned bodies the passes of these builds choose between.
#if ZEB_DEFINES_PASSES_ALIGN_BODY
#define ZEB_MIXED_TWIDDLE_BODY_DIR(r, al, dir, fwd)                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_r##r##_##al##_##dir)(const double* src, double* dst, int32_t m, \
                                                                     int32_t count, const double* tw) {        \
    twiddle_pass<r, fwd>(src, work_sink{dst}, m, count, tw);                                                  \
  }
#define ZEB_MIXED_TWIDDLE_BODY(r, unused)                                                             \
  ZEB_MIXED_TWIDDLE_BODY_DIR(r, aligned, fwd, true) ZEB_MIXED_TWIDDLE_BODY_DIR(r, aligned, bwd, false) \
  ZEB_MIXED_TWIDDLE_BODY_DIR(r, unaligned, fwd, true) ZEB_MIXED_TWIDDLE_BODY_DIR(r, unaligned, bwd, false)
ZEB_CMIX_TWIDDLE_BODY_RADICES(ZEB_MIXED_TWIDDLE_BODY, _)
#endif
#define ZEB_TWO_LEVELS(r1, r0, unused) ZEB_TWO_LEVEL_ENTRIES(zeb_dft_cmix_two, two_levels, r1, r0)
ZEB_CMIX_TWO_LEVEL_PAIRS(ZEB_TWO_LEVELS, _)

#if ZEB_DEFINES_PASSES_LANE_SWAP
// Pair blocks (re e, re e+1, im e, im e+1) back to plain values: n / 2 whole
// blocks; an odd n leaves its last value, which has no partner, alone.
extern "C" void ZEB_SFX(zeb_dft_cmix_lane_swap)(double* a, int32_t n) {
  const long blocks = n <= 0 ? 0 : (long)n / 2;
  long b = 0;
  if constexpr (kWide)
    for (; b + 2 <= blocks; b += 2) {
      double* x = a + 4 * b;
      const vec4::pd re = v4_join(x, x + 4), im = v4_join(x + 2, x + 6);
      v4_part(x, x + 4, vec4::evens(re, im));
      v4_part(x + 2, x + 6, vec4::odds(re, im));
    }
  for (; b < blocks; ++b) {
    __m128d x = vec::ldu(a + 4 * b), y = vec::ldu(a + 4 * b + 2);
    vec::stu(a + 4 * b, vec::lows(x, y));
    vec::stu(a + 4 * b + 2, vec::highs(x, y));
  }
}
#endif
