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
/* By the holder: lets the mark go and unmakes it, waking the threads in
 * zeb_serv_life_wait on it (which must have returned before its memory is
 * used again). */
void zeb_serv_life_end(zeb_serv_life* life);
/* By any other thread: non-zero once the holder has ended or let the mark
 * go; once non-zero it answers the same to every later caller. */
int32_t zeb_serv_life_ended(zeb_serv_life* life);
/* By any other thread: sleeps while the 32-bit word at p holds `expected`
 * and the holder lives, so that zeb_serv_plat_wake_all(p) and the holder's
 * end both wake it; it may also return early, so the caller tests again.
 * The word must be shared by threads of this process only.  On a kernel
 * without futex_waitv (before Linux 5.16) the sleep ends after a second at
 * the latest. */
void zeb_serv_life_wait(zeb_serv_life* life, const int32_t* p, int32_t expected);
/* Unmakes a mark whose holder has ended (zeb_serv_life_ended answered
 * non-zero). */
void zeb_serv_life_destroy(zeb_serv_life* life);

#ifdef __cplusplus
}
#endif

#endif
