// The first passes the mixed-radix drivers call, by radix: through the
// digit-reversal list from interleaved input, and from the two arrays of
// split input (also four sub-blocks at neighbouring points at once).  The
// loops are those of mixed_loops.h; each role in a source of its own
// compiles beside the others.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.  An entry from split input: the loop loop<r, fwd> as name_r<r>_<dir>.
#define ZEB_SPLIT_FIRST_ENTRY(name, loop, r, dir, fwd)                                                 \
  extern "C" void ZEB_SFX(name##_r##r##_##dir)(const double* re, const double* im, int32_t s, double* out, \
                                              int32_t count, int32_t nlist, const int32_t* list) {        \
    loop<r, fwd>(split_source{re, im}, s, out, count, nlist, list);                                       \
  }
#define ZEB_MIXED_FIRST_DIR(r, dir, fwd)                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_r##r##_##dir)(const double* in, int32_t s, double* out, \
                                                            int32_t count, int32_t nlist,            \
                                                            const int32_t* list) {                   \
    first_pass<r, fwd>(cplx_source{in}, s, out, count, nlist, list);                               \
  }                                                                                                 \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first, first_pass, r, dir, fwd)
#define ZEB_MIXED_FIRST(r, unused) ZEB_MIXED_FIRST_DIR(r, fwd, true) ZEB_MIXED_FIRST_DIR(r, bwd, false)
ZEB_CMIX_FIRST_RADICES(ZEB_MIXED_FIRST, _)
#if ZEB_DEFINES_PASSES_SPLIT_QUAD
#define ZEB_SPLIT_QUAD(r, unused)                                        \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, fwd, true) \
  ZEB_SPLIT_FIRST_ENTRY(zeb_dft_csplit_first_quad, first_quad, r, bwd, false)
ZEB_CMIX_FIRST_RADICES(ZEB_SPLIT_QUAD, _)
#endif

// The first pass of radix 2 computes the same in both directions.
#if ZEB_DEFINES_PASSES_FIRST_R2_ONE
extern "C" void ZEB_SFX(zeb_dft_cmix_first_r2)(const double* in, int32_t s, double* out, int32_t count,
                                               int32_t nlist, const int32_t* list) {
  first_pass<2, true>(cplx_source{in}, s, out, count, nlist, list);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_first_r2)(const double* re, const double* im, int32_t s, double* out,
                                                 int32_t count, int32_t nlist, const int32_t* list) {
  first_pass<2, true>(split_source{re, im}, s, out, count, nlist, list);
}
#elif ZEB_DEFINES_PASSES_FIRST_R2
ZEB_MIXED_FIRST(2, _)
#endif

// The unaligned body the first pass of these builds hands other addresses to.
#if ZEB_DEFINES_PASSES_ALIGN_BODY
#define ZEB_MIXED_FIRST_BODY_DIR(r, dir, fwd)                                                                \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_r##r##_unaligned_##dir)(const double* in, int32_t s, double* out, \
                                                                      int32_t count, int32_t nlist,          \
                                                                      const int32_t* list) {                 \
    first_pass<r, fwd>(cplx_source{in}, s, out, count, nlist, list);                                        \
  }
#define ZEB_MIXED_FIRST_BODY(r, unused) ZEB_MIXED_FIRST_BODY_DIR(r, fwd, true) ZEB_MIXED_FIRST_BODY_DIR(r, bwd, false)
ZEB_CMIX_FIRST_BODY_RADICES(ZEB_MIXED_FIRST_BODY, _)
#endif
