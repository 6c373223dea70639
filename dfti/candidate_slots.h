/* The steps of a commit candidate's commit once it accepts the descriptor:
 * it takes the descriptor over, finds its state, and fills the descriptor
 * slots once that state is built; its release clears them. */
#ifndef ZEB_DFTI_CANDIDATE_SLOTS_H
#define ZEB_DFTI_CANDIDATE_SLOTS_H

#include <stddef.h>

#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "service/service.h"

/* Releases what an earlier commit left, another candidate's or, unless
 * keep is set, this candidate's own state, and records self as the
 * descriptor's candidate. */
static inline void zeb_dft_candidate_take(const zeb_dft_commit_candidate* self, dfti_descriptor* d, int keep) {
  if (d->committed_candidate != self || (!keep && d->candidate_state)) d->release(d);
  d->committed_candidate = self;
}

#ifdef __cplusplus
/* After zeb_dft_candidate_take with keep: the state this candidate kept from
 * an earlier commit, else a new one, zeroed; null when memory runs out. */
template <class State> State* zeb_dft_candidate_state(dfti_descriptor* d, int32_t alignment) {
  if (!d->candidate_state) d->candidate_state = zeb_serv_calloc(1, sizeof(State), alignment);
  return static_cast<State*>(d->candidate_state);
}
#endif

/* Installs the compute entries, the number of data arguments a compute call
 * takes, and marks the descriptor committed. */
static inline void zeb_dft_candidate_install(dfti_descriptor* d, zeb_dft_compute_fn forward,
                                             zeb_dft_compute_fn backward, int32_t data_arguments) {
  d->compute_forward = forward;
  d->compute_backward = backward;
  d->commit_state = DFTI_STATE_COMMITTED;
  d->data_argument_count = data_arguments;
}

/* Clears the entries when self is the descriptor's committed candidate and
 * answers 0 (the caller then frees its state); otherwise changes nothing and
 * answers 7. */
static inline int32_t zeb_dft_candidate_uninstall(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (d->committed_candidate != self) return 7;
  d->compute_forward = NULL;
  d->compute_backward = NULL;
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  return 0;
}

#endif
