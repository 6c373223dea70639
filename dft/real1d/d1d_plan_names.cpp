// Each build's names for the real plan describer, taken from the names the
// build's plan step and node kernels use.
#include "dft/real1d/callees.h"
#include "dft/real1d/d1d_describe.h"
#include "dft/real1d/real1d.h"
#include "dfti/builds.h"

extern "C" const zeb_dft_d1d_plan_names ZEB_SFX(zeb_dft_d1d_plan_names) = {
    /* .build = */ ZEB_BUILD_NAME,
    /* .methods = */ &ZEB_SFX(zeb_dft_descriptor_methods),
    /* .generic = */ ZEB_SFX(zeb_dft_d1d_generic_fwd),
    /* .primitive = */ ZEB_PRIM_SFX(zeb_dft_prim_real_fwd),
};
