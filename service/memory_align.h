/* The alignment rule shared by the header blocks and the thread buffers, and
 * the round-up every size and address on an alignment goes through. */
#ifndef ZEB_SERVICE_MEMORY_ALIGN_H
#define ZEB_SERVICE_MEMORY_ALIGN_H

#include <stdint.h>

/* Alignments below 64 or not a power of two become 64. */
static inline uint64_t zeb_serv_effective_alignment(int32_t alignment) {
  if (alignment < 64 || (alignment & (alignment - 1)) != 0) return 64;
  return (uint64_t)alignment;
}

#ifdef __cplusplus
/* v rounded up to a multiple of a, a power of two. */
template <class T> constexpr T zeb_serv_round_up(T v, T a) { return (v + a - 1) & ~(a - 1); }
#endif

#endif
