// The ordered complex commit candidates of each build.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/fixed/fixed_params.h"
#include "dft/fixed/fixed_size.h"
#include "service/build/build.h"

// Gathers the candidate records into one null-terminated table per build, with the fixed-length
// and fixed-size entries compiled in only for builds that have them.
#define ZEB_GENERIC_TRY ZEB_MEMBER(zeb_dft_z1d_generic_candidate, ZEB_Z1D_GENERIC_CANDIDATE_BUILDS)

// Release is null and the third member, left out here, is zero-initialised, so whoever reads this
// record must allow for both.
extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_generic_candidate_record) = {ZEB_GENERIC_TRY, nullptr};

// The closing null is the only end mark, so new entries go before it.
extern "C" const zeb_dft_commit_candidate* const ZEB_SFX(zeb_dft_z1d_candidate_list)[] = {
#if ZEB_BUILD_HAS(ZEB_FIXED_BUILDS)
    &ZEB_SFX(zeb_dft_z1d_n96_candidate),
    &ZEB_SFX(zeb_dft_z1d_n168_candidate),
#endif
    &ZEB_SFX(zeb_dft_z_split_multidim_candidate),
    &ZEB_SFX(zeb_dft_z_split_batch_subdesc_candidate),
    &ZEB_SFX(zeb_dft_z1d_split_batch_candidate),
#if ZEB_BUILD_HAS(ZEB_FIXED_SIZE_BUILDS)
    &ZEB_SFX(zeb_dft_z1d_fixed_packed_candidate),
    &ZEB_SFX(zeb_dft_z1d_fixed_scalar_candidate),
#endif
    &ZEB_SFX(zeb_dft_z1d_plan_candidate),
    &ZEB_SFX(zeb_dft_z1d_generic_candidate_record),
    &ZEB_SFX(zeb_dft_z1d_bluestein_candidate),
    nullptr};
