// Map PASSES_FIRST_R2_ONE, builds avx.
// The first pass of radix 2, from interleaved and from split input, as one
// member for both directions, which it computes the same, in the builds its
// map names.  The loops are those of mixed_loops.h.
#include "dft/passes/mixed_loops.h"

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cmix_first_r2)(const double* in, int32_t s, double* out, int32_t count,
                                               int32_t nlist, const int32_t* list) {
  first_pass<2, true>(cplx_source{in}, s, out, count, nlist, list);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_first_r2)(const double* re, const double* im, int32_t s, double* out,
                                                 int32_t count, int32_t nlist, const int32_t* list) {
  first_pass<2, true>(split_source{re, im}, s, out, count, nlist, list);
}
