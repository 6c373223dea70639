// The mapping of plan-object statuses to public ones.
#include "dfti/descriptor.h"

extern "C" int32_t zeb_dft_prim_status_to_dfti(int32_t status) {
  if (status == 0) return ZEB_DFT_SUCCESS;
  if (status == -9) return ZEB_DFT_NO_MEMORY;
  return ZEB_DFT_INTERNAL_ERROR;
}
