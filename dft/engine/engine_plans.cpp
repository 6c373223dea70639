// The SSE4.2 build's engine step: batch plans for the columns of a middle
// length, built at commit so that computing needs no planning.
#include "dft/engine/engine_plans.h"

#include <cstring>

#include "service/service.h"

// Null entries are skipped, so this also frees a set whose building stopped part way. Both node
// fields are cleared at the end, so a second call finds no set and does nothing.
extern "C" int32_t zeb_dft_mr_free_batch_plans_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* node) {
  (void)self;
  zeb_dft_mr_batch_plan_set* set = static_cast<zeb_dft_mr_batch_plan_set*>(node->candidate_state);
  if (set) {
    for (int j = 0; j < 13; ++j) {
      if (set->forward[j]) zeb_dft_mr_plan_destroy(set->forward[j]);
      if (set->backward[j]) zeb_dft_mr_plan_destroy(set->backward[j]);
    }
    zeb_serv_thread_buffer_free(set);
  }
  node->candidate_state = nullptr;
  node->committed_candidate = nullptr;
  return 0;
}

extern "C" const zeb_dft_commit_candidate zeb_dft_mr_batch_plan_candidate = {nullptr, zeb_dft_mr_free_batch_plans_sse42,
                                                                       &zeb_dft_mr_row_batch_plans};

extern "C" int zeb_dft_mr_engine_step(dfti_descriptor* q, dfti_descriptor* r) {
  const bool out_of_place = r->placement == DFTI_NOT_INPLACE;
  const int64_t g = out_of_place ? q->output_stride : q->input_stride;
  // The largest power of two that divides the stride g: g = 48 gives 16.
  const int64_t n = q->length, low_bit = g & -g;
  const bool qualifies =
      !q->committed_candidate &&
      (q->node_index != 0 || (r->normalised_rank == 1 && r->transform_count != 1 && !out_of_place)) &&
      r->output_ordering == DFTI_ORDER_NATURAL && r->complex_storage == DFTI_COMPLEX_COMPLEX && r->input_stride == 1 &&
      (!out_of_place || r->output_stride == 1) && n > 64 && 2048 / n >= 8 && low_bit < 256;
  if (!qualifies) return 0;
  const int32_t align = zeb_serv_work_alignment();
  zeb_dft_mr_batch_plan_set* set =
      static_cast<zeb_dft_mr_batch_plan_set*>(zeb_serv_thread_buffer_alloc(sizeof(zeb_dft_mr_batch_plan_set), align));
  if (!set) return 1;
  std::memset(set, 0, sizeof *set);
  q->candidate_state = set;
  set->element_stride = g;
  // Middle lengths get chunks of about 2048 elements: n = 100 gives 20 sequences. When g is 16
  // times an odd number the limit is at least 16, so n = 200 goes from 10 to 16.
  set->chunk_limit = 2048 / n > 4 ? 2048 / n : 4;
  if (low_bit == 16 && set->chunk_limit < 16) set->chunk_limit = 16;
  int32_t s = 0;
  // Entry j holds the plans for 2^j sequences, up to the largest such count within g: g = 100
  // fills entries 0 to 6. The first failure ends the loop.
  for (int j = 0; j <= 12 && (int64_t{1} << j) <= g && s == 0; ++j) {
    int64_t bytes = 0;
    s = zeb_dft_mr_get_work_size(n, 1, g, int64_t{1} << j, 1, &bytes);
    if (s == 0 && bytes > set->largest_work_size) set->largest_work_size = bytes;
    if (s == 0) s = zeb_dft_mr_plan_create_fwd(&set->forward[j], n, 1, g, int64_t{1} << j, 1);
    if (s == 0) s = zeb_dft_mr_plan_create_bwd(&set->backward[j], n, 1, g, int64_t{1} << j, 1);
  }
  if (s == 0) {
    // Named only once the whole set is built, since zeb_dft_mr_batch_plans_of takes this pointer
    // as proof of a complete set.
    q->committed_candidate = &zeb_dft_mr_batch_plan_candidate;
    return 0;
  }
  zeb_dft_mr_free_batch_plans_sse42(nullptr, q);
  // Status 7 leaves the node without plans but lets the commit go on; other failures reach the
  // caller.
  return s == 7 ? 0 : s;
}
