/* Buffers lent to a team member.  A driver whose members take thread buffers
 * after other members have started writing takes one block for the whole
 * team before the team starts, and each member lends its slice to its own
 * thread: while it is lent, that thread's thread buffers come from the slice
 * (taken and given back in reverse order), so a call short of memory fails
 * before anything is written.  A request the slice cannot hold goes to the
 * allocator as before. */
#ifndef ZEB_SERVICE_THREAD_LEND_H
#define ZEB_SERVICE_THREAD_LEND_H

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
/* For the thread buffers: a buffer from the lent slice, or null when none is
 * lent or it has no room; and whether p came from the slice (then given
 * back). */
void* zeb_serv_lent_take(uint64_t size, int32_t alignment);
int zeb_serv_lent_give_back(void* p);

#ifdef __cplusplus
}
#endif

#endif
