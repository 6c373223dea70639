// The generic complex candidates the candidate lists name (by their serving
// build), the descriptor core's generic complex commit, and their records.
// The pipeline runs that commit itself for the row the records name.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/algorithm_list.h"
#include "dfti/descriptor.h"

extern "C" int32_t zeb_dft_z1d_generic_candidate_avx2(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return zeb_dft_commit_par_z(d);
}
extern "C" int32_t zeb_dft_z1d_generic_candidate_sse42(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return zeb_dft_commit_par_z(d);
}

// Each build's record of the generic candidate its map names; it has no
// release, since the descriptor's own release frees what the plan step builds.
#define ZEB_Z1D_GENERIC_RECORD(k, ...)                                                                          \
  extern "C" const zeb_dft_commit_candidate ZEB_MAP_MEMBER(k, zeb_dft_z1d_generic_candidate_record,            \
                                                           ZEB_BUILD_SUFFIXES) = {                             \
      ZEB_MAP_MEMBER(k, zeb_dft_z1d_generic_candidate, ZEB_Z1D_GENERIC_CANDIDATE_BUILDS), nullptr,             \
      &zeb_dft_z1d_row_generic};
ZEB_FOR_EACH_CLASS(ZEB_Z1D_GENERIC_RECORD, _)
