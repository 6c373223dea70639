// The serial batch driver of the packed formats, forward, out of place, in the builds its map
// names.
#include "dft/real1d/d1d.h"
#include "dft/real1d/packed_drivers.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_compute_forward_d_out)(dfti_descriptor* d, double* in, double* out,
                                                          int64_t count, void* work) {
  return ZEB_BUILD_NS::packed_out(d, in, out, count, work, true);
}
