/* The SSE4.2 build's cached engine plans of a chain node whose length (65 to
 * 255) is not a power of two: one forward and one backward batch plan for
 * each power-of-two count of sequences the node's dimension reaches. */
#ifndef ZEB_DFT_ENGINE_ENGINE_PLANS_H
#define ZEB_DFT_ENGINE_ENGINE_PLANS_H

#include "dft/engine/algorithm_list.h"
#include "dft/engine/mr_engine.h"
#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_mr_batch_plan_set {
  int64_t largest_work_size;
  int64_t chunk_limit;
  zeb_dft_mr_plan* forward[13];
  zeb_dft_mr_plan* backward[13];
  /* The element stride of the transforms the plans were made for: a loop
   * over another layout must not use them. */
  int64_t element_stride;
} zeb_dft_mr_batch_plan_set;

/* The record a node holding a set names as its committed candidate, so that
 * the descriptor's release frees the set. */
extern const zeb_dft_commit_candidate zeb_dft_mr_batch_plan_candidate;
int32_t zeb_dft_mr_free_batch_plans_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* node);

/* The node's complete plan set, or null when it has none. */
static inline const zeb_dft_mr_batch_plan_set* zeb_dft_mr_batch_plans_of(const dfti_descriptor* node) {
  return node->committed_candidate == &zeb_dft_mr_batch_plan_candidate
             ? (const zeb_dft_mr_batch_plan_set*)node->candidate_state
             : 0;
}

/* Builds the set of node q of root r when the layout qualifies: 0 (with or
 * without plans), 1 when the set cannot be allocated, or an engine status
 * other than 7. */
int zeb_dft_mr_engine_step(dfti_descriptor* q, dfti_descriptor* r);

#ifdef __cplusplus
}
#endif

#endif
