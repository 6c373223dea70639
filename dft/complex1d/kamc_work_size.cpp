// The general plan object's work-size query; build-independent, one name for
// the SIMD builds and one for SSE2.
#include "dft/complex1d/kamc.h"

extern "C" int zeb_dft_kamc_work_size(const zeb_dft_prim_spec* plan, int32_t* bytes) {
  if (!plan || !bytes) return ZEB_PRIM_NULL;
  if (static_cast<uint32_t>(plan->kind) != ZEB_KIND_KAMC) return ZEB_PRIM_BAD_KIND;
  *bytes = plan->work_bytes;
  return ZEB_PRIM_OK;
}

extern "C" int zeb_dft_kamc_work_size_sse2(const zeb_dft_prim_spec* plan, int32_t* bytes) {
  return zeb_dft_kamc_work_size(plan, bytes);
}
