/* How a member of a thread team waits for the others: it spins for about
 * as long as members of one call wait on an otherwise idle machine, then
 * sleeps until the awaited party wakes it.  A member preempted by another
 * process then costs the rest of the team their sleep, not the processors
 * that it needs to finish; and a thread that sleeps keeps its claim on the
 * processor, where one that spun for milliseconds waits a whole time slice
 * for it once it is preempted. */
#ifndef ZEB_SERVICE_THREAD_WAIT_H
#define ZEB_SERVICE_THREAD_WAIT_H

#include <stdint.h>

#include "service/thread_life.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A count that members wait on, and `sleepers` the members asleep on it
 * (each counts itself in and out, so a wake-up cannot be lost to a later
 * round). */
typedef struct zeb_serv_wait_count {
  int32_t value;
  int32_t sleepers;
} zeb_serv_wait_count;

/* Returns once c->value is at least `target`; value only grows meanwhile. */
void zeb_serv_wait_count_reach(zeb_serv_wait_count* c, int32_t target);
/* Adds 1 to c->value (a release of everything written before) and wakes
 * the sleepers. */
void zeb_serv_wait_count_add(zeb_serv_wait_count* c);
/* Returns once c->value differs from `seen`, and the value then read; or
 * `seen` once the holder of `life` (thread_life.h) has ended, which its
 * sleep watches too: a wait that may last for ever thus notices that what
 * it waits for will never come. */
int32_t zeb_serv_wait_count_leave(zeb_serv_wait_count* c, int32_t seen, zeb_serv_life* life);
/* Stores `value` (a release) and wakes the sleepers. */
void zeb_serv_wait_count_set(zeb_serv_wait_count* c, int32_t value);

/* Whether waits spin only about a microsecond before they sleep: set while
 * the process's team threads outnumber its processors. */
void zeb_serv_wait_spin_briefly(int32_t on);

#ifdef __cplusplus
}
#endif

#endif
