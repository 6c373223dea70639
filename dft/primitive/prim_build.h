/* Per-build traits of the primitive: the limits that differ between the
 * SSE2 build and the SIMD builds, and the names of the routines a build
 * shares with others.  Included by per-build sources only. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_BUILD_H
#define ZEB_DFT_PRIMITIVE_PRIM_BUILD_H

#include "dft/primitive/prim.h"
#include "service/build/build.h"

#if ZEB_BUILD_CLASS == 0
#define ZEB_PRIM_SHARED(name) name##_sse2
#define ZEB_PRIM_DIRECT_TABLE zeb_dft_prim_direct_table_sse2
#else
#define ZEB_PRIM_SHARED(name) name##_avx
#if ZEB_BUILD_CLASS == 4
#define ZEB_PRIM_DIRECT_TABLE zeb_dft_prim_direct_table_avx
#else
#define ZEB_PRIM_DIRECT_TABLE zeb_dft_prim_direct_table_sse42
#endif
#endif

ZEB_BUILD_NS_BEGIN
namespace prim {
/* Last odd trial divisor, accepted odd cofactor and direct-evaluation limit. */
constexpr int kLimit = ZEB_BUILD_CLASS == 0 ? 75 : 90;
/* Accepted cofactor of even lengths. */
constexpr int kEvenCofactor = ZEB_BUILD_CLASS == 0 ? 75 : 150;
/* Largest power-of-two order. */
constexpr int kMaxOrder = ZEB_BUILD_CLASS == 0 ? 26 : 27;
/* Odd radices above this get a direct table for the generic passes. */
constexpr int kGenericAbove = ZEB_BUILD_CLASS == 0 ? 5 : 13;
/* SIMD builds: point pairs for even lengths, reordered stages. */
constexpr bool kSimd = ZEB_BUILD_CLASS > 0;

inline void* alloc(long bytes) {
  if (bytes <= 0 || bytes > 0x7fffffffL) return nullptr;
  return ZEB_PRIM_SHARED(zeb_dft_prim_alloc)((int32_t)bytes);
}
inline void dealloc(void* p) { ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(p); }
inline double* align32(void* p) {
  uintptr_t a = (uintptr_t)p;
  return (double*)((a + 31) & ~(uintptr_t)31);
}
}  // namespace prim
ZEB_BUILD_NS_END

#endif
