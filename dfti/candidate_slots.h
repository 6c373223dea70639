/* The descriptor slots a commit candidate fills once its state is built,
 * and clears on release. */
#ifndef ZEB_DFTI_CANDIDATE_SLOTS_H
#define ZEB_DFTI_CANDIDATE_SLOTS_H

#include <stddef.h>

#include "dfti/descriptor.h"
#include "dfti/dfti.h"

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
