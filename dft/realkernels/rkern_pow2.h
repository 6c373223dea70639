/* The real power-of-two sub-object (kind 9) that a real plan object keeps
 * for lengths N = 2^k above 16.
 *
 * Interim form: the transform runs as the complex transform of half length
 * through a kind-16 plan of the primitive, followed by the even-length split
 * step with the tables of the real layer.  The header keeps the leading
 * fields every kind-9 object has (the release reads the kind word and the
 * owns-memory flag); the plan and the two tables it points at are handed to
 * the real plan object that creates the sub-object, which releases them
 * with its own fields (see zeb_dft_rpow2_take_plan). */
#ifndef ZEB_DFT_REALKERNELS_RKERN_POW2_H
#define ZEB_DFT_REALKERNELS_RKERN_POW2_H

#include <stdint.h>

#include "dft/primitive/prim.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_rkern_pow2_obj {
  int32_t kind; /* 9; 0 after release */
  int32_t order;
  int32_t fwd_scaled;
  int32_t bwd_scaled;
  double scale;
  int32_t user_value;
  int32_t work_bytes;  /* bytes the half-length complex transform needs */
  int32_t owns_memory; /* 1: the release returns the block */
  int32_t reserved;
  zeb_dft_prim_spec* half_plan; /* kind 16, length 2^(k-1), no scaling */
  double* fwd_split;            /* half-twiddle table of the split step */
  double* bwd_split;            /* compact twiddle table of the split step */
} zeb_dft_rkern_pow2_obj;

#ifdef __cplusplus
}

/* Moves the complex plan and the split tables of a fresh sub-object into the
 * real plan object that owns it; the sub-object keeps using them. */
static inline void zeb_dft_rpow2_hand_over(void* sub, zeb_dft_prim_spec* owner) {
  zeb_dft_rkern_pow2_obj* o = static_cast<zeb_dft_rkern_pow2_obj*>(sub);
  owner->inner_spec = o->half_plan;
  owner->real_twiddles = o->fwd_split;
  owner->real_twiddles2 = o->bwd_split;
}
#endif

#endif
