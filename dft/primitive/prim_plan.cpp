// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The planner of the complex primitive: the create of the interleaved and
// split plan objects, and the zero fill of a fresh record.
#include <math.h>
#include <stdint.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "dft/pow2/cpow2.h"
#include "dft/primitive/prim_build.h"

using namespace ZEB_BUILD_NS::prim;

extern "C" int ZEB_SFX(zeb_dft_prim_zero_fill)(void* record, int32_t bytes) {
  if (!record) return -8;
  if (bytes <= 0) return -6;
  ZEB_MEMBER(zeb_dft_util_zero_fill_body, ZEB_UTIL_ZERO_FILL_BUILDS)(record, bytes);
  return 0;
}

ZEB_BUILD_NS_BEGIN
namespace {

// Releases a partly built plan of either kind.
void release(zeb_dft_prim_spec* p) {
  if (p->kind == ZEB_KIND_SPLIT)
    ZEB_PRIM_SHARED(zeb_dft_prim_split_free)(p);
  else
    ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free)(p);
}

// Trial division: 4s, one 2 moved to the front, odd divisors up to the
// build's limit.  Returns the number of radices written, with the cofactor in
// *cofactor, or -1 when factoring fails.
int trial_factor(zeb_dft_prim_spec* p, int32_t n, int32_t* cofactor) {
  int32_t c = n;
  int i = 0;
  while (c % 4 == 0) {
    p->stages[i++].radix = 4;
    c /= 4;
  }
  if (c % 2 == 0) {
    for (int j = i; j > 0; --j) p->stages[j].radix = p->stages[j - 1].radix;
    p->stages[0].radix = 2;
    ++i;
    c /= 2;
  }
  int32_t d = 3;
  while ((int64_t)d * d <= c) {
    if (c % d == 0) {
      p->stages[i++].radix = d;
      c /= d;
    } else {
      d += 2;
      if (d > kPrim.odd_limit) return -1;
    }
  }
  int32_t limit = (n % 2 == 0) ? kPrim.even_cofactor : kPrim.odd_limit;
  if (i < 1 || c > limit) return -1;
  *cofactor = c;
  return i;
}

// Steps after the record: one algorithm by length.
int plan(zeb_dft_prim_spec* p, int32_t n, int32_t scale_type, int32_t user_value, bool split) {
  if (n <= 16) {
    p->work_bytes = 0;
    return 0;
  }
  if ((n & (n - 1)) == 0) {
    p->is_pow2 = 1;
    int32_t k = 0;
    for (int64_t v = 1; v < n; v *= 2) ++k;
    int st = split ? ZEB_SFX(zeb_dft_prim_pow2_split_create)(&p->pow2_sub, k, scale_type, user_value)
                   : ZEB_SFX(zeb_dft_prim_pow2_create)(&p->pow2_sub, k, scale_type, user_value);
    if (st != 0) return st;
    int32_t bytes = 0;
    if (split)
      ZEB_PRIM_SHARED(zeb_dft_prim_pow2_split_work_size)(p->pow2_sub, &bytes);
    else
      ZEB_PRIM_SHARED(zeb_dft_prim_pow2_work_size)(p->pow2_sub, &bytes);
    p->work_bytes = bytes;
    return 0;
  }
  if (n >= (1 << 26)) return -6;
  void* table = ZEB_SFX(zeb_dft_prim_twiddles)(n);
  if (!table) return -9;
  int st;
  int32_t cofactor = 0;
  int count = trial_factor(p, n, &cofactor);
  if (count > 0) {
    p->last_stage = count - 1;
    p->is_mixed = 1;
    p->stages[count].radix = cofactor;
    st = ZEB_SFX(zeb_dft_prim_factor_plan)(p, n, table, n);
  } else {
    // No use of the trial radices: clear what the failed attempt wrote.
    for (int i = 0; i < ZEB_PRIM_STAGES; ++i) p->stages[i].radix = 0;
    if (n <= kPrim.odd_limit) {
      p->direct_table = ZEB_PRIM_DIRECT_TABLE(n, table, n);
      st = p->direct_table ? 0 : -9;
      p->work_bytes = 16 * n + 32;
    } else if (n < (1 << 25)) {
      st = ZEB_SFX(zeb_dft_prim_bluestein_init)(p, n, table, n);
    } else {
      st = -6;
    }
  }
  dealloc(table);
  return st;
}

