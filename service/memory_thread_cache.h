/* The record of one thread's cached buffers (see memory_thread_cache.cpp). */
#ifndef ZEB_SERVICE_MEMORY_THREAD_CACHE_H
#define ZEB_SERVICE_MEMORY_THREAD_CACHE_H

#include <stdint.h>

#define ZEB_SERV_THREAD_BUFFERS 5

/* Entries 0 to count - 1 exist. */
typedef struct zeb_serv_thread_buffer_cache {
  void* raw[ZEB_SERV_THREAD_BUFFERS];         /* area from the malloc hook, or null */
  void* aligned[ZEB_SERV_THREAD_BUFFERS];     /* address handed out for the current use */
  uint64_t size[ZEB_SERV_THREAD_BUFFERS];     /* requested size of the current use */
  uint64_t capacity[ZEB_SERV_THREAD_BUFFERS]; /* bytes of the raw area */
  int64_t in_use[ZEB_SERV_THREAD_BUFFERS];    /* 0 or 1 */
  int32_t count;
} zeb_serv_thread_buffer_cache;

#ifdef __cplusplus
extern "C" {
#endif

/* The records that live threads own, and the bytes of the areas that all
 * records hold, in use or free. */
void zeb_serv_thread_buffers_held(int64_t* records, uint64_t* bytes);

#ifdef __cplusplus
}
#endif

#endif
