// Twiddle set-ups of the parallel power-of-two drivers: one buffer per part
// count and length, shared by both directions (ppow2_plans.h).
#include <initializer_list>

#include "dft/ppow2/ppow2.h"
#include "dft/ppow2/ppow2_plans.h"
#include "dft/support/twiddles.h"
#include "service/service.h"

namespace zeb_ppow2 {
namespace {

// What the drivers rely on: every row multiplies out to its length, the
// buffer (twiddles and K slots per scratch area) has the row's byte count,
// region 1's parts share out the residue classes, every scratch pass
// splits its columns (region 2: a part's columns) into whole groups, and
// table bands split the rows.
// A scratch pass's table comes in bands that split its rows.
constexpr bool band_holds(int radix, int slot, int band) { return slot == 0 || (band > 0 && radix % band == 0); }

constexpr bool plan_holds(int parts, int k) {
  const Plan& p = plan_of(parts, k);
  const Layout l = layout_of(parts, k);
  int64_t n = p.outer;
  for (int j = 0; j < p.levels; ++j) n *= p.radix[j];
  if (n != int64_t{1} << k || (l.tables + l.scratch) * 16 != p.bytes) return false;
  if (p.first_parts <= 0 || p.outer % p.first_parts != 0 || p.slot[0] != 0) return false;
  for (int j = 1; j < p.levels; ++j) {
    if (p.slot[j] && (p.slot[j] % p.radix[j] || l.sub_length[j - 1] % (p.slot[j] / p.radix[j]))) return false;
    if (!band_holds(p.radix[j], p.slot[j], p.band[j])) return false;
  }
  if (!band_holds(p.outer, p.outer_slot, p.outer_band)) return false;
  const int64_t columns = (n / p.outer) / parts;
  return !p.outer_slot || (p.outer_slot % p.outer == 0 && columns % (p.outer_slot / p.outer) == 0);
}

constexpr bool plans_hold() {
  for (int parts : {8, 4, 2})
    for (int k = kMinLog2; k <= kMaxLog2; ++k)
      if (!plan_holds(parts, k)) return false;
  return true;
}
static_assert(plans_hold(), "a plan row does not fit its length, bytes or scratch groups");

double step_of(int64_t length) { return zeb_tw_step(static_cast<double>(length)); }

// w_length(column row), the index product taken in 32-bit integers (it
// stays below the length, at most 2^26).
zeb_tw_root root(int64_t column, int row, double step) {
  return zeb_tw_by_step(static_cast<double>(static_cast<int32_t>(column) * row), step);
}

// A table of shape s at t: `columns` columns of w_length(column row),
// written in the order of its entries.
void fill(double* t, const TableShape& s, int64_t columns, int64_t length) {
  const double step = step_of(length);
  for (int64_t t0 = 0; t0 < columns; t0 += s.width)
    for (int b = 0; b < s.radix; b += s.band)
      for (int l = 0; l < s.width; ++l)
        for (int h = 0; h < s.band; ++h, t += 2) {
          const zeb_tw_root w = root(t0 + l, b + h, step);
          t[0] = w.c;
          t[1] = w.s;
        }
}

// The pair of w_length(column row) and w_length((column + 1) row) at e, as
// tile_pair() lays it out.
void fill_pair(double* e, int64_t column, int row, double step) {
  const zeb_tw_root a = root(column, row, step), b = root(column + 1, row, step);
  e[0] = a.c;
  e[1] = b.c;
  e[2] = a.s;
  e[3] = b.s;
}

// The top-level and region-2 tables of a plan run in tiles.
void fill_tiled(double* top, double* outer, const Plan& p, const Layout& l, int64_t n) {
  const int rt = p.radix[p.levels - 1];
  const int64_t mt = l.sub_length[p.levels - 2];
  const double top_step = step_of(l.sub_length[p.levels - 1]), outer_step = step_of(n);
  for (int64_t t = 0; t < mt; t += 2)
    for (int g = 0; g < rt; ++g) {
      fill_pair(top + tile_pair(rt, t, g), t, g, top_step);
      for (int b = 1; b < p.outer; ++b)
        fill_pair(outer + tile_pair(rt, t, g, p.outer - 1, b - 1), g * mt + t, b, outer_step);
    }
}

// The scratch is left as allocated: every pass fills what it reads.
int32_t setup(dfti_descriptor* d, int parts, int log2n) {
  const Plan& p = plan_of(parts, log2n);
  const Layout l = layout_of(parts, log2n);
  void* block = zeb_serv_malloc(static_cast<uint64_t>(p.bytes), 16);
  d->twiddle_buffer = static_cast<zeb_dft_pow2par_twiddle_buffer*>(block);
  d->twiddle_scratch_busy = 0;
  if (!block) return 1;
  double* t = static_cast<double*>(block);
  const int64_t n = int64_t{1} << log2n;
  const bool tiled = shares_classes(p, log2n);
  if (tiled) fill_tiled(t + 2 * l.level_offset[p.levels - 1], t + 2 * l.outer_offset, p, l, n);
  else fill(t + 2 * l.outer_offset, shape_of(p, kMaxLevels), n / p.outer, n);
  for (int j = 1; j < p.levels - (tiled ? 1 : 0); ++j)
    fill(t + 2 * l.level_offset[j], shape_of(p, j), l.sub_length[j - 1], l.sub_length[j]);
  return 0;
}

}  // namespace
}  // namespace zeb_ppow2

extern "C" int64_t zeb_dft_pow2par_twiddle_bytes(int32_t parts, int32_t log2n) {
  if (log2n < zeb_ppow2::kMinLog2 || log2n > zeb_ppow2::kMaxLog2) return 0;
  if (parts != 8 && parts != 4 && parts != 2) return 0;
  return zeb_ppow2::plan_of(parts, log2n).bytes;
}

#define ZEB_PPOW2_SETUP(K, L, N) \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_twiddle_setup(dfti_descriptor* d) { return zeb_ppow2::setup(d, K, L); }
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 8)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 4)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 2)
