// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Planning of the real plan object (kind 18): one method per length.
//   N <= 16              a real codelet, nothing to plan
//   N a power of two     a real power-of-two sub-object (kind 9)
//   N odd                a factor plan, else direct evaluation (small N),
//                        else Bluestein's chirp-z data
//   N even               the same choice for the complex transform of half
//                        length h = N/2, plus the split-step twiddle tables
#include <cmath>
#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Trial factoring of n into the radices of a factor plan: the 4s, one 2 moved
// to the front, then odd divisors in ascending order and a final cofactor.
// Answers false when n has no plan within this build's limits.
bool factor_search(zeb_dft_prim_spec* p, int32_t n) {
  int count = 0;
  int32_t rest = n;
  auto put = [&](int32_t r) {
    if (count >= ZEB_PRIM_STAGES) return false;
    p->stages[count++].radix = r;
    return true;
  };
  while (rest % 4 == 0) {
    if (!put(4)) return false;
    rest /= 4;
  }
  if (rest % 2 == 0) {
    if (!put(4)) return false;
    rest /= 2;
    p->stages[0].radix = 2;
  }
  int32_t d = 3;
  while ((int64_t)rest >= (int64_t)d * d) {
    if (rest % d == 0) {
      if (!put(d)) return false;
      rest /= d;
    } else {
      d += 2;
      if (d > kPrim.odd_limit) return false;
    }
  }
  int32_t cofactor_limit = (n % 2 == 0) ? kPrim.even_cofactor : kPrim.odd_limit;
  if (count == 0 || rest > cofactor_limit) return false;
  if (!put(rest)) return false;
  p->last_stage = count - 2;
  p->is_mixed = 1;
  return true;
}

int plan_odd(zeb_dft_prim_spec* p, int32_t n, const double* tw, int32_t table_len, bool whole) {
  // whole: n is the real length N itself (odd N); else the half length h.
  if (factor_search(p, n)) {
    if (whole) p->real_odd = 1;
    return ZEB_SFX(zeb_dft_prim_factor_plan)(p, n, tw, table_len);
  }
  int32_t direct_limit = whole ? kReal1d.direct_odd : kPrim.odd_limit;
  if (n <= direct_limit) {
    p->direct_table = ZEB_PRIM_DIRECT_TABLE(n, tw, table_len);
    if (!p->direct_table) return ZEB_PRIM_NO_MEMORY;
    p->work_bytes = whole ? 8 * n + 32 : 16 * n + 32;
    return 0;
  }
  if (whole && n > 33554431) return ZEB_PRIM_BAD_LENGTH;
  return ZEB_SFX(zeb_dft_prim_bluestein_init)(p, n, tw, table_len);
}

int plan(zeb_dft_prim_spec* p, int32_t n, int32_t scale_type, int32_t user_value) {
  if (n <= 16) return 0;
  if ((n & (n - 1)) == 0) {
    p->is_pow2 = 1;
    int32_t k = 0;
    while ((int32_t(1) << k) < n) ++k;
    int s = ZEB_SFX(zeb_dft_rdft_pow2_create)(&p->pow2_sub, k, scale_type, user_value);
    if (s != 0) return s;
    int32_t bytes = 0;
    s = ZEB_REAL_SHARED(zeb_dft_rdft_pow2_work_size)(p->pow2_sub, &bytes);
    if (s != 0) return s;
    p->work_bytes = bytes;
    return 0;
  }
  if (n > 67108863) return ZEB_PRIM_BAD_LENGTH;
  double* tw = static_cast<double*>(ZEB_SFX(zeb_dft_prim_twiddles)(n));
  if (!tw) return ZEB_PRIM_NO_MEMORY;
  int s;
  if (n % 2 == 1) {
    s = plan_odd(p, n, tw, n, true);
  } else {
    p->real_twiddles = ZEB_SFX(zeb_dft_rdft_half_twiddles)(n, tw);
    p->real_twiddles2 = ZEB_REAL_SHARED(zeb_dft_rdft_compact_twiddles)(n, tw);
    if (!p->real_twiddles || !p->real_twiddles2) {
      s = ZEB_PRIM_NO_MEMORY;
    } else {
      int32_t h = n / 2;
      s = h <= 16 ? 0 : plan_odd(p, h, tw, n, false);
    }
  }
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(tw);
  return s;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_prim_real_create)(zeb_dft_prim_spec** out, int32_t n, int32_t scale_type,
                                                  int32_t user_value) {
  if (!out) return ZEB_PRIM_NULL;
  if (n <= 0) return ZEB_PRIM_BAD_LENGTH;
  zeb_dft_prim_spec* p =
      static_cast<zeb_dft_prim_spec*>(ZEB_PRIM_SHARED(zeb_dft_prim_alloc)((int32_t)sizeof(zeb_dft_prim_spec)));
  if (!p) return ZEB_PRIM_NO_MEMORY;
  ZEB_SFX(zeb_dft_prim_zero_fill)(p, (int32_t)sizeof(zeb_dft_prim_spec));
  p->kind = ZEB_KIND_REAL;
  p->length = n;
  p->user_value = user_value;
  int s = 0;
  switch (scale_type) {
    case ZEB_SCALE_NONE: break;
    case ZEB_SCALE_FWD: p->fwd_scaled = 1; p->scale = 1.0 / n; break;
    case ZEB_SCALE_BWD: p->bwd_scaled = 1; p->scale = 1.0 / n; break;
    case ZEB_SCALE_SQRT: p->fwd_scaled = p->bwd_scaled = 1; p->scale = 1.0 / std::sqrt((double)n); break;
    default: s = ZEB_PRIM_BAD_SCALE;
  }
  if (s == 0) s = plan(p, n, scale_type, user_value);
  if (s != 0) {
    ZEB_PRIM_SHARED(zeb_dft_prim_real_free)(p);
    return s;
  }
  *out = p;
  return 0;
}
