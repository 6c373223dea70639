// The real layer's registration table: its commit candidates, the generic
// real commit, and the real node kernels its plan step installs; each
// build's candidate list is read from these rows.
#include "dft/complex1d/candidates.h"
#include "dft/primitive/prim_describe.h"
#include "dft/real1d/bluestein_real.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/rows.h"
#include "dfti/builds.h"
#include "dfti/plan_describe.h"

namespace {

void generic(const zeb_dft_algorithm*, int32_t, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_text_add(t, "generic -> ");
  if (d->real_node_forward == nullptr)
    zeb_dft_text_add(t, "unplanned(%lld)", static_cast<long long>(d->length));
  else
    zeb_dft_describe_slot(d, ZEB_DFT_SLOT_REAL, d->real_node_forward, t);
}

// The real plan object, through the node kernels over it (also when the node
// makes the plan's one kernel call itself); the direct kernels of short
// powers of two hold none.
void real_plan(const zeb_dft_algorithm*, int32_t cls, const dfti_descriptor* d, zeb_dft_text* t) {
  zeb_dft_prim_describe_for_class(d->real_plan, cls, t);
}

#define ZEB_OWN ZEB_BUILD_SUFFIXES

}  // namespace

// The candidates first, in the order of the build's candidate list (made
// from these rows below): the large parallel candidate takes the long
// single transforms on a team before the generic one would, and Bluestein's
// takes only what the generic one refuses.  Then the node kernels.
ZEB_DFT_ROW(zeb_dft_d1d_row_parallel) = {.name = "parallel real", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_d1d_parallel_candidate, ZEB_OWN), .describe = zeb_dft_describe_by_name};
ZEB_DFT_ROW(zeb_dft_d1d_row_generic) = {.name = "real generic", .slot = ZEB_DFT_SLOT_GENERIC, .domain = DFTI_REAL,
    .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_d1d_generic_candidate_record, ZEB_REAL_GENERIC_CANDIDATE_BUILDS),
    .describe = generic};
ZEB_DFT_ROW(zeb_dft_d1d_row_bluestein) = {.name = "real bluestein", .slot = ZEB_DFT_SLOT_CANDIDATE, .listed = 1,
    ZEB_DFT_ROW_CANDIDATES(zeb_dft_d1d_bluestein_candidate, ZEB_OWN), .describe = zeb_dft_describe_bluestein};
ZEB_DFT_ROW(zeb_dft_d1d_row_plan_object) = {.name = "real plan object", .slot = ZEB_DFT_SLOT_REAL,
    ZEB_DFT_ROW_KERNELS(zeb_dft_d1d_generic_fwd, ZEB_OWN),
    .describe = real_plan};
ZEB_DFT_ROW(zeb_dft_d1d_row_plan_kernel_call) = {.name = "real plan kernel call", .slot = ZEB_DFT_SLOT_REAL,
    ZEB_DFT_ROW_KERNELS(zeb_dft_d1d_rpow2_fwd, ZEB_OWN),
    .describe = real_plan};
ZEB_DFT_ROW(zeb_dft_d1d_row_codelet_call) = {.name = "real codelet call", .slot = ZEB_DFT_SLOT_REAL,
    ZEB_DFT_ROW_KERNELS(zeb_dft_d1d_rcodelet_fwd, ZEB_OWN),
    .describe = real_plan};
ZEB_DFT_ROW(zeb_dft_d1d_row_kernel) = {.name = "real kernel", .slot = ZEB_DFT_SLOT_REAL,
    ZEB_DFT_ROW_TABLES(zeb_dft_d1d_direct_fwd, 6, ZEB_REAL_DIRECT_POW2_BUILDS), .describe = zeb_dft_describe_by_name};

namespace {
constexpr const zeb_dft_algorithm* kRows[] = {&zeb_dft_d1d_row_parallel, &zeb_dft_d1d_row_generic,
    &zeb_dft_d1d_row_bluestein, &zeb_dft_d1d_row_plan_object, &zeb_dft_d1d_row_plan_kernel_call,
    &zeb_dft_d1d_row_codelet_call, &zeb_dft_d1d_row_kernel};
}  // namespace

// Each build's ordered real commit candidates, null-terminated.
ZEB_DFT_CANDIDATE_LISTS(kRows, zeb_dft_d1d_candidate_list)

ZEB_DFT_FAMILY(real1d, kRows)
