/* Plan objects describing themselves: the kind and length of a plan object
 * and then, one arrow per step, the algorithm its planner chose and the
 * objects it holds (the power-of-two sub-object with its passes, the
 * mixed-radix factors in pass order, direct evaluation, or Bluestein's padded
 * length and inner plan), e.g. "prim16(1024) -> pow2 k=10 -> passes 16*8*8".
 * Everything is read from the object: no build's limits are repeated here. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_DESCRIBE_H
#define ZEB_DFT_PRIMITIVE_PRIM_DESCRIBE_H

#include "dfti/plan_text.h"
#include "dft/primitive/prim.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds 16, 17, 18 and "KAMC" (and their sub-objects of kinds 7, 8, 9). */
void zeb_dft_prim_describe(const zeb_dft_prim_spec* plan, zeb_dft_text* text);

/* The same, then in brackets the build of the primitive serving class cls,
 * which made and runs the object. */
void zeb_dft_prim_describe_for_class(const zeb_dft_prim_spec* plan, int32_t cls, zeb_dft_text* text);

#ifdef __cplusplus
}
#endif

#endif
