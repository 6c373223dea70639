/* How a member of a thread team waits for the others: it spins for about
 * as long as members of one call wait on an otherwise idle machine, then
 * sleeps until the awaited party wakes it.  A member preempted by another
 * process then costs the rest of the team their sleep, not the processors
 * that it needs to finish. */
#ifndef ZEB_SERVICE_THREAD_WAIT_H
#define ZEB_SERVICE_THREAD_WAIT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A count that members wait on: `value` only grows during a wait, and
 * `sleepers` counts the members asleep on it (each counts itself in and
 * out, so a wake-up cannot be lost to a later round). */
typedef struct zeb_serv_wait_count {
  int32_t value;
  int32_t sleepers;
} zeb_serv_wait_count;

/* Returns once c->value is at least `target`. */
void zeb_serv_wait_count_reach(zeb_serv_wait_count* c, int32_t target);
/* Adds 1 to c->value (a release of everything written before) and wakes
 * the sleepers. */
void zeb_serv_wait_count_add(zeb_serv_wait_count* c);

#ifdef __cplusplus
}
#endif

#endif
