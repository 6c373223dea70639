// Map KAMC, builds sse2 sse3 ssse3 sse42 avx.
// The general plan object: created like the primitive's interleaved plan with
// the tag "KAMC" and the unordered flag set before factor planning, so that
// long factorised lengths run the scalar mixed-radix drivers (unordered
// output).
#include <cmath>
#include <cstring>

#include "dft/complex1d/kamc.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/plan/mixed_radix.h"
#include "dft/plan/plan_params.h"
#include "dft/primitive/codelets.h"

// Creation picks one of several execution routes from the length and records it as flags and
// tables in the plan; compute later only reads them. Lengths up to 16 need no planning and go to
// fixed codelets, powers of two to a sub-plan, and the rest through plan_general, which tries
// factorisation, then a direct table, then Bluestein. Both directions share one compute body. The
// plan is const there, and scratch comes from the caller or is allocated for that call.
ZEB_BUILD_NS_BEGIN
namespace {

// Records of radix 4 (the first one 2 when the power of two is odd), then odd
// trial divisors, then the cofactor; false when a divisor above the limit is
// needed, nothing was found or the cofactor is too large.
bool factorise(zeb_dft_prim_spec* p, int32_t n) {
  int count = 0;
  int32_t rest = n;
  while (rest % 4 == 0) {
    p->stages[count++].radix = 4;
    rest /= 4;
  }
  if (rest % 2 == 0) {
    rest /= 2;
    // The new record gets radix 4 and the first becomes 2, which keeps the product right; with no
    // earlier 4 both writes hit stage 0 and the 2 wins.
    p->stages[count++].radix = 4;
    p->stages[0].radix = 2;
  }
  for (int32_t d = 3; rest >= d * d;) {
    if (d > kPrim.odd_limit) return false;
    if (rest % d == 0) {
      p->stages[count++].radix = d;
      rest /= d;
    } else {
      d += 2;
    }
  }
  // A count of zero means no divisor was found, as for an odd prime. The loop divides only while
  // rest >= d * d, so the cofactor never falls to 1.
  if (count == 0 || rest > ((n & 1) ? kPrim.odd_limit : kPrim.even_cofactor)) return false;
  p->stages[count++].radix = rest;
  // Indexes the record just before the cofactor, not the cofactor itself: 1 for the three stages
  // of 24.
  p->last_stage = count - 2;
  return true;
}

int plan_general(zeb_dft_prim_spec* p, int32_t n) {
  if (n >= (1 << 26)) return ZEB_PRIM_BAD_LENGTH;
  void* table = ZEB_PRIM(zeb_dft_prim_twiddles)(n);
  if (!table) return ZEB_PRIM_NO_MEMORY;
  int status;
  if (factorise(p, n)) {
    p->is_mixed = 1;
    p->keep_order = 1;
    status = ZEB_PRIM(zeb_dft_prim_factor_plan)(p, n, table, n);
  } else {
    // Removes the records left by the failed factorisation.
    std::memset(p->stages, 0, sizeof p->stages);
    p->last_stage = 0;
    if (n <= kPrim.odd_limit) {
      p->direct_table = ZEB_PRIM_DIRECT_TABLE(n, table, n);
      // Room for n complex doubles of 16 bytes, plus 32 bytes that cover the up to 31 lost when
      // compute aligns the caller's area.
      p->work_bytes = 16 * n + 32;
      status = p->direct_table ? ZEB_PRIM_OK : ZEB_PRIM_NO_MEMORY;
    } else if (n < (1 << 25)) {
      status = ZEB_PRIM(zeb_dft_prim_bluestein_init)(p, n, table, n);
    } else {
      status = ZEB_PRIM_BAD_LENGTH;
    }
  }
  // The table is temporary on every route, so a plan must not keep pointers into it.
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(table);
  return status;
}

int compute(const void* in, void* out, const zeb_dft_prim_spec* p, void* work, bool forward) {
  if (!p) return ZEB_PRIM_NULL;
  if (static_cast<uint32_t>(p->kind) != ZEB_KIND_KAMC) return ZEB_PRIM_BAD_KIND;
  if (!in || !out) return ZEB_PRIM_NULL;
  const int32_t n = p->length;
  const bool scaled = forward ? p->fwd_scaled : p->bwd_scaled;
  if (n <= 16) {
    const int sub = forward ? (scaled ? ZEB_SMALL_FWD_SCALED : ZEB_SMALL_FWD) : (scaled ? ZEB_SMALL_BWD_SCALED : ZEB_SMALL_BWD);
    // Small lengths return before any scratch is set up, so the codelet gets the caller's work
    // pointer as given, unaligned or null.
    const zeb_dft_small_codelet_slot& s = ZEB_SFX(zeb_dft_small_cplx_table).slot[ZEB_SMALL_SLOT(sub, n)];
    if (scaled)
      s.cplx_scaled(static_cast<const double*>(in), static_cast<double*>(out), p->scale, work);
    else
      s.cplx(static_cast<const double*>(in), static_cast<double*>(out), p, work);
    return ZEB_PRIM_OK;
  }
  void* scratch = nullptr;
  void* owned = nullptr;
  if (p->work_bytes >= 1) {
    if (work) {
      // Rounds up to a 32-byte boundary: address 40 becomes 64. Only owned is ever released, so
      // the caller's memory stays theirs.
      scratch = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(work) + 31) & ~uintptr_t{31});
    } else {
      scratch = owned = ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(p->work_bytes);
      if (!owned) return ZEB_PRIM_NO_MEMORY;
    }
  }
  int status = ZEB_PRIM_OK;
  const int sign = forward ? 1 : -1;
  // The sub-plan was created with the same scale type, so this route returns before the scaling at
  // the end; falling through would scale again.
  if (p->is_pow2) {
    status = forward ? ZEB_PRIM(zeb_dft_prim_pow2_cplx_fwd)(in, out, p->pow2_sub, scratch)
                     : ZEB_PRIM(zeb_dft_prim_pow2_cplx_bwd)(in, out, p->pow2_sub, scratch);
    ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(owned);
    return status;
  }
  if (p->is_mixed) {
    // plan_general sets this flag before factor planning, so the other branch serves only a plan
    // whose flag was cleared since.
    if (p->keep_order) {
      if (forward)
        ZEB_MEMBER(zeb_dft_mixed_radix_fwd, ZEB_MR_BUILDS)(p, in, out, scratch);
      else
        ZEB_MEMBER(zeb_dft_mixed_radix_bwd, ZEB_MR_BUILDS)(p, in, out, scratch);
    } else {
      if (forward)
        ZEB_PRIM(zeb_dft_prim_mixed_cplx_fwd)(p, in, out, scratch);
      else
        ZEB_PRIM(zeb_dft_prim_mixed_cplx_bwd)(p, in, out, scratch);
    }
  } else if (p->direct_table) {
    ZEB_PRIM(zeb_dft_prim_direct_cplx)(in, out, n, sign, p->direct_table, scratch);
  } else {
    status = ZEB_PRIM(zeb_dft_prim_bluestein_cplx)(p, in, out, n, sign, scratch);
  }
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(owned);
  // Counts doubles, two per complex element; a failed transform is left unscaled.
  if (status == ZEB_PRIM_OK && scaled) ZEB_PRIM(zeb_dft_prim_scale_vector)(p->scale, static_cast<double*>(out), 2 * n);
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_kamc_create)(zeb_dft_prim_spec** slot, int32_t n, int32_t scale_type, int32_t option) {
  if (!slot) return ZEB_PRIM_NULL;
  if (n <= 0) return ZEB_PRIM_BAD_LENGTH;
  zeb_dft_prim_spec* p = static_cast<zeb_dft_prim_spec*>(ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(sizeof(zeb_dft_prim_spec)));
  if (!p) return ZEB_PRIM_NO_MEMORY;
  // Zeroing leaves unused routes switched off and lets a partly built plan be released.
  std::memset(p, 0, sizeof *p);
  p->kind = static_cast<int32_t>(ZEB_KIND_KAMC);
  p->length = n;
  p->user_value = option;
  switch (scale_type) {
    case ZEB_SCALE_NONE: break;
    case ZEB_SCALE_SQRT: p->fwd_scaled = p->bwd_scaled = 1; p->scale = 1.0 / std::sqrt(static_cast<double>(n)); break;
    case ZEB_SCALE_FWD: p->fwd_scaled = 1; p->scale = 1.0 / n; break;
    case ZEB_SCALE_BWD: p->bwd_scaled = 1; p->scale = 1.0 / n; break;
    default:
      ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(p);
      return ZEB_PRIM_BAD_SCALE;
  }
  int status = ZEB_PRIM_OK;
  if (n > 16) {
    if ((n & (n - 1)) == 0) {
      p->is_pow2 = 1;
      // Finds the exponent: n = 1024 gives k = 10.
      int32_t k = 0;
      while ((int32_t{1} << k) < n) ++k;
      status = ZEB_PRIM(zeb_dft_prim_pow2_create)(&p->pow2_sub, k, scale_type, option);
      if (status == ZEB_PRIM_OK) {
        int32_t bytes = 0;
        status = ZEB_PRIM_SHARED(zeb_dft_prim_pow2_work_size)(p->pow2_sub, &bytes);
        p->work_bytes = bytes;
      }
    } else {
      status = plan_general(p, n);
    }
  }
  if (status != ZEB_PRIM_OK) {
    // The plan may already own tables or a sub-plan, so it needs the full release; slot is written
    // only on success.
    ZEB_PRIM_SHARED(zeb_dft_prim_free_kamc)(p);
    return status;
  }
  *slot = p;
  return ZEB_PRIM_OK;
}

extern "C" int ZEB_SFX(zeb_dft_kamc_compute_fwd)(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work) {
  return compute(in, out, plan, work, true);
}

extern "C" int ZEB_SFX(zeb_dft_kamc_compute_bwd)(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work) {
  return compute(in, out, plan, work, false);
}

