/* The 32-byte boundary at which every plan table after the bit-reversal
 * table starts, so that the passes read their factors with aligned vector
 * loads. */
#ifndef ZEB_DFT_SUPPORT_TABLE_ALIGN_H
#define ZEB_DFT_SUPPORT_TABLE_ALIGN_H

#ifdef __cplusplus
#include <stdint.h>

/* The first 32-byte boundary at or after p. */
template <class T>
static inline T* zeb_sup_round32(T* p) {
  return reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t{31});
}

/* x rounded up to a multiple of 32. */
constexpr int64_t zeb_sup_r32(int64_t x) { return (x + 31) & ~int64_t{31}; }
#endif

#endif
