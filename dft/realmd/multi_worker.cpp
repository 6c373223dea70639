// Map RMD_D_MULTI_WORKER, builds ssse3 sse42 avx avx2.
// The block loop of the packed batch on a row buffer of the caller's, in the
// builds its map names (the SSSE3 one also serves classes 1 and 0); the
// distances are one double on this path.
#include <cstdint>

#include "dft/realmd/realmd.h"
#include "dft/realmd/unit_blocks.h"
#include "service/build/build.h"

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_multi_worker)(double* in, int64_t s_in, double* out, int64_t s_out,
                                                       zeb_dft_kernel kernel, dfti_descriptor* d, int64_t count,
                                                       int64_t, int64_t, int32_t direction, double* rows, int32_t b,
                                                       void* work) {
  int64_t c, w;
  packed_counts(d, direction, &c, &w);
  return run_blocks(d, in, {c, 1, s_in}, out, {w, 1, s_out}, kernel, count, work, d->length + 2, rows, b);
}
