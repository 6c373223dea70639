// Map PASSES_ALIGN_BODY, builds sse3 ssse3 sse42.
// The aligned and unaligned bodies of the radix-7, 11 and 13 passes, entries
// of their own in the builds its map names, where the pass hands each kind
// of address to one of them; one loop serves any address, so both enter it.
// The first passes' unaligned body, the twiddle passes' aligned and
// unaligned bodies, and the split last passes' bodies for outputs on 16-byte
// boundaries and for any others.  The loops are those of mixed_loops.h.
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

#define ZEB_MIXED_FIRST_BODY_DIR(r, dir, fwd)                                                                \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_r##r##_unaligned_##dir)(const double* in, int32_t s, double* out, \
                                                                      int32_t count, int32_t nlist,          \
                                                                      const int32_t* list) {                 \
    first_pass<r, fwd>(cplx_source{in}, s, out, count, nlist, list);                                        \
  }
#define ZEB_MIXED_FIRST_BODY(r, unused) ZEB_MIXED_FIRST_BODY_DIR(r, fwd, true) ZEB_MIXED_FIRST_BODY_DIR(r, bwd, false)
ZEB_CMIX_FIRST_BODY_RADICES(ZEB_MIXED_FIRST_BODY, _)

#define ZEB_MIXED_TWIDDLE_BODY_DIR(r, al, dir, fwd)                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_r##r##_##al##_##dir)(const double* src, double* dst, int32_t m, \
                                                                     int32_t count, const double* tw) {        \
    twiddle_pass<r, fwd>(src, work_sink{dst}, m, count, tw);                                                  \
  }
#define ZEB_MIXED_TWIDDLE_BODY(r, unused)                                                             \
  ZEB_MIXED_TWIDDLE_BODY_DIR(r, aligned, fwd, true) ZEB_MIXED_TWIDDLE_BODY_DIR(r, aligned, bwd, false) \
  ZEB_MIXED_TWIDDLE_BODY_DIR(r, unaligned, fwd, true) ZEB_MIXED_TWIDDLE_BODY_DIR(r, unaligned, bwd, false)
ZEB_CMIX_TWIDDLE_BODY_RADICES(ZEB_MIXED_TWIDDLE_BODY, _)

#define ZEB_SPLIT_LAST_BODY_DIR(r, al, dir, fwd)                                                               \
  extern "C" void ZEB_SFX(zeb_dft_csplit_last_r##r##_##al##_##dir)(const double* w, double* re, double* im,   \
                                                                    int32_t m, const double* tw) {            \
    to_split(re, im, [&](auto sink) { twiddle_pass<r, fwd>(w, sink, m, 1, tw); });                          \
  }
#define ZEB_SPLIT_LAST_BODY(r, unused)                                                          \
  ZEB_SPLIT_LAST_BODY_DIR(r, aligned, fwd, true) ZEB_SPLIT_LAST_BODY_DIR(r, aligned, bwd, false) \
  ZEB_SPLIT_LAST_BODY_DIR(r, unaligned, fwd, true) ZEB_SPLIT_LAST_BODY_DIR(r, unaligned, bwd, false)
ZEB_CSPLIT_LAST_BODY_RADICES(ZEB_SPLIT_LAST_BODY, _)
