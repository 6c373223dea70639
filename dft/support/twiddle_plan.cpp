// Maps SUP_TWIDDLE_PLAN&SUP_BLOCK_PASS, builds sse3 sse42 avx.
// The whole-transform planner of the builds with blocked passes whose own
// member serves a class (SSSE3 uses the SSE4.2 one): the stages after the
// first, each in the groups of factors its blocked pass reads, by the
// build's stage rule (support_params.h).
#include "dft/support/factor_groups.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/support_params.h"
#include "dft/support/table_align.h"

namespace {

using namespace ZEB_BUILD_NS::twiddle;
constexpr int L = ZEB_BUILD_NS::kSupport.block_lanes;

// A radix-R stage of stage size d: butterflies j < d/R in groups of L.
double* stage_table(Quarter w, int radix, int64_t d, double* dst) {
  for (int64_t j = 0; j < d / radix; j += L) dst = group(w, j, radix - 1, d, dst);
  return dst;
}

// The stages after the first, which has no factors.
double* whole_plan(int k, Quarter w, double* dst) {
  int off = zeb_sup_first_stage_order(ZEB_BUILD_NS::kSupPow2.rule, k);
  while (off < k) {
    const int radix = zeb_sup_stage_radix(ZEB_BUILD_NS::kSupPow2.rule, k, off);
    dst = stage_table(w, radix, int64_t{1} << (off + log2_of(radix)), dst);
    off += log2_of(radix);
  }
  return dst;
}

}  // namespace

extern "C" double* ZEB_SFX(zeb_dft_sup_twiddle_plan)(int32_t k, const double* quarter, int32_t a, double* dst) {
  if (k <= 3) return dst;
  whole_plan(k, Quarter{quarter, a}, dst);
  return zeb_sup_round32(dst + (int64_t{2} << k));
}
