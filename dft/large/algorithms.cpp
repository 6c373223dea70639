// The two-factor family's registration table: the serial two-factor node
// kernels, and the four-step drivers the generic complex commit installs
// for a long transform on several threads.
#include "dft/large/big2f.h"
#include "dfti/commit_steps.h"
#include "dfti/plan_describe.h"

namespace {

// The drivers are one build-independent body over the passes of the class
// in force, which are the descriptor's build.
void four_step(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* q, zeb_dft_text* t) {
  const long long n = static_cast<long long>(q->length);
  if (q->hook_data == nullptr) {
    zeb_dft_text_add(t, "four-step(%lld) unplanned", n);
    return;
  }
  zeb_dft_text_add(t, "four-step(%lld = %lld x %lld) [%s]", n, static_cast<long long>(q->hook_data->n1),
                   static_cast<long long>(q->hook_data->n2), zeb_dft_descriptor_build(q));
}

}  // namespace

ZEB_DFT_ROW(zeb_dft_big2f_row_two_factor) = {.name = "two-factor", .slot = ZEB_DFT_SLOT_NODE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_big2f_fwd, ZEB_BUILD_SUFFIXES),
    .describe = zeb_dft_describe_by_name};
ZEB_DFT_ROW(zeb_dft_big2f_row_four_step) = {.name = "four-step", .slot = ZEB_DFT_SLOT_LARGE,
    ZEB_DFT_ROW_KERNELS(zeb_dft_step1234_fwd, ZEB_BASELINE_EVERYWHERE),
    .describe = four_step};

namespace {
constexpr const zeb_dft_algorithm* kRows[] = {&zeb_dft_big2f_row_two_factor, &zeb_dft_big2f_row_four_step};
}  // namespace

ZEB_DFT_FAMILY(large, kRows)
