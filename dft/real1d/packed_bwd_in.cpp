// The serial batch driver of the packed formats, backward, in place, in the builds its map
// names.
#include "dft/real1d/d1d.h"
#include "dft/real1d/packed_drivers.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_compute_backward_d)(dfti_descriptor* d, double* data, int64_t count,
                                                       void* work) {
  return ZEB_BUILD_NS::packed_in(d, data, count, work, false);
}
