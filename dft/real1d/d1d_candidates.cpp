// The real candidate lists, one per build.  The generic candidate hands the
// descriptor to the generic real commit, which builds the chain and comes
// back through zeb_dft_d1d_commit_dispatch; its record has no release, since
// the descriptor's own release frees what the plan step builds.  The large
// parallel candidate comes first: it takes the long single transforms on a
// team before the generic one would.  The Bluestein candidate comes last: it
// takes only what the generic one refuses.
#include "dfti/builds.h"  // declares the lists extern: a const array is otherwise local
#include "dfti/descriptor.h"
#include "dft/real1d/bluestein_real.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d_params.h"

namespace {
// One record per generic candidate, shared by the lists that hold it.
template <int32_t (*try_commit)(const zeb_dft_commit_candidate*, dfti_descriptor*)>
const zeb_dft_commit_candidate kGeneric = {try_commit, nullptr};
}  // namespace

// Each build's list holds the generic candidate that its map names.
#define ZEB_D1D_LIST(k, ...)                                                                                  \
  extern "C" const zeb_dft_commit_candidate* const ZEB_MAP_MEMBER(k, zeb_dft_d1d_candidate_list,              \
                                                                  ZEB_BUILD_SUFFIXES)[] = {                   \
      &ZEB_MAP_MEMBER(k, zeb_dft_d1d_parallel_candidate, ZEB_BUILD_SUFFIXES),                                 \
      &kGeneric<ZEB_MAP_MEMBER(k, zeb_dft_d1d_generic_candidate, ZEB_REAL_GENERIC_CANDIDATE_BUILDS)>,         \
      &ZEB_MAP_MEMBER(k, zeb_dft_d1d_bluestein_candidate, ZEB_BUILD_SUFFIXES), nullptr};
ZEB_FOR_EACH_CLASS(ZEB_D1D_LIST, _)
