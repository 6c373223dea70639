// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The scale classifier: which scale type, if any, a descriptor's pair of
// scale factors is, compared exactly with 1/N and 1/sqrt(N) rounded to double.
#include <math.h>
#include <stdint.h>

#include "dfti/descriptor.h"
#include "dft/primitive/prim.h"
#include "service/build/build.h"

extern "C" int ZEB_SFX(zeb_dft_prim_scale_kind)(const void* descriptor, int32_t* type) {
  const dfti_descriptor* d = (const dfti_descriptor*)descriptor;
  double f = d->forward_scale, b = d->backward_scale;
  uint64_t n = (uint64_t)d->dims.entries[0].length;
  double inv = 1.0 / (double)n, inv_sqrt = 1.0 / sqrt((double)n);
  int32_t t;
  if (f == 1.0 && b == 1.0)
    t = ZEB_SCALE_NONE;
  else if (f == inv && b == 1.0)
    t = ZEB_SCALE_FWD;
  else if (f == 1.0 && b == inv)
    t = ZEB_SCALE_BWD;
  else if (f == inv_sqrt && b == f)
    t = ZEB_SCALE_SQRT;
  else
    return 0;
  if (type) *type = t;
  return 1;
}
