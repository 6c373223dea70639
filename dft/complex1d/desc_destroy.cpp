// The destruction of a descriptor, in the builds its map names.
#include "dft/complex1d/constructor_core.h"
#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" void ZEB_SFX(zeb_dft_destroy_descriptor)(dfti_descriptor* d) {
  zeb_dft_destroy_descriptor_body(d);
}
