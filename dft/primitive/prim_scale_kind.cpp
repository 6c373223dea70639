// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The scale classifier: which scale type, if any, a descriptor's pair of
// scale factors is, compared exactly with 1/N and 1/sqrt(N) rounded to double.
// The commit resolves the kind into the descriptor's plan; this answers it
// in the primitive's terms.
#include <stdint.h>

#include "dfti/descriptor.h"
#include "dft/primitive/prim.h"
#include "service/build/build.h"

static_assert(int{ZEB_DFT_SCALES_FORWARD} == int{ZEB_SCALE_FWD} && int{ZEB_DFT_SCALES_BACKWARD} == int{ZEB_SCALE_BWD} &&
                  int{ZEB_DFT_SCALES_SQRT} == int{ZEB_SCALE_SQRT} && int{ZEB_DFT_SCALES_NONE} == int{ZEB_SCALE_NONE},
              "the plan's scale kinds are the plan objects' scale types");

extern "C" int ZEB_SFX(zeb_dft_prim_scale_kind)(const void* descriptor, int32_t* type) {
  const int32_t t = zeb_dft_scale_kind(static_cast<const dfti_descriptor*>(descriptor));
  if (t == ZEB_DFT_SCALES_OTHER) return 0;
  if (type) *type = t;
  return 1;
}
