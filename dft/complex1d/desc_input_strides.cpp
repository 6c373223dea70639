// Method slot 2, the input offset and strides, in the builds its map names.
#include "dft/complex1d/desc_strides.h"
#include "dfti/builds.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_input_strides)(dfti_descriptor* d, int64_t* out) {
  return ZEB_BUILD_NS::read_strides<&dfti_descriptor::input_offset, &zeb_dft_dim_triple::input_stride>(d, out);
}
