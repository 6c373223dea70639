// Each build's names for the plan describer, taken from the very names the
// build's candidates and plan step use, so that the describer can tell which
// build's kernels and which build's primitive a descriptor runs.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/plan_describe.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/fixed/c2c_codelets.h"
#include "dft/large/big2f.h"
#include "dft/fixed/fixed_params.h"
#include "dfti/builds.h"

#if ZEB_BUILD_HAS(ZEB_FIXED_BUILDS)
#define ZEB_FIXED_CANDIDATE(n) &ZEB_SFX(zeb_dft_z1d_##n##_candidate)
#else
#define ZEB_FIXED_CANDIDATE(n) nullptr
#endif

extern "C" const zeb_dft_z1d_plan_names ZEB_SFX(zeb_dft_z1d_plan_names) = {
    /* .build = */ ZEB_BUILD_NAME,
    /* .methods = */ &ZEB_SFX(zeb_dft_descriptor_methods),
    /* .single = */ &ZEB_SFX(zeb_dft_z1d_plan_candidate),
    /* .bluestein = */ &ZEB_SFX(zeb_dft_z1d_bluestein_candidate),
    /* .split_batch = */ &ZEB_SFX(zeb_dft_z1d_split_batch_candidate),
    /* .split_subdesc = */ &ZEB_SFX(zeb_dft_z_split_batch_subdesc_candidate),
    /* .split_multidim = */ &ZEB_SFX(zeb_dft_z_split_multidim_candidate),
    /* .fixed96 = */ ZEB_FIXED_CANDIDATE(n96),
    /* .fixed168 = */ ZEB_FIXED_CANDIDATE(n168),
    /* .ordered = */ ZEB_SFX(zeb_dft_z1d_generic_fwd),
    /* .unordered = */ ZEB_SFX(zeb_dft_z1d_generic_fwd_unordered),
    /* .split = */ ZEB_SFX(zeb_dft_z1d_split_fwd),
    /* .two_factor = */ ZEB_SFX(zeb_dft_big2f_fwd),
    /* .codelet = */ ZEB_SFX(zeb_dft_z1d_codelet_fwd),
    /* .kernel = */ ZEB_SFX(zeb_dft_z1d_kernel_fwd),
    /* .codelets = */ &ZEB_SFX(zeb_dft_c2c_codelet_table_fwd),
    /* .primitive = */ ZEB_PRIM(zeb_dft_prim_cplx_fwd),
};
