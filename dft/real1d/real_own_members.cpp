// Map REAL_SHARED, builds sse2.
// The members of the real layer the SSE2 build defines for itself, where its
// map names (the other builds share real_shared.cpp's).
#include <cstdint>

#include "dft/real1d/real1d.h"
#include "dft/real1d/split_tables.h"
#include "service/build/build.h"

using namespace ZEB_BUILD_NS;

// The work-size query of the real plan object.
extern "C" int ZEB_SFX(zeb_dft_prim_real_work_size)(const zeb_dft_prim_spec* p, int32_t* bytes) {
  return zeb_dft_prim_real_work_size(p, bytes);
}

// The work-size query of the power-of-two sub-object.
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_work_size)(const void* sub, int32_t* bytes) {
  return zeb_dft_rdft_pow2_work_size(sub, bytes);
}

// The compact table of the split step in the build's own layout; the others
// take the block layout's.
extern "C" double* ZEB_SFX(zeb_dft_rdft_compact_twiddles)(int N, const double* w) {
  return build_table(N, w, [](double re, double im, double& a, double& b) {
    a = re;
    b = im;
  });
}
