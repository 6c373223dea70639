/* The aligned scratch of the real multi-dimensional workers: taken from
 * the calling thread's buffer cache per call and given back on every
 * return, at the drivers' work alignment (service/service.h). */
#ifndef ZEB_DFT_REALMD_MD_BUFFER_H
#define ZEB_DFT_REALMD_MD_BUFFER_H

#include <stdint.h>
#include <string.h>

#include "service/service.h"

/* n complex values (16 bytes each); null when the size overflows or memory
 * cannot be had.  zeroed: filled with zero bytes. */
static inline double* zeb_rmd_take(int64_t n, int zeroed) {
  int64_t bytes;
  if (n <= 0 || __builtin_mul_overflow(n, int64_t{16}, &bytes)) return nullptr;
  void* p = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), zeb_serv_work_alignment());
  if (p && zeroed) memset(p, 0, static_cast<size_t>(bytes));
  return static_cast<double*>(p);
}

static inline void zeb_rmd_give(double* p) {
  if (p) zeb_serv_thread_buffer_free(p);
}

#endif
