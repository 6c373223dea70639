// The generic real candidates the candidate lists name (by their serving
// build), the descriptor core's generic real commit, and one record for
// each, shared by the lists that hold it; a record has no release, since the
// descriptor's own release frees what the plan step builds.  The pipeline
// runs that commit itself for the row the records name.
#include "dft/real1d/d1d.h"
#include "dft/real1d/algorithm_list.h"
#include "dfti/descriptor.h"

extern "C" int32_t zeb_dft_d1d_generic_candidate_avx2(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return zeb_dft_commit_par_d(d);
}
extern "C" int32_t zeb_dft_d1d_generic_candidate_sse42(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return zeb_dft_commit_par_d(d);
}

extern "C" const zeb_dft_commit_candidate zeb_dft_d1d_generic_candidate_record_avx2 = {
    zeb_dft_d1d_generic_candidate_avx2, nullptr, &zeb_dft_d1d_row_generic};
extern "C" const zeb_dft_commit_candidate zeb_dft_d1d_generic_candidate_record_sse42 = {
    zeb_dft_d1d_generic_candidate_sse42, nullptr, &zeb_dft_d1d_row_generic};
