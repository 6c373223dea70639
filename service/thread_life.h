/* A mark that a thread holds while it lives and that other threads can
 * test: the system marks it when its holder ends without letting it go, so
 * that what a thread keeps for others (its team helpers, its cached
 * buffers) can be told apart from what a thread left, even where the
 * thread's exit calls never ran (it came to the library after the system's
 * last round of key destructors had begun). */
#ifndef ZEB_SERVICE_THREAD_LIFE_H
#define ZEB_SERVICE_THREAD_LIFE_H

#include <pthread.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_serv_life {
  pthread_mutex_t mutex; /* robust, locked by the holder */
} zeb_serv_life;

/* Makes the mark and holds it for the calling thread; 0 on success, -1
 * where the system cannot (the mark is then not made). */
int32_t zeb_serv_life_hold(zeb_serv_life* life);
/* By the holder: lets the mark go and unmakes it. */
void zeb_serv_life_end(zeb_serv_life* life);
/* By any other thread: non-zero once the holder has ended or let the mark
 * go.  The first caller to see a holder that ended leaves the mark in a
 * state that answers the same to every later caller. */
int32_t zeb_serv_life_ended(zeb_serv_life* life);
/* Unmakes a mark whose holder has ended (zeb_serv_life_ended answered
 * non-zero). */
void zeb_serv_life_destroy(zeb_serv_life* life);

#ifdef __cplusplus
}
#endif

#endif
