/* The blocked mixed-radix drivers of the general plan object: the unscaled
 * forward and backward transforms of a factorised plan whose blocked flag is
 * set.  The forward driver leaves its result in the order of its passes and
 * the backward driver takes its input in that order, so a forward call
 * followed by a backward one gives N times the input.  They answer 0, or -9
 * when their staging memory cannot be had (the output is then untouched). */
#ifndef ZEB_DFT_PLAN_MIXED_RADIX_H
#define ZEB_DFT_PLAN_MIXED_RADIX_H

#include "dft/primitive/prim.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_MIXED_RADIX_DECLARE(b)                                                                    \
  int zeb_dft_mixed_radix_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work); \
  int zeb_dft_mixed_radix_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work);
ZEB_FOR_EACH_BUILD(ZEB_MIXED_RADIX_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
