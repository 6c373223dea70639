/* What one build's real descriptors run, for the plan describer (see
 * dft/complex1d/plan_describe.h): filled by each build from the names its
 * plan step uses. */
#ifndef ZEB_DFT_REAL1D_D1D_DESCRIBE_H
#define ZEB_DFT_REAL1D_D1D_DESCRIBE_H

#include "dft/real1d/d1d.h"
#include "dft/primitive/prim.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*zeb_dft_prim_real_entry)(void* in, void* out, zeb_dft_prim_spec* plan, void* work);

typedef struct zeb_dft_d1d_plan_names {
  const char* build;
  const zeb_dft_descriptor_methods* methods; /* the build's descriptors point here */
  zeb_dft_kernel generic;                    /* forward node kernel over the real plan object */
  zeb_dft_prim_real_entry primitive;         /* the real plan object's entry that kernel calls */
} zeb_dft_d1d_plan_names;

#define ZEB_D1D_DECLARE_PLAN_NAMES(b) extern const zeb_dft_d1d_plan_names zeb_dft_d1d_plan_names_##b;
ZEB_D1D_FOR_BUILDS(ZEB_D1D_DECLARE_PLAN_NAMES)

#ifdef __cplusplus
}
#endif

#endif
