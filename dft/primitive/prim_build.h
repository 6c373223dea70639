/* What the primitive's per-build sources share: this build's parameters
 * (dft/primitive/prim_params.h) and the allocator of the build's shared
 * instance.  Included by per-build sources only. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_BUILD_H
#define ZEB_DFT_PRIMITIVE_PRIM_BUILD_H

#include "dft/primitive/prim.h"
#include "dft/primitive/prim_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace prim {
inline void* alloc(long bytes) {
  if (bytes <= 0 || bytes > 0x7fffffffL) return nullptr;
  return ZEB_PRIM_SHARED(zeb_dft_prim_alloc)((int32_t)bytes);
}
inline void dealloc(void* p) { ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(p); }
inline double* align32(void* p) {
  uintptr_t a = (uintptr_t)p;
  return (double*)((a + 31) & ~(uintptr_t)31);
}
// The interleaved small-length codelet of n points (n <= 16) for a plan of
// either kind: the plan goes to the unscaled member, its factor to the
// scaled one.
inline zeb_dft_prim_codelet_call small_codelet(const void* plan, int32_t n, bool fwd, bool scaled, double scale) {
  const zeb_dft_small_codelet_slot& s =
      ZEB_SFX(zeb_dft_small_cplx_table).slot[ZEB_SMALL_SLOT((fwd ? 0 : 2) + (scaled ? 1 : 0), n)];
  if (scaled) return {nullptr, s.cplx_scaled, nullptr, scale, nullptr};
  return {s.cplx, nullptr, plan, 0.0, ZEB_SFX(zeb_dft_small_cplx_batch_table).entry[(fwd ? 0 : 16) + n - 1]};
}
}  // namespace prim
ZEB_BUILD_NS_END

#endif
