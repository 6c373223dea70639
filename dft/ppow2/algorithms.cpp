// The parallel power-of-two family's registration table: its row comes from
// the family's algorithm list (algorithms.txt); here are the table of forward
// drivers it holds and its describe.
#include "dft/ppow2/ppow2.h"
#include "dfti/plan_describe.h"

namespace {

#define ZEB_PPOW2_FORWARD(K, L, N) zeb_dft_dft_##N##_##K##p_fwd,
const zeb_dft_kernel kForward[] = {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_FORWARD, 8) ZEB_PPOW2_LENGTHS(ZEB_PPOW2_FORWARD, 4)
                                       ZEB_PPOW2_LENGTHS(ZEB_PPOW2_FORWARD, 2)};
#undef ZEB_PPOW2_FORWARD
constexpr int32_t kForwardCount = static_cast<int32_t>(sizeof kForward / sizeof kForward[0]);

void drivers(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* q, zeb_dft_text* t) {
  zeb_dft_pow2par_describe(q, t);
}

}  // namespace

#include "dft/ppow2/algorithm_rows.h"
