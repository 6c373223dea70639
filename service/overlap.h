/* Whether two arrays of the same byte length share any byte: the transforms
 * that write their output while still reading their input stage one of them
 * when the caller's arrays overlap. */
#ifndef ZEB_SERVICE_OVERLAP_H
#define ZEB_SERVICE_OVERLAP_H

#include <stdint.h>

static inline int zeb_serv_overlap(const void* x, const void* y, uint64_t bytes) {
  const uintptr_t a = (uintptr_t)x, b = (uintptr_t)y;
  return a < b + bytes && b < a + bytes;
}

#endif
