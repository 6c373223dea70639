// Map POW2, builds sse2 sse3 ssse3 sse42 avx.
// The power-of-two plan record: its size query and its init, which lays the
// record and its tables out in one caller block, and the conjugating copy
// of the same family.  Orders up to the codelets need no tables; the middle
// orders get the bit-reversal index table and the one-call twiddles; the
// large orders the driver's tables from the support layer's planners.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/quad_twiddles.h"
#include "dft/support/bitrev.h"
#include "dft/support/complex_loops.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

static_assert(sizeof(zeb_dft_cpow2_plan) == 136 && offsetof(zeb_dft_cpow2_plan, bitrev_table) == 40 &&
                  offsetof(zeb_dft_cpow2_plan, level_twiddles) == 112,
              "the record: eight header words, then twelve table slots");

ZEB_BUILD_NS_BEGIN
static_assert(kPow2.codelet_orders == (ZEB_HAS_POW2_N64 ? 6 : 5),
              "the codelet orders end at 64 points exactly where the 64-point codelets exist");
static_assert(ZEB_HAS_POW2_DRIVER || ZEB_HAS_POW2_RADIX4,
              "orders above the one-call ones run a driver of the build's own");
namespace {

enum class method { codelet, one_call, blocked };

method method_of(int k) {
  if (k <= kPow2.codelet_orders) return method::codelet;
  if (k <= kPow2.one_call_to) return method::one_call;
  return method::blocked;
}

// The record and the slack that aligns it to 32 bytes in any block.
constexpr long kRecordBytes = 168;
// With the alignment of the first table after it.
constexpr long kRecordAndTableSlack = 192;

// The radix-4 family's middle orders read swap pairs and twiddle triples.
constexpr bool kRadix4 = ZEB_HAS_POW2_RADIX4;

inline char* next32(const void* end) { return (char*)(((uintptr_t)end + 31) & ~(uintptr_t)31); }

bool valid_scale(int32_t st) { return st == 8 || st == 4 || st == 1 || st == 2; }

// The drivers' tables come from the build's support planners.
constexpr auto split_sizes = ZEB_SFX(zeb_dft_sup_get_size_split);
constexpr auto split_plan = ZEB_SFX(zeb_dft_sup_twiddle_plan_split);

// The one-call transform's twiddles: the quad-split builds lay out their
// own, the pair-blocked ones take the support layer's planner.
void one_call_twiddles(int k, twiddle::Quarter w, double* dst) {
  if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
    quad_twiddles(k, w, dst);
  else
    ZEB_MEMBER(zeb_dft_sup_twiddle_plan, ZEB_SUP_TWIDDLE_PLAN_BUILDS)(k, w.q, w.a, dst);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_cpow2_get_size)(int32_t order, int32_t st, int32_t uv, int32_t* rec,
                                               int32_t* init, int32_t* work) {
  if (order < 0 || order > 30) return -15;
  if (!rec || !init || !work) return -8;
  if (!valid_scale(st)) return -16;
  if (order > kPow2.max_order) return -15;
  const long n = 1L << order;
  long r = kRecordBytes, i = 0, w = 0;
  switch (method_of(order)) {
    case method::codelet: break;
    case method::one_call:
      r = 17 * n + 256;  // record, index table (N + 32), twiddles (16N + 32)
      i = order > 10 ? 2 * n + 64 : 0;  // the quarter-wave table of order k
      w = kRadix4 ? 0 : 16 * n + 32;    // the radix-4 passes work in place
      break;
    case method::blocked: {
      int32_t tables, extra, bytes;
      split_sizes(order, &tables, &extra, &bytes);
      r = kRecordAndTableSlack + tables;
      i = 2 * n + 64 + extra;
      w = bytes > 0 ? bytes + 32 : 0;
      break;
    }
  }
  *rec = (int32_t)r;
  *init = (int32_t)i;
  *work = (int32_t)w;
  return 0;
}

// The record is written whole before its magic: a failed init leaves magic 0.
extern "C" int ZEB_SFX(zeb_dft_cpow2_init)(zeb_dft_cpow2_plan** handle, int32_t order, int32_t st,
                                           int32_t uv, void* block, void* init) {
  if (!handle) return -8;
  if (order < 0 || order > 30 || order > kPow2.max_order) return -15;
  if (!block) return -8;
  zeb_dft_cpow2_plan* p = (zeb_dft_cpow2_plan*)next32(block);
  memset(p, 0, sizeof *p);
  p->user_value = uv;
  p->order = order;
  if (!valid_scale(st)) return -16;
  const int32_t n = int32_t(1) << order;
  p->forward_scaled = st == 1 || st == 4;
  p->backward_scaled = st == 2 || st == 4;
  if (st == 1 || st == 2) p->scale = 1.0 / (double)n;
  if (st == 4) p->scale = 1.0 / sqrt((double)n);
  char* tables = (char*)(p + 1);
  const method m = method_of(order);
  // The twiddles of the one-call orders up to 10 come from the built-in
  // table of order 10, all others from a table of the plan's order.
  twiddle::Quarter w{zeb_dft_sup_sine_table_1024, 10};
  if ((m == method::one_call && order > 10) || m == method::blocked) {
    if (!init) return -8;
    w = {(const double*)next32(init), order};
    ZEB_SFX(zeb_dft_sup_twiddle_quarter)(order, (double*)w.q);
  }
  switch (m) {
    case method::codelet: break;
    case method::one_call:
      p->bitrev_table = (int32_t*)tables;
      if constexpr (kRadix4) {
        p->twiddle_table = zeb_dft_sup_bitrev_pairs(order, p->bitrev_table);
        ZEB_SFX(zeb_dft_sup_twiddle_plan)(order, w.q, w.a, (double*)p->twiddle_table);
        break;
      }
      p->twiddle_table = zeb_dft_sup_bitrev_index_table(order, p->bitrev_table);
      one_call_twiddles(order, w, (double*)p->twiddle_table);
      if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)  // made at commit, not by the first call
        ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_swapped_twiddles, POW2_QUAD_KERNEL)(order);
      p->work_bytes = 16 * n;
      break;
    case method::blocked: {
      zeb_dft_sup_pow2_fields f{};
      split_plan(&f, order, w.q, order, (int32_t*)tables, nullptr);
      p->bitrev_table = (int32_t*)tables;
      p->twiddle_table = f.twiddles;
      p->block_twiddles = f.global_factors;
      for (int d = 0; d < 3; ++d) {
        p->column_twiddles[d] = f.row_tables[d];
        p->level_twiddles[d] = f.level_tables[d];
      }
      p->work_bytes = f.work_bytes;
      break;
    }
  }
  p->magic = ZEB_KIND_POW2;
  *handle = p;
  return 0;
}

// dst = conj(src), in place when they are the same array: the support
// layer's loop, or in the build that forms -im as 0 - im its own.
extern "C" int ZEB_SFX(zeb_dft_conj_copy)(const double* src, double* dst, int32_t n) {
  if (!src || !dst) return -8;
  if (n <= 0) return -6;
  static_assert(kPow2.conj_subtracts == !ZEB_HAS_SUP_COPY && kPow2.conj_subtracts == ZEB_HAS_POW2_CONJ_SUBTRACT,
                "the support loop flips sign bits, a build without it subtracts");
  if constexpr (ZEB_HAS_SUP_COPY)
    ZEB_MEMBER_OR_NULL(zeb_dft_sup_conj_copy_body, SUP_COPY)(src, dst, (uint32_t)n);
  else
    ZEB_MEMBER_OR_NULL(zeb_dft_sup_conj_copy_body, POW2_CONJ_SUBTRACT)(src, dst, (uint32_t)n);
  return 0;
}

// The conjugating copy under the plan record's name for it: the same
// arguments and statuses.
extern "C" int ZEB_SFX(zeb_dft_cpow2_conj_copy)(const double* src, double* dst, int32_t n) {
  return ZEB_SFX(zeb_dft_conj_copy)(src, dst, n);
}
