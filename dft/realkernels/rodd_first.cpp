// Map RKERN, builds sse2 sse3 ssse3 sse42 avx.
// First passes of the real odd-length transform: each group of p real values
// x_k, read through the digit-reversal list, becomes its half-complex block
// R_0, R_1, I_1, .., R_h, I_h (forward), and a block becomes the group's p
// values, unnormalised (backward).  The fixed radices run the generated
// butterflies (rodd_butterflies.h), which add x_0 (or R_0) after the last
// product; the general members (rodd_first_gen.h, units of the algorithm
// list) walk the root table and add it first.
#include <stdint.h>

#include "dft/realkernels/rodd_butterfly.h"
#include "dft/realkernels/rodd_passes.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace rodd;

template <int P>
void first_fwd(const double* in, int32_t a, double* out, int32_t b, int32_t count, const int32_t* list) {
  const int64_t step = (int64_t)a * b;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < b; ++j, out += P) {
      const double* x = in + list[i] + (int64_t)a * j;
      double v[P];
      for (int k = 0; k < P; ++k) v[k] = x[k * step];
      RoddBfly<P>::first_fwd(v, out);
    }
}

template <int P>
void first_bwd(const double* in, int32_t a, double* out, int32_t b, int32_t count, const int32_t* list) {
  const int64_t step = (int64_t)a * b;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < b; ++j, in += P) {
      double* x = out + list[i] + (int64_t)a * j;
      double y[P];
      RoddBfly<P>::first_bwd(in, y);
      for (int k = 0; k < P; ++k) x[k * step] = y[k];
    }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_RODD_FIRST(r)                                                                             \
  extern "C" void ZEB_SFX(zeb_dft_rkern_first_r##r##_fwd)(const double* in, int32_t a, double* out,  \
                                                          int32_t b, int32_t count, const int32_t* l) { \
    first_fwd<r>(in, a, out, b, count, l);                                                            \
  }                                                                                                   \
  extern "C" void ZEB_SFX(zeb_dft_rkern_first_r##r##_bwd)(const double* in, int32_t a, double* out,  \
                                                          int32_t b, int32_t count, const int32_t* l) { \
    first_bwd<r>(in, a, out, b, count, l);                                                            \
  }
ZEB_RODD_RADICES(ZEB_RODD_FIRST)
