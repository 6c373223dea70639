// The real power-of-two sub-plan: creation, work size and the two transforms
// of lengths N = 2^k.  Small orders run one real codelet; larger ones the
// complex transform of length N/2 and the even-length split step.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dft/pow2/pow2_params.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/rcodelet_slots.h"
#include "dft/real1d/real1d.h"
#include "dft/realkernels/rkern_pow2.h"

using obj_t = zeb_dft_rkern_pow2_obj;

ZEB_BUILD_NS_BEGIN
namespace {

void release_parts(obj_t* o) {
  if (o->half_plan) ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free)(o->half_plan);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(o->fwd_split);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(o->bwd_split);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(o);
}

// Work area of a call: the caller's buffer from its next 32-byte boundary, or
// a block of our own (released by the caller through `own`).
char* work_area(const obj_t* o, void* work, void** own) {
  *own = nullptr;
  if (o->work_bytes <= 0) return nullptr;
  if (work) return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(work) + 31) & ~uintptr_t(31));
  *own = ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(o->work_bytes + 32);
  return static_cast<char*>(*own);
}

// Forward: the half-length transform, then the split step; backward: the
// split step, then the half-length transform in place on the output.
template <bool Fwd>
int transform(const double* in, double* out, const void* sub, void* work) {
  const obj_t* o = static_cast<const obj_t*>(sub);
  if (!o) return ZEB_PRIM_NULL;
  if (o->kind != ZEB_KIND_RPOW2) return ZEB_PRIM_BAD_KIND;
  if (!in || !out) return ZEB_PRIM_NULL;
  const int32_t n = int32_t(1) << o->order;
  const int32_t scaled = Fwd ? o->fwd_scaled : o->bwd_scaled;
  if (o->order <= 4) {
    if (Fwd)
      zeb_real_codelet_fwd(in, out, n, scaled, o->scale, sub, work);
    else
      zeb_real_codelet_bwd(in, out, n, scaled, o->scale, sub, work);
    return 0;
  }
  void* own;
  char* w = work_area(o, work, &own);
  if (o->work_bytes > 0 && !w) return ZEB_PRIM_NO_MEMORY;
  int s;
  if (Fwd) {
    s = ZEB_SFX(zeb_dft_prim_cplx_fwd)(in, out, o->half_plan, w);
    if (s == 0) ZEB_SFX(zeb_dft_rdft_post_fwd)(out, n / 2, o->fwd_split);
  } else {
    ZEB_SFX(zeb_dft_rdft_pre_bwd)(in, out, n / 2, o->bwd_split);
    s = ZEB_SFX(zeb_dft_prim_cplx_bwd)(out, out, o->half_plan, w);
  }
  if (s == 0 && scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(o->scale, out, n);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(own);
  return s;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_create)(void** out, int32_t order, int32_t scale_type,
                                                  int32_t user_value) {
  if (!out) return ZEB_PRIM_NULL;
  // the complex transform of half the length takes orders up to the engine's largest
  if (order < 0 || order > kPow2.max_order + 1) return ZEB_PRIM_BAD_ORDER;
  if (scale_type != 1 && scale_type != 2 && scale_type != 4 && scale_type != 8) return ZEB_PRIM_BAD_SCALE;
  obj_t* o = static_cast<obj_t*>(ZEB_PRIM_SHARED(zeb_dft_prim_alloc)((int32_t)sizeof(obj_t)));
  if (!o) return ZEB_PRIM_NO_MEMORY;
  std::memset(o, 0, sizeof *o);
  int32_t n = int32_t(1) << order;
  o->kind = ZEB_KIND_RPOW2;
  o->order = order;
  o->user_value = user_value;
  if (scale_type == 1 || scale_type == 2) o->scale = 1.0 / n;
  if (scale_type == 4) o->scale = 1.0 / std::sqrt((double)n);
  o->fwd_scaled = scale_type == 1 || scale_type == 4;
  o->bwd_scaled = scale_type == 2 || scale_type == 4;
  o->owns_memory = 1;
  if (order > 4) {
    int s = ZEB_SFX(zeb_dft_prim_cplx_create)(&o->half_plan, n / 2, ZEB_SCALE_NONE, 0);
    if (s == 0) s = ZEB_PRIM_SHARED(zeb_dft_prim_cplx_work_size)(o->half_plan, &o->work_bytes);
    double* tw = s == 0 ? static_cast<double*>(ZEB_SFX(zeb_dft_prim_twiddles)(n)) : nullptr;
    if (s == 0 && !tw) s = ZEB_PRIM_NO_MEMORY;
    if (tw) {
      o->fwd_split = ZEB_SFX(zeb_dft_rdft_half_twiddles)(n, tw);
      o->bwd_split = ZEB_REAL_SHARED(zeb_dft_rdft_compact_twiddles)(n, tw);
      if (!o->fwd_split || !o->bwd_split) s = ZEB_PRIM_NO_MEMORY;
      ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(tw);
    }
    if (s != 0) {
      release_parts(o);
      return s;
    }
  }
  *out = o;
  return 0;
}

#if ZEB_BUILD_DEFINES(ZEB_REAL_SHARED_BUILDS)
// This build's own work-size query; the others share real_shared.cpp's.
extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_work_size)(const void* sub, int32_t* bytes) {
  return zeb_dft_rdft_pow2_work_size(sub, bytes);
}
#endif

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_fwd)(const double* in, double* out, const void* sub, void* work) {
  return transform<true>(in, out, sub, work);
}

extern "C" int ZEB_SFX(zeb_dft_rdft_pow2_bwd)(const double* in, double* out, const void* sub, void* work) {
  return transform<false>(in, out, sub, work);
}
