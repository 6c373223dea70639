/* The slice lent to a team member's thread.  While a slice is lent, that
 * thread's thread buffers come from it (taken and given back in reverse
 * order), so a call whose team took every buffer before it started cannot
 * run short of memory after a member has written.  A request the slice
 * cannot hold goes to the allocator, which may fail in the middle of the
 * call; such requests are counted, so that a member taking more than its
 * slice shows in the tests. */
#ifndef ZEB_SERVICE_LENT_SLICE_H
#define ZEB_SERVICE_LENT_SLICE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lends bytes at slice (aligned to 4096) to the calling thread until
 * zeb_serv_thread_buffer_unlend.  A lend while one is in force keeps the
 * slice already lent (the buffers taken from it stay valid) until its own
 * unlend. */
void zeb_serv_thread_buffer_lend(void* slice, uint64_t bytes);
void zeb_serv_thread_buffer_unlend(void);
/* For the thread buffers: a buffer from the lent slice, or null when no lend
 * is in force or its slice (null, or full) has no room; and whether p came
 * from the slice (then given back). */
void* zeb_serv_lent_take(uint64_t size, int32_t alignment);
int zeb_serv_lent_give_back(void* p);

/* The requests, on any thread since the process started, that came while a
 * lend was in force and that its slice could not hold. */
uint64_t zeb_serv_lent_misses(void);

#ifdef __cplusplus
}
#endif

#endif
