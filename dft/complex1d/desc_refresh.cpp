// Method slot 1, refreshing the derived fields and recommitting, in the
// builds its map names.
#include "dft/complex1d/commit_loop_core.h"
#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_refresh)(dfti_descriptor* d) {
  return zeb_dft_commit_refresh(d);
}
