/* The block of a team's slices.  A driver whose members take thread buffers
 * after other members have started writing takes one block for the whole
 * team before the team starts, and each member lends its slice to its own
 * thread (service/lent_slice.h), so a call short of memory fails before
 * anything is written. */
#ifndef ZEB_SERVICE_TEAM_SLICES_H
#define ZEB_SERVICE_TEAM_SLICES_H

#include <stdint.h>

#include "service/lent_slice.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One block of `members` slices of `bytes` each, taken as a thread buffer
 * (aligned to 4096) for a team before it starts: member h lends itself
 * slice h. */
typedef struct zeb_serv_slices {
  char* block;
  int64_t bytes, members;
} zeb_serv_slices;

/* The block; null when memory cannot be had or the size overflows. */
zeb_serv_slices zeb_serv_slices_take(int64_t bytes, int64_t members);
void zeb_serv_slices_give_back(zeb_serv_slices* s);
/* Lends slice h to the calling thread; 0, with nothing lent, for a null s
 * or a member past the block's. */
int zeb_serv_slice_lend(const zeb_serv_slices* s, int64_t h);

#ifdef __cplusplus
}

/* fn() with slice h of s (none when s is null) lent while it runs. */
template <class Fn> auto zeb_serv_with_slice(const zeb_serv_slices* s, int64_t h, const Fn& fn) -> decltype(fn()) {
  const int lent = zeb_serv_slice_lend(s, h);
  const auto r = fn();
  if (lent) zeb_serv_thread_buffer_unlend();
  return r;
}

/* run(slices) with `members` slices of `bytes` taken first; 1 (not enough
 * memory) before run when they cannot be had. */
template <class Run> int32_t zeb_serv_with_slices(int64_t bytes, int64_t members, const Run& run) {
  zeb_serv_slices s = zeb_serv_slices_take(bytes, members);
  if (!s.block) return 1;
  const int32_t st = run(static_cast<const zeb_serv_slices*>(&s));
  zeb_serv_slices_give_back(&s);
  return st;
}

/* fn() with one block of `bytes` taken and lent to the calling thread; 1
 * when it cannot be had. */
template <class Fn> int32_t zeb_serv_with_lent_block(int64_t bytes, const Fn& fn) {
  return zeb_serv_with_slices(bytes, 1, [&](const zeb_serv_slices* s) { return zeb_serv_with_slice(s, 0, fn); });
}
#endif

#endif
