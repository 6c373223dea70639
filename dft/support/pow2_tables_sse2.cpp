// Map POW2_RADIX4, builds sse2.
// The power-of-two plan tables of the SSE2 build, which has no blocked
// passes: its transforms read radix-4 triple tables, and each split level
// joins its rows through a column twiddle table instead of level tables.
#include "dft/support/bitrev.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/support_params.h"
#include "dft/support/table_align.h"
#include "dft/support/twiddle_read.h"

namespace {

// Sizes and fills one contiguous run of twiddle tables for a transform of order k. The size
// queries add up what the planners later write, so both sides must branch alike on split_order and
// kLimit. The full planner puts the bit-reversal table first, then either the single-level form or
// the split levels, innermost tables first, with row and column tables appended as the recursion
// returns. The plan record collects the table pointers and the largest work size on the way.
constexpr const zeb_sup_pow2_params_sse2_t& P = ZEB_BUILD_NS::kSupPow2;
constexpr int kLimit = zeb_sup_pow2_sse2_one_call_limit;
// The reserve of the order-10 triple table of the single-level form.
constexpr int64_t kSingleTriple = (int64_t{16} << kLimit) + 32;
using ZEB_BUILD_NS::twiddle::Quarter;
using ZEB_BUILD_NS::twiddle::factor;

inline int64_t larger(int64_t a, int64_t b) { return a > b ? a : b; }

// Rounding the end up keeps the next table on a 32-byte boundary; the 32 spare bytes in the size
// formulas pay for it.
double* triple_table(int k, Quarter w, double* dst) {
  return zeb_sup_round32(ZEB_BUILD_NS::twiddle::triples(w, int64_t{1} << k, dst));
}

// The single-level form of order k: the order-10 triple table, then N/4
// global factors.
void* single_level(zeb_dft_sup_pow2_fields* f, int k, Quarter w, void* dst) {
  const int64_t n = int64_t{1} << k;
  f->twiddles = dst;
  double* g = triple_table(kLimit, w, static_cast<double*>(dst));
  f->global_factors = g;
  f->work_bytes = 0;
  return zeb_sup_round32(ZEB_BUILD_NS::twiddle::interleaved(w, n / 4, n, g));
}

// Bit b moves to bit bits - 1 - b, so with three bits 1 becomes 4 and 3 (011) becomes 6.
inline int64_t bitrev_of(int64_t j, int bits) {
  int64_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((j >> b) & 1) << (bits - 1 - b);
  return r;
}

// Splits order k into 2^m columns by 2^y rows: k = 16 with y = 6 gives 1024 columns of 64 rows.
// Depth indexes three-entry arrays in the record, so it must stay below 3. The column loop steps
// by four, which needs m of at least 2.
void* level_plan(zeb_dft_sup_pow2_fields* f, int k, Quarter w, int depth, void* dst) {
  const int y = P.split_order[k], m = k - y;
  const int64_t n = int64_t{1} << k, cols = int64_t{1} << m, rows = int64_t{1} << y;
  void* p = dst;
  if (m <= kLimit) {
    f->twiddles = p;
    p = triple_table(m, w, static_cast<double*>(p));
    f->work_bytes = 0;
  } else if (P.split_order[m] != 0) {
    p = level_plan(f, m, w, depth + 1, p);
  } else {
    p = single_level(f, m, w, p);
  }
  f->row_tables[depth] = p;
  double* q = triple_table(y, w, static_cast<double*>(p));
  f->level_tables[depth] = q;
  // Four columns at a time, row j holding the factors of bit-reversed j.
  for (int64_t col = 0; col < cols; col += 4)
    for (int64_t j = 0; j < rows; ++j)
      for (int64_t c = col; c < col + 4; ++c, q += 2) factor(w, c * bitrev_of(j, y), n, q, q + 1);
  // The innermost branch has already set work_bytes, so this only raises it. Four columns of 2^y
  // complex doubles take 64 << y bytes, 512 for y = 3.
  f->work_bytes = static_cast<int32_t>(larger(f->work_bytes, int64_t{64} << y));
  return q;
}

// Inner levels are summed into bytes and extra, but work is a maximum. The innermost call assigns
// all three outputs before anything is added, so callers may pass them uninitialized. The shift by
// y - 2 needs y of at least 2.
void level_size(int k, int64_t* bytes, int64_t* extra, int64_t* work) {
  const int y = P.split_order[k], m = k - y;
  if (m > kLimit && P.split_order[m] != 0) {
    level_size(m, bytes, extra, work);
  } else {
    *bytes = m > kLimit ? zeb_sup_r32((int64_t{16} << m) / 4) + kSingleTriple : (int64_t{16} << m) + 32;
    *extra = *work = 0;
  }
  *bytes += (int64_t{16} << k) + (int64_t{16} << y) + 32;
  *extra += zeb_sup_r32(4 * ((int64_t{1} << (y - 2)) + 1)) + (int64_t{64} << y);
  *work = larger(*work, int64_t{64} << y);
}

}  // namespace

extern "C" int32_t* ZEB_SFX(zeb_dft_sup_bitrev_pairs)(int32_t p, int32_t* table) {
  return zeb_dft_sup_bitrev_pairs(p, table);
}

extern "C" double* ZEB_SFX(zeb_dft_sup_twiddle_plan)(int32_t k, const double* quarter, int32_t a, double* dst) {
  return triple_table(k, Quarter{quarter, a}, dst);
}

extern "C" void ZEB_SFX(zeb_dft_sup_get_size_rec)(int32_t k, int32_t depth, int32_t* table_bytes,
                                              int32_t* extra_bytes, int32_t* work_bytes) {
  int64_t bytes, extra, work;
  level_size(k, &bytes, &extra, &work);
  *table_bytes = static_cast<int32_t>(bytes);
  *extra_bytes = static_cast<int32_t>(extra);
  *work_bytes = static_cast<int32_t>(work);
}

extern "C" void ZEB_SFX(zeb_dft_sup_get_size_split)(int32_t k, int32_t* table_bytes, int32_t* extra_bytes,
                                                int32_t* work_bytes) {
  const int64_t n = int64_t{1} << k;
  int64_t bytes = 0, extra = 0, work = 0;
  if (P.split_order[k] == 0)
    bytes = zeb_sup_r32(16 * n / 4) + kSingleTriple;
  else
    level_size(k, &bytes, &extra, &work);
  // Room for the table that the split planner writes ahead of the twiddles, n/4 + 1 four-byte
  // entries; the recursive query leaves it out because its planner writes none.
  bytes += zeb_sup_r32(4 * (n / 4 + 1));
  *table_bytes = static_cast<int32_t>(bytes);
  *extra_bytes = static_cast<int32_t>(extra);
  *work_bytes = static_cast<int32_t>(work);
}

extern "C" void* ZEB_SFX(zeb_dft_sup_twiddle_plan_rec)(zeb_dft_sup_pow2_fields* f, int32_t k, const double* quarter,
                                                   int32_t a, int32_t depth, void* dst, void* scratch) {
  return level_plan(f, k, Quarter{quarter, a}, depth, dst);
}

extern "C" void* ZEB_SFX(zeb_dft_sup_twiddle_plan_split)(zeb_dft_sup_pow2_fields* f, int32_t k, const double* quarter,
                                                     int32_t a, int32_t* dst, void* scratch) {
  const Quarter w{quarter, a};
  void* p = ZEB_SFX(zeb_dft_sup_bitrev_pairs)(k, dst);
  if (P.split_order[k] != 0) return level_plan(f, k, w, 0, p);
  return single_level(f, k, w, p);
}
