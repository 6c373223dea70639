// Map SUP_BLOCK_PASS, builds sse3 ssse3 sse42 avx.
// The power-of-two plan tables of the builds with blocked passes (AVX,
// SSE4.2, SSSE3, SSE3): the split size query and the split and level
// planners over the whole-transform planner (twiddle_plan.cpp).  The builds differ only in their parameter
// record (support_params.h): limits, split and column-block orders, the
// group width of the blocked split layout and the stage rules.
//
// Every table is laid out in the order the transform reads it, in groups of
// L butterflies holding L cosines then L negated sines per power, so the
// passes read their factors with sequential aligned vector loads.
#include "dft/support/bitrev.h"
#include "dft/support/factor_groups.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/support_params.h"
#include "dft/support/table_align.h"
#include "dft/support/twiddle_read.h"

namespace {

constexpr const zeb_sup_pow2_params& P = ZEB_BUILD_NS::kSupPow2;
constexpr int L = ZEB_BUILD_NS::kSupport.block_lanes;
using ZEB_BUILD_NS::twiddle::Quarter;
using ZEB_BUILD_NS::twiddle::group;
using ZEB_BUILD_NS::twiddle::log2_of;

inline int64_t larger(int64_t a, int64_t b) { return a > b ? a : b; }

double* whole_table(int k, Quarter w, double* dst) {
  return ZEB_MEMBER(zeb_dft_sup_twiddle_plan, ZEB_SUP_TWIDDLE_PLAN_BUILDS)(k, w.q, w.a, dst);
}

// The level table of order k: per column block of D columns, the passes that
// combine the Y radix-2 stages from the inner order upwards.  The last pass
// (radix 4) keeps half of its sub-blocks and powers 1 and 2 only; the passes
// derive the rest by symmetry.
void level_table(int k, Quarter w, double* dst) {
  const int y = P.split_order[k], m = k - y;
  const int64_t cols = int64_t{1} << (P.column_order[k] - y), inner = int64_t{1} << m;
  for (int64_t e = 0; e < inner; e += cols) {
    int64_t f = 1;
    for (int rem = y; rem > 0;) {
      const int radix = zeb_sup_level_radix(rem);
      const int64_t d = int64_t{1} << (k - rem + log2_of(radix));
      const bool last = rem == 2;
      const int64_t subs = last ? f / 2 : f;
      for (int64_t i = 0; i < subs; ++i)
        for (int64_t g = 0; g < cols; g += L) dst = group(w, e + i * inner + g, last ? 2 : radix - 1, d, dst);
      f *= radix;
      rem -= log2_of(radix);
    }
  }
}

void level_size(int k, int64_t* bytes, int64_t* work) {
  const int m = k - P.split_order[k];
  if (m <= P.one_call_limit) {
    *bytes = (int64_t{16} << m) + 32;
    *work = int64_t{16} << m;
  } else {
    level_size(m, bytes, work);
  }
  *bytes += int64_t{8} << k;
  *work = larger(*work, int64_t{16} << P.column_order[k]);
}

void* level_plan(zeb_dft_sup_pow2_fields* f, int k, Quarter w, int depth, void* dst) {
  const int m = k - P.split_order[k];
  char* p = static_cast<char*>(dst);
  if (m <= P.one_call_limit) {
    f->twiddles = p;
    p = reinterpret_cast<char*>(whole_table(m, w, reinterpret_cast<double*>(p)));
    f->work_bytes = 16 << m;
  } else {
    p = static_cast<char*>(level_plan(f, m, w, depth + 1, p));
  }
  f->level_tables[depth] = p;
  level_table(k, w, reinterpret_cast<double*>(p));
  f->work_bytes = static_cast<int32_t>(larger(f->work_bytes, 16 << P.column_order[k]));
  return p + (int64_t{8} << k);
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_sup_get_size_rec)(int32_t k, int32_t depth, int32_t* table_bytes,
                                                  int32_t* extra_bytes, int32_t* work_bytes) {
  int64_t bytes = 0, work = 0;
  level_size(k, &bytes, &work);
  *table_bytes = static_cast<int32_t>(bytes);
  *extra_bytes = 0;
  *work_bytes = static_cast<int32_t>(work);
}

extern "C" void ZEB_SFX(zeb_dft_sup_get_size_split)(int32_t k, int32_t* table_bytes, int32_t* extra_bytes,
                                                    int32_t* work_bytes) {
  const int64_t n = int64_t{1} << k;
  int64_t bytes = 0, work = 0;
  if (P.split_order[k] == 0) {
    bytes = zeb_sup_r32(16 * n / 4) + P.single_level_work + 32;
    work = P.single_level_work;
  } else {
    level_size(k, &bytes, &work);
  }
  if (k < P.large_bitrev_from) {
    bytes += zeb_sup_r32(4 * (n / 4 + 1));
  } else {
    const int h = P.block_order;
    bytes += (int64_t{4} << (k - 2 * h)) + zeb_sup_r32(4 * ((int64_t{1} << (2 * h - 2)) + 1));
    work = larger(work, P.work_floor);
  }
  *table_bytes = static_cast<int32_t>(bytes);
  *extra_bytes = 0;
  *work_bytes = static_cast<int32_t>(work);
}

extern "C" void* ZEB_SFX(zeb_dft_sup_twiddle_plan_rec)(zeb_dft_sup_pow2_fields* f, int32_t k,
                                                       const double* quarter, int32_t a, int32_t depth,
                                                       void* dst, void* scratch) {
  return level_plan(f, k, Quarter{quarter, a}, depth, dst);
}

extern "C" void* ZEB_SFX(zeb_dft_sup_twiddle_plan_split)(zeb_dft_sup_pow2_fields* f, int32_t k,
                                                         const double* quarter, int32_t a, int32_t* dst,
                                                         void* scratch) {
  const Quarter w{quarter, a};
  void* p = k < P.large_bitrev_from ? zeb_dft_sup_bitrev_index_table(k, dst)
                                     : zeb_dft_sup_bitrev_index_table_large(k, P.block_order, dst);
  if (P.split_order[k] != 0) {
    p = level_plan(f, k, w, 0, p);
  } else {
    // Single-level form: the whole transform at the limit and N/4 global
    // factors that join its results.
    const int64_t n = int64_t{1} << k;
    f->twiddles = p;
    double* g = whole_table(P.one_call_limit, w, static_cast<double*>(p));
    f->global_factors = g;
    p = zeb_sup_round32(ZEB_BUILD_NS::twiddle::interleaved(w, n / 4, n, g));
    f->work_bytes = P.single_level_work;
  }
  if (k >= P.large_bitrev_from) f->work_bytes = static_cast<int32_t>(larger(f->work_bytes, P.work_floor));
  return p;
}
