/* The general plan object: a planned complex 1-D transform on interleaved
 * data with the primitive's plan layout and the tag "KAMC".  Lengths above
 * 5000 that factorise are run by the scalar mixed-radix drivers and leave
 * the forward result in digit-reversed order, which the backward transform
 * takes (unordered output); every other length computes in natural order.  It has the primitive's plan layout with
 * the tag "KAMC" in the kind word. */
#ifndef ZEB_DFT_COMPLEX1D_KAMC_H
#define ZEB_DFT_COMPLEX1D_KAMC_H

#include <stdint.h>

#include "dft/primitive/prim.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_KAMC_DECLARE(b)                                                                                 \
  int zeb_dft_kamc_create_##b(zeb_dft_prim_spec** slot, int32_t n, int32_t scale_type, int32_t option);    \
  int zeb_dft_kamc_compute_fwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work);  \
  int zeb_dft_kamc_compute_bwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work);
ZEB_FOR_EACH_BUILD(ZEB_KAMC_DECLARE)

/* Stores the work size in bytes: -8 for a null argument, -17 for another tag. */
int zeb_dft_kamc_work_size(const zeb_dft_prim_spec* plan, int32_t* bytes);
int zeb_dft_kamc_work_size_sse2(const zeb_dft_prim_spec* plan, int32_t* bytes);

#ifdef __cplusplus
}
#endif

#endif
