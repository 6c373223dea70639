// The real candidate lists, one per build.  The generic candidate hands the
// descriptor to the generic real commit, which builds the chain and comes
// back through zeb_dft_d1d_commit_dispatch; its record has no release, since
// the descriptor's own release frees what the plan step builds.
#include "dfti/builds.h"  // declares the lists extern: a const array is otherwise local
#include "dfti/descriptor.h"
#include "dft/real1d/d1d.h"

namespace {
const zeb_dft_commit_candidate kGenericAvx2 = {zeb_dft_d1d_generic_candidate_avx2, nullptr};
const zeb_dft_commit_candidate kGenericSse42 = {zeb_dft_d1d_generic_candidate_sse42, nullptr};
}  // namespace

extern "C" {
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_avx2[] = {&kGenericAvx2, nullptr};
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_avx[] = {&kGenericAvx2, nullptr};
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_sse42[] = {&kGenericSse42, nullptr};
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_ssse3[] = {&kGenericSse42, nullptr};
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_sse3[] = {&kGenericSse42, nullptr};
const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_sse2[] = {&kGenericSse42, nullptr};
}
