/* The large copy of the power-of-two drivers: n bytes from source to a
 * destination that does not overlap it, with non-temporal stores for copies
 * larger than the caches, which always end with a store fence.  Byte counts
 * are 64-bit, so a whole array of 2^27 complex values is one call. */
#ifndef ZEB_DFT_SUPPORT_LARGE_COPY_H
#define ZEB_DFT_SUPPORT_LARGE_COPY_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declared for every build; ZEB_SUP_COPY_BUILDS (support_params.h) says
 * which define them.
 * copy: 0 copied; -8 null source or destination (tested first); -6 n <= 0;
 * n is a 32-bit count, so that a caller's -1 is refused rather than read
 * as four gigabytes (callers copy longer arrays in pieces).
 * copy_body: the copy for n >= 1; returns the destination.
 * copy_streams: 1 when a copy of n bytes that reaches the body's streaming
 * test streams on this processor, else 0. */
#define ZEB_DECLARE_LARGE_COPY(b)                                                       \
  int32_t zeb_dft_sup_copy_##b(const void* source, void* destination, int32_t n);      \
  void* zeb_dft_sup_copy_body_##b(const void* source, void* destination, int64_t n);   \
  int32_t zeb_dft_sup_copy_streams_##b(int64_t n);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_LARGE_COPY)

#ifdef __cplusplus
}
#endif

#endif
