// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// The generic-radix passes the mixed-radix drivers call: the first pass and
// the twiddle pass of interleaved data, the first pass of split input and
// the last pass into split output, from a table of roots (or, without one,
// through the butterflies of the even radices).  The loops are those of
// mixed_loops.h.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.
#define ZEB_MIXED_GENERIC_DIR(dir, fwd)                                                             \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_gen_##dir)(const double* in, int32_t s, double* out,  \
                                                         int32_t r, int32_t count, const void* tab, \
                                                         void* work) {                              \
    generic_first<fwd>(cplx_source{in}, s, out, r, count, (const double*)tab, work);               \
  }                                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_gen_##dir)(const double* src, double* dst, int32_t r, \
                                                           int32_t m, const void* tab,              \
                                                           const double* tw, void* work) {          \
    generic_twiddle<fwd>(src, work_sink{dst}, r, m, (const double*)tab, tw, work);                 \
  }                                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_csplit_first_gen_##dir)(const double* re, const double* im,      \
                                                           int32_t s, double* out, int32_t r,       \
                                                           int32_t count, const void* tab,          \
                                                           void* work) {                            \
    generic_first<fwd>(split_source{re, im}, s, out, r, count, (const double*)tab, work);          \
  }                                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_csplit_last_gen_##dir)(const double* w, double* re, double* im,  \
                                                          int32_t r, int32_t m, const void* tab,    \
                                                          const double* tw, void* work) {           \
    to_split(re, im, [&](auto sink) { generic_twiddle<fwd>(w, sink, r, m, (const double*)tab, tw, work); }); \
  }

ZEB_MIXED_GENERIC_DIR(fwd, true)
ZEB_MIXED_GENERIC_DIR(bwd, false)
