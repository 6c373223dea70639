// The commit loop: normalise the shape, derive the planning fields, fix the
// thread count and ask the candidate list in order until one accepts.
#include "dft/complex1d/commit_loop_core.h"

#include "dfti/algorithms.h"

#include "service/service.h"
#include "service/team_service.h"

namespace {

int32_t normalise(dfti_descriptor* d) {
  const bool in_place_complex =
      d->placement == DFTI_IN_PLACE_MODE && d->forward_domain == DFTI_COMPLEX_DOMAIN;
  const int32_t mode = in_place_complex ? 1 : 0;
  if (zeb_dft_dims_copy(&d->normalised_dims, &d->dims, mode) != 0 ||
      zeb_dft_dims_copy(&d->normalised_batch, &d->batch, mode) != 0)
    return ZEB_DFT_NO_MEMORY;
  // Real transforms keep the configured order; their layouts depend on it.
  if (d->forward_domain == DFTI_COMPLEX_DOMAIN) {
    zeb_dft_dims_sort_by_input_stride(&d->normalised_dims);
    zeb_dft_dims_drop_unit(&d->normalised_dims);
    zeb_dft_dims_sort_by_input_stride(&d->normalised_batch);
    zeb_dft_dims_drop_unit(&d->normalised_batch);
    zeb_dft_dims_merge(&d->normalised_batch);
  }
  return ZEB_DFT_SUCCESS;
}

}  // namespace

extern "C" int32_t zeb_dft_commit_loop(dfti_descriptor* d) {
  // A layout beyond 64 bits is refused before any candidate computes with it.
  if (const int32_t refused = zeb_dft_layout_check(d)) return refused;
  const int32_t status = normalise(d);
  if (status != ZEB_DFT_SUCCESS) return status;
  if (const int32_t refused = zeb_dft_layout_distinct_check(d)) return refused;
  const int32_t committed = zeb_dft_commit_refresh(d);
  if (committed == ZEB_DFT_SUCCESS) zeb_dft_layout_refuse_directions(d);
  return committed;
}

extern "C" int32_t zeb_dft_commit_refresh(dfti_descriptor* d) {
  const zeb_dft_dim_triple first = d->normalised_dims.entries[0];
  const zeb_dft_dim_triple batch = d->normalised_batch.entries[0];
  d->normalised_rank = d->normalised_dims.count;
  // The drivers and their thread bodies walk at most seven dimensions: no
  // candidate may take more, whichever answers last.
  if (d->normalised_rank > ZEB_DFT_MAX_ARRAY_RANK) return ZEB_DFT_NOT_IMPLEMENTED;
  d->length = first.length;
  d->input_stride = first.input_stride;
  d->output_stride = first.output_stride;
  d->transform_count = batch.length;
  d->input_distance = batch.input_stride;
  d->output_distance = batch.output_stride;
  // A count below one is no transform at all, and the thread estimates
  // divide by it.
  if (d->transform_count < 1) return ZEB_DFT_INCONSISTENT_CONFIGURATION;

  const zeb_serv_threading_record* t = d->threading;
  d->thread_count = d->thread_limit;
  if (d->thread_count == 0) d->thread_count = t && t->fft_max_threads ? t->fft_max_threads() : 1;
  // The team service bounds the count by the processors and the caller's
  // OpenMP state; each driver then plans its team from it.
  d->thread_count = static_cast<int32_t>(zeb_serv_team_for(ZEB_SERV_TEAM_ANY, 0, 0, d->thread_count));
  d->dynamic_at_commit = t && t->get_dynamic ? t->get_dynamic() : 0;

  // No list, or an empty one: nothing can plan this descriptor.
  const zeb_dft_commit_candidate* const* list = d->candidate_list;
  if (list == nullptr || list[0] == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  int32_t answer = ZEB_DFT_NOT_APPLICABLE;
  int32_t failure = ZEB_DFT_SUCCESS;  // the first answer that is not a refusal
  for (; *list != nullptr; ++list) {
    const zeb_dft_commit_candidate* c = *list;
    answer = c->try_commit(c, d);
    if (answer == ZEB_DFT_SUCCESS) {
      d->candidate_row = c->row;
      // The count read back and printed is the team that runs.
      if (c->row && c->row->serial) d->thread_count = 1;
      zeb_dft_plan_write(d);
      return ZEB_DFT_SUCCESS;
    }
    const bool refused = answer == ZEB_DFT_NOT_APPLICABLE || answer == ZEB_DFT_NOT_APPLICABLE_FIXED;
    if (!refused && failure == ZEB_DFT_SUCCESS) failure = answer;
    // A candidate that refused or failed after recording itself (some plan
    // before they can tell) leaves nothing behind for a later release.
    if (d->committed_candidate == c) {
      if (c->release != nullptr) c->release(c, d);
      d->committed_candidate = nullptr;
    }
  }
  // A candidate that applied but failed (out of memory, say) tells the caller
  // more than the refusals of those after it.
  if (failure != ZEB_DFT_SUCCESS) return failure;
  return answer == ZEB_DFT_NOT_APPLICABLE ? ZEB_DFT_INCONSISTENT_CONFIGURATION : answer;
}
