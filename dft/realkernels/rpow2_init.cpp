// Map RKERN, builds sse2 sse3 ssse3 sse42 avx.
// The real power-of-two sub-object's size query and init: one caller block
// holds the header, the half-length complex record with its tables and the
// two split-step tables; orders above 10 build their quarter-wave table in a
// temporary buffer that lives only during init.
#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/realkernels/rkern_params.h"
#include "dft/realkernels/rpow2_obj.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/real_twiddles.h"
#include "dft/support/support_params.h"
#include "dft/support/table_align.h"
#include "dft/primitive/prim.h"
#include "service/build/build.h"

using obj_t = zeb_dft_rkern_pow2_obj;

static_assert(sizeof(obj_t) == sizeof(zeb_dft_cpow2_plan) &&
                  offsetof(obj_t, owns_block) == offsetof(zeb_dft_cpow2_plan, owns_memory) &&
                  offsetof(obj_t, half) == offsetof(zeb_dft_cpow2_plan, span_twiddles) &&
                  offsetof(obj_t, fwd_split) == 72,
              "the header has the complex record's layout, which the release and the plan description read");

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int64_t kHeader = zeb_sup_r32(sizeof(obj_t));

bool valid_scale(int32_t st) { return st == 8 || st == 4 || st == 1 || st == 2; }

// Bytes of one split table of order k: N/4 entries, or 512 fine and N/2048
// coarse ones in the two-level form, 16 bytes each.
int64_t split_bytes(int32_t k) {
  const int64_t n = int64_t{1} << k;
  if (k >= kSupport.real_two_level_order) return zeb_sup_r32(16 * (n / 2048 + 512));
  return zeb_sup_r32(16 * (n / 4 > 2 ? n / 4 : 2));
}

// The quarter-wave table of order k: N/4 + 1 doubles.
int64_t quarter_bytes(int32_t k) { return zeb_sup_r32(8 * ((int64_t{1} << k) / 4 + 1)); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_rkern_pow2_size)(int32_t k, int32_t st, int32_t uv, int32_t* block,
                                                int32_t* temp, int32_t* work) {
  if (k < 0 || k > 30) return ZEB_PRIM_BAD_ORDER;
  if (!block || !temp || !work) return ZEB_PRIM_NULL;
  if (!valid_scale(st)) return ZEB_PRIM_BAD_SCALE;
  if (k > kRkern.max_order) return ZEB_PRIM_BAD_ORDER;
  if (k <= kRkern.codelet_to) {
    *block = (int32_t)(kHeader + 32);
    *temp = 0;
    *work = 0;
    return 0;
  }
  // The record's bytes include the slack that aligns it after the header.
  int32_t rec = 0, rec_temp = 0, rec_work = 0;
  if (int s = ZEB_SFX(zeb_dft_cpow2_get_size)(k - 1, 8, uv, &rec, &rec_temp, &rec_work)) return s;
  const int64_t b = kHeader + 32 + zeb_sup_r32(rec) + 2 * split_bytes(k);
  const int64_t t = (k > 10 ? quarter_bytes(k) + 32 : 0) + rec_temp;
  if (b > INT32_MAX || t > INT32_MAX) return ZEB_PRIM_NO_MEMORY;
  *block = (int32_t)b;
  *temp = (int32_t)t;
  *work = rec_work;
  return 0;
}

// Every field is in place before the kind word: an init that fails leaves
// kind 0, and a release or compute refuses that header.
extern "C" int ZEB_SFX(zeb_dft_rkern_pow2_init)(obj_t** out, int32_t k, int32_t st, int32_t uv, void* block,
                                                void* temp) {
  if (!out) return ZEB_PRIM_NULL;
  if (k < 0 || k > 30 || k > kRkern.max_order) return ZEB_PRIM_BAD_ORDER;
  if (!block) return ZEB_PRIM_NULL;
  obj_t* o = zeb_sup_round32(static_cast<obj_t*>(block));
  ZEB_SFX(zeb_dft_prim_zero_fill)(o, (int32_t)sizeof *o);
  o->order = k;
  o->user_value = uv;
  if (!valid_scale(st)) return ZEB_PRIM_BAD_SCALE;
  const double n = ldexp(1.0, k);
  o->fwd_scaled = st == 1 || st == 4;
  o->bwd_scaled = st == 2 || st == 4;
  if (st == 1 || st == 2) o->scale = 1.0 / n;
  if (st == 4) o->scale = 1.0 / sqrt(n);
  if (k > kRkern.codelet_to) {
    // Orders up to 10 read the built-in table of order 10 with a stride.
    const double* quarter = zeb_dft_sup_sine_table_1024;
    int32_t qk = 10;
    char* rec_temp = static_cast<char*>(temp);
    if (k > 10) {
      if (!temp) return ZEB_PRIM_NULL;
      double* q = zeb_sup_round32(static_cast<double*>(temp));
      ZEB_SFX(zeb_dft_sup_twiddle_quarter)(k, q);
      quarter = q;
      qk = k;
      rec_temp = reinterpret_cast<char*>(q) + quarter_bytes(k);
    }
    // The half-length record scales by the sub-object's factor: the split
    // step is linear, so scaling its input scales its output.
    zeb_dft_cpow2_plan* half = nullptr;
    char* rec_at = reinterpret_cast<char*>(o) + sizeof *o;
    if (int s = ZEB_SFX(zeb_dft_cpow2_init)(&half, k - 1, st, uv, rec_at, rec_temp)) return s;
    half->scale = o->scale;
    int32_t rec = 0, rec_t = 0, rec_w = 0;
    ZEB_SFX(zeb_dft_cpow2_get_size)(k - 1, st, uv, &rec, &rec_t, &rec_w);
    o->half = half;
    o->bitrev_table = half->bitrev_table;
    o->twiddle_table = half->twiddle_table;
    o->work_bytes = half->work_bytes;
    double* fwd = zeb_sup_round32(reinterpret_cast<double*>(rec_at + rec));
    o->fwd_split = fwd;
    o->bwd_split = ZEB_SFX(zeb_dft_sup_real_fwd_twiddle)(k, quarter, qk, fwd);
    ZEB_SFX(zeb_dft_sup_real_bwd_twiddle)(k, quarter, qk, const_cast<double*>(o->bwd_split));
  }
  o->kind = ZEB_KIND_RPOW2;
  *out = o;
  return 0;
}
