/* Thread services of the operating system for the memory manager, the
 * team threads and the topology probe: a zero-length sleep, the processor
 * affinity of the calling thread, sleeping on a word until it changes, and
 * calls at a thread's end. */
#ifndef ZEB_SERVICE_THREAD_PLATFORM_H
#define ZEB_SERVICE_THREAD_PLATFORM_H

#include <pthread.h>
#include <stdint.h>

#include "service/thread_life.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The platform identifier of the calling thread, remembered per thread (the
 * system call costs more than a whole cached buffer request); a forked
 * child asks afresh. */
uint64_t zeb_serv_plat_thread_id_cached(void);

/* Calls fn when the calling thread ends, after its thread_local
 * destructors, the functions a thread registered in the reverse order (a
 * function registered twice is called once).  0 on success; -1 where it
 * cannot be registered (the system keeps no more thread data for the
 * library, or the thread's calls have run): the caller then keeps nothing
 * for the thread.  Threads that end by pthread_exit or by returning call
 * them; the main thread does not, since exit() ends every thread with the
 * process. */
int32_t zeb_serv_plat_at_thread_exit(void (*fn)(void));

/* The forks that lie between this process and the one that loaded the
 * library: 0 there, one more in each forked child.  A state that names an
 * earlier count was left by a thread that the fork did not copy. */
uint64_t zeb_serv_plat_forks(void);

/* Sleeps while the 32-bit word at p holds `expected`; it may also return
 * early, so the caller tests again.  Wakes every thread sleeping on p.  The
 * word must be shared by threads of this process only. */
void zeb_serv_plat_wait_while(const int32_t* p, int32_t expected);
void zeb_serv_plat_wake_all(const int32_t* p);

/* How the library's waits sleep and wake, through which every sleeping
 * wait goes; tests substitute their own to force an order of events that
 * chance would seldom give.  `stored` runs after a thread stored a word
 * others may sleep on and before it looks for sleepers (null: nothing). */
typedef struct zeb_serv_wait_ops_t {
  void (*wait_while)(const int32_t* p, int32_t expected);
  void (*wake_all)(const int32_t* p);
  void (*stored)(const int32_t* p);
  /* A helper's sleep between calls, which also ends once the holder of
   * `life` has ended. */
  void (*wait_while_held)(zeb_serv_life* life, const int32_t* p, int32_t expected);
} zeb_serv_wait_ops_t;
extern zeb_serv_wait_ops_t zeb_serv_wait_ops;

/* Names a thread the library started a team helper, as `top -H` shows it. */
void zeb_serv_plat_name_helper(pthread_t thread);

/* What the topology probe asks of the system; tests substitute a machine
 * of their own. */
typedef struct zeb_serv_affinity_ops_t {
  /* The processors the process's teams may run on (the OpenMP runtime's
   * places, or the calling thread's affinity) and those the system has, one
   * bit per processor 0 to 63 (the system mask is all ones above 63), and
   * how many processors the teams may run on in all, beyond 63 too. */
  void (*masks)(uint64_t* process, uint64_t* system, int32_t* usable);
  /* Number of processors the system has online, whichever the process may
   * use. */
  int32_t (*num_procs)(void);
  /* Runs the calling thread on processor `cpu` alone; 0 on success.  The
   * first success remembers the affinity the thread had before. */
  int32_t (*pin)(int32_t cpu);
  /* Gives the thread back the affinity remembered by pin, if any. */
  void (*restore)(void);
  /* Gives up the rest of the time slice (a zero-length sleep), so that a
   * pinned thread moves to its processor. */
  void (*yield)(void);
} zeb_serv_affinity_ops_t;
extern zeb_serv_affinity_ops_t zeb_serv_affinity_ops;

#ifdef __cplusplus
}
#endif

#endif