// The work bytes plan() gives an interleaved plan of n points, decided by
// the same steps without building anything; -1 where it would fail.
int64_t work_bytes(int32_t n) {
  if (n <= 0 || n >= (1 << 26)) return -1;
  if (n <= 16) return 0;
  if ((n & (n - 1)) == 0) {
    int32_t k = 0;
    for (int64_t v = 1; v < n; v *= 2) ++k;
    int32_t rec = 0, init = 0, work = 0;
    if (ZEB_SFX(zeb_dft_cpow2_get_size)(k, ZEB_SCALE_NONE, 0, &rec, &init, &work) != 0) return -1;
    return work;
  }
  zeb_dft_prim_spec radices;
  ZEB_SFX(zeb_dft_prim_zero_fill)(&radices, (int32_t)sizeof radices);
  int32_t cofactor = 0;
  const int count = trial_factor(&radices, n, &cofactor);
  if (count > 0) {
    radices.last_stage = count - 1;
    radices.stages[count].radix = cofactor;
    return ZEB_SFX(zeb_dft_prim_factor_work_bytes)(&radices, n);
  }
  if (n <= kPrim.odd_limit) return 16 * (int64_t)n + 32;
  if (n < (1 << 25)) return ZEB_SFX(zeb_dft_prim_bluestein_work_bytes)(n);
  return -1;
}

template <int32_t Kind>
int create(zeb_dft_prim_spec** handle, int32_t n, int32_t scale_type, int32_t user_value) {
  if (!handle) return -8;
  if (n <= 0) return -6;
  zeb_dft_prim_spec* p = (zeb_dft_prim_spec*)alloc(sizeof(zeb_dft_prim_spec));
  if (!p) return -9;
  ZEB_SFX(zeb_dft_prim_zero_fill)(p, (int32_t)sizeof(zeb_dft_prim_spec));
  p->kind = Kind;
  p->length = n;
  p->user_value = user_value;
  switch (scale_type) {
    case ZEB_SCALE_NONE:
      break;
    case ZEB_SCALE_FWD:
      p->fwd_scaled = 1;
      p->scale = 1.0 / (double)n;
      break;
    case ZEB_SCALE_BWD:
      p->bwd_scaled = 1;
      p->scale = 1.0 / (double)n;
      break;
    case ZEB_SCALE_SQRT:
      p->fwd_scaled = p->bwd_scaled = 1;
      p->scale = 1.0 / sqrt((double)n);
      break;
    default:
      p->kind = 0;
      dealloc(p);
      return -16;
  }
  int st = plan(p, n, scale_type, user_value, Kind == ZEB_KIND_SPLIT);
  if (st != 0) {
    release(p);
    return st;
  }
  *handle = p;
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_prim_cplx_create)(zeb_dft_prim_spec** h, int32_t n, int32_t st,
                                                 int32_t uv) {
  return ZEB_BUILD_NS::create<ZEB_KIND_CPLX>(h, n, st, uv);
}
extern "C" int ZEB_SFX(zeb_dft_prim_split_create)(zeb_dft_prim_spec** h, int32_t n, int32_t st,
                                                  int32_t uv) {
  return ZEB_BUILD_NS::create<ZEB_KIND_SPLIT>(h, n, st, uv);
}

extern "C" int64_t ZEB_SFX(zeb_dft_prim_cplx_work_bytes)(int32_t n) {
  // The plan's work size is a 32-bit count: its create refuses a larger one.
  const int64_t bytes = ZEB_BUILD_NS::work_bytes(n);
  return bytes > INT32_MAX ? -1 : bytes;
}
