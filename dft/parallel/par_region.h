/* One parallel region of a driver, through the threading layer: body(h, n)
 * runs on each thread h of the n the runtime gave (at most the requested
 * team; a runtime that cannot fork gives one).  A failing thread's status
 * is kept (one of them when several fail) while the others finish their
 * shares; the join is the only synchronization. */
#ifndef ZEB_DFT_PARALLEL_PAR_REGION_H
#define ZEB_DFT_PARALLEL_PAR_REGION_H

#include <stdint.h>

#include <atomic>

#include "dfti/descriptor.h"
#include "service/service.h"

template <class Body> int32_t zeb_par_region(int64_t team, const Body& body) {
  struct Shared {
    const Body* body;
    std::atomic<int32_t> status;
  } shared{&body, {0}};
  ttl_parallel_syncable_dynamic_team(
      team,
      [](void*, int64_t h, int64_t n, void* arg) -> int64_t {
        Shared* s = static_cast<Shared*>(arg);
        const int32_t st = (*s->body)(h, n);
        if (st != 0) s->status.store(st, std::memory_order_relaxed);
        return 0;
      },
      &shared);
  return shared.status.load(std::memory_order_relaxed);
}

/* Thread h's slice of the descriptor's workspace.  No team exceeds the
 * committed thread count, so every thread number has one. */
inline void* zeb_par_work_of(const dfti_descriptor* d, int64_t h) {
  return d->workspace ? static_cast<char*>(d->workspace) + h * d->thread_work_size : nullptr;
}

/* The team a driver may ask for: the transform domain's thread count now,
 * bounded by the committed count. */
inline int64_t zeb_par_team(const dfti_descriptor* d) {
  const int64_t m = zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT);
  return d->thread_count < m ? d->thread_count : m;
}

#endif
