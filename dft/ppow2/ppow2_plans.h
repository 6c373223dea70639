/* The plans of the parallel power-of-two drivers: one row per part count
 * K = 8, 4, 2 and length N = 2^10 to 2^26.
 *
 * N = B x M.  Region 1 computes the M-point DFT of each residue class
 * x_b[n] = in[b + B n] (b < B) into the contiguous block out[M b ...], by
 * decimation in time: the leaf pass of radix f[0] reads the input, and the
 * level-j pass (radix f[j], j >= 1) combines f[j] sub-transforms of length
 * M_{j-1} = f[0]...f[j-1] in place at stride M_{j-1}, twiddled by
 * w_{M_j}(t g).  Region 2 combines the B blocks with one twiddled radix-B
 * pass per column q < M, in place at stride M, twiddled by w_N(q b).  The
 * radices and their order fix every result bit, so each part count has
 * rows of its own; the 2- and 4-part rows of 2^10 and 2^11 are the same
 * plan, the 8- and 4-part rows agree up to 2^13 and at 2^16.
 *
 * A pass whose columns lie far apart may go through per-thread scratch:
 * groups of C = slot / radix adjacent columns are twiddled into the running
 * thread's gather slot, transformed there and written back; the values are
 * those of the in-place twiddled pass.  Each such pass has K slots per area
 * (a thread of number t uses slot t), so a region with such a pass runs on
 * at most K threads.
 *
 * Twiddle buffer: entries {cos, sin} of w_L(x) = (cos(x c_L), sin(x c_L)),
 * x an integer product and c_L the double nearest to 2 pi / L.  The
 * region-2 table (N entries, column q < M row b < B holding w_N(q b)) at
 * entry 0, then the tables of the levels from the top one down (M_j
 * entries, column t < M_{j-1} row g < f[j] holding w_{M_j}(t g)); one
 * plan has the region-2 table behind the levels' instead.  Then the
 * scratch: per scratch pass, levels first and region 2 last, a result area
 * and a gather area of K slots each.  The drivers transform a group in
 * place in its slot and give thread t slot 2t of the pass's two areas
 * taken together, so that a free slot lies between the slots of any two
 * threads (ppow2_drivers.cpp).  Inside a table a pass reads, the
 * entries of a group of C columns are one run, in the order its gather
 * visits them: bands of H rows, in each band the group's columns in order
 * with the band's H rows of a column innermost.  H is the row count for an
 * in-place pass (each column's entries one run) and the `band` of a
 * scratch pass; with H = 1 the gather keeps the rows as rows and the kernel
 * reads its column at stride C.  The plans whose top level and region 2
 * run together in tiles keep those two tables in the tiles' order instead
 * (tile_pair below). */
#ifndef ZEB_DFT_PPOW2_PPOW2_PLANS_H
#define ZEB_DFT_PPOW2_PPOW2_PLANS_H

#include <cstdint>

namespace zeb_ppow2 {

constexpr int kMinLog2 = 10;
constexpr int kMaxLog2 = 26;
constexpr int kLengths = kMaxLog2 - kMinLog2 + 1;
constexpr int kMaxLevels = 5;

struct Plan {
  int outer;                // B, the radix of region 2
  int levels;               // passes of region 1
  int radix[kMaxLevels];    // f[0] (the leaf, reading the input) first
  int slot[kMaxLevels];     // entries of a scratch slot of level j, 0 in place
  int outer_slot;           // the same for region 2
  int first_parts;          // parts of region 1's static loop, dividing B
  int64_t bytes;            // of the twiddle buffer, scratch included
  int band[kMaxLevels];     // rows per band of a scratch pass's table
  int outer_band;           // the same for region 2
  int outer_table_last;     // 1: region 2's table after the levels' tables
};

// [log2 N - 10]
constexpr Plan kEightParts[kLengths] = {
    {32, 1, {32}, {}, 0, 8, 16384, {}, 0, 0},
    {16, 2, {16, 8}, {}, 0, 8, 34816, {}, 0, 0},
    {8, 2, {16, 32}, {}, 0, 8, 73728, {}, 0, 0},
    {8, 2, {32, 32}, {}, 0, 8, 147456, {}, 0, 0},
    {32, 2, {32, 16}, {}, 512, 8, 401408, {}, 4, 0},
    {32, 2, {32, 32}, {}, 512, 32, 671744, {}, 4, 0},
    {8, 3, {32, 32, 8}, {}, 0, 8, 1196032, {}, 0, 0},
    {32, 3, {32, 16, 8}, {}, 512, 8, 2301952, {}, 4, 0},
    {32, 3, {32, 32, 8}, {}, 512, 8, 4472832, {}, 4, 0},
    {32, 3, {32, 32, 16}, {0, 0, 256}, 512, 8, 8863744, {0, 0, 4}, 4, 0},
    {8, 4, {8, 32, 32, 16}, {0, 0, 512, 512}, 128, 8, 19304448, {0, 0, 4, 8}, 4, 0},
    {16, 4, {8, 32, 32, 16}, {0, 0, 512, 512}, 256, 16, 36114432, {0, 0, 4, 8}, 4, 0},
    {16, 4, {8, 32, 32, 32}, {0, 0, 512, 1024}, 512, 16, 71962624, {0, 0, 4, 4}, 1, 0},
    {8, 5, {8, 32, 8, 16, 32}, {0, 0, 0, 256, 512}, 128, 8, 151785472, {0, 0, 0, 4, 1}, 1, 0},
    {8, 5, {8, 32, 8, 32, 32}, {0, 0, 0, 512, 512}, 128, 8, 303370240, {0, 0, 0, 4, 1}, 1, 0},
    {16, 5, {8, 32, 8, 32, 32}, {0, 0, 0, 512, 512}, 512, 16, 571904000, {0, 0, 0, 4, 1}, 1, 0},
    {8, 5, {8, 32, 32, 32, 32}, {0, 0, 512, 1024, 512}, 128, 8, 1212846080, {0, 0, 4, 4, 1}, 1, 0},
};

constexpr Plan kFourParts[kLengths] = {
    {32, 1, {32}, {}, 0, 4, 16384, {}, 0, 0},
    {16, 2, {16, 8}, {}, 0, 4, 34816, {}, 0, 0},
    {8, 2, {16, 32}, {}, 0, 4, 73728, {}, 0, 0},
    {8, 2, {32, 32}, {}, 0, 8, 147456, {}, 0, 0},
    {16, 2, {32, 32}, {}, 256, 16, 311296, {}, 2, 0},
    {32, 2, {32, 32}, {}, 512, 32, 606208, {}, 4, 0},
    {8, 3, {32, 32, 8}, {}, 0, 8, 1196032, {}, 0, 0},
    {32, 3, {32, 16, 8}, {}, 512, 4, 2236416, {}, 4, 0},
    {32, 3, {32, 32, 8}, {}, 512, 4, 4407296, {}, 4, 0},
    {32, 3, {32, 16, 32}, {0, 0, 512}, 512, 4, 8790016, {0, 0, 4}, 4, 1},
    {32, 3, {32, 32, 32}, {0, 0, 512}, 512, 4, 17448960, {0, 0, 4}, 4, 0},
    {32, 4, {32, 32, 8, 8}, {}, 1024, 4, 34881536, {}, 4, 0},
    {32, 4, {32, 32, 8, 16}, {0, 0, 0, 256}, 1024, 4, 69517312, {0, 0, 0, 4}, 1, 0},
    {32, 4, {32, 32, 8, 32}, {0, 0, 0, 512}, 512, 4, 138690560, {0, 0, 0, 4}, 1, 0},
    {32, 4, {32, 16, 32, 32}, {0, 0, 512, 1024}, 512, 4, 277356544, {0, 0, 4, 4}, 1, 0},
    {32, 4, {32, 32, 32, 32}, {0, 0, 512, 1024}, 512, 4, 554450944, {0, 0, 4, 1}, 1, 0},
    {32, 5, {32, 32, 8, 8, 32}, {0, 0, 0, 0, 512}, 512, 4, 1108623360, {0, 0, 0, 0, 1}, 1, 0},
};

constexpr Plan kTwoParts[kLengths] = {
    {32, 1, {32}, {}, 0, 2, 16384, {}, 0, 0},
    {16, 2, {16, 8}, {}, 0, 16, 34816, {}, 0, 0},
    {4, 2, {32, 32}, {}, 0, 4, 81920, {}, 0, 0},
    {16, 2, {32, 16}, {}, 256, 2, 155648, {}, 4, 0},
    {16, 2, {32, 32}, {}, 256, 16, 294912, {}, 4, 0},
    {32, 2, {32, 32}, {}, 512, 2, 573440, {}, 4, 0},
    {32, 3, {32, 8, 8}, {}, 512, 32, 1118208, {}, 4, 0},
    {16, 3, {32, 32, 8}, {}, 256, 2, 2260992, {}, 4, 0},
    {32, 3, {8, 32, 32}, {0, 0, 512}, 512, 2, 4395008, {0, 0, 4}, 4, 0},
    {32, 4, {8, 32, 8, 8}, {}, 1024, 2, 8753152, {}, 4, 0},
    {32, 4, {8, 32, 8, 16}, {0, 0, 0, 256}, 1024, 2, 17420288, {0, 0, 0, 4}, 1, 0},
    {32, 4, {8, 32, 8, 32}, {0, 0, 0, 512}, 512, 2, 34705408, {0, 0, 0, 4}, 1, 0},
    {32, 4, {8, 32, 32, 16}, {0, 0, 512, 512}, 512, 2, 69439488, {0, 0, 4, 4}, 1, 0},
    {32, 4, {8, 32, 32, 32}, {0, 0, 512, 1024}, 512, 2, 138678272, {0, 0, 4, 4}, 1, 0},
    {32, 5, {8, 32, 8, 8, 32}, {0, 0, 0, 0, 1024}, 512, 2, 277221376, {0, 0, 0, 0, 1}, 1, 0},
    {32, 5, {8, 32, 8, 16, 32}, {0, 0, 0, 256, 512}, 512, 2, 554291200, {0, 0, 0, 4, 1}, 1, 0},
    {32, 5, {8, 32, 8, 32, 32}, {0, 0, 0, 512, 512}, 512, 2, 1108480000, {0, 0, 0, 4, 1}, 1, 0},
};

constexpr const Plan& plan_of(int parts, int log2n) {
  return (parts == 8 ? kEightParts : parts == 4 ? kFourParts : kTwoParts)[log2n - kMinLog2];
}

// The table shape of pass j (a level of region 1, or kMaxLevels for region
// 2): its columns in groups of `width`, rows in bands of `band`.
struct TableShape {
  int radix, width, band;
};

constexpr TableShape shape_of(const Plan& p, int j) {
  const int r = j < kMaxLevels ? p.radix[j] : p.outer;
  const int slot = j < kMaxLevels ? p.slot[j] : p.outer_slot;
  const int band = j < kMaxLevels ? p.band[j] : p.outer_band;
  return TableShape{r, slot ? slot / r : 1, slot ? band : r};
}

// Entry of column t, row g of a table of that shape, from its start.
constexpr int64_t table_entry(const TableShape& s, int64_t t, int g) {
  return int64_t{s.radix} * s.width * (t / s.width) + int64_t{s.band} * s.width * (g / s.band) +
         int64_t{s.band} * (t % s.width) + g % s.band;
}

// Large plans whose region-1 parts hold fewer than four residue classes,
// with three levels or more, compute every class's sub-transforms below
// the top level first and then run the top level together with region 2,
// in tiles of top-level columns (ppow2_drivers.cpp).  From 2^18 points
// (4 MiB) the data lie beyond the caches.
constexpr int kLargeFromLog2 = 18;
constexpr bool shares_classes(const Plan& p, int log2n) {
  return log2n >= kLargeFromLog2 && p.levels >= 3 && p.outer / p.first_parts < 4;
}

// Top-level columns of a tile: eight, two lines of each row.
constexpr int kTile = 8;

// In such a plan the top-level table (radix rt) and the region-2 table
// (radix b_count) hold, per tile, per top-level row g, per column pair
// (t, t + 1) and (region 2) per class b, the pair's two cosines and then
// its two sines: four doubles, the twiddle of a Pair as its two registers,
// one stream in the order the tiles read them.  Region 2's columns are
// q = g mt + t.  Its row b = 0 is w_N(0) = (1, 0) throughout: the tiles
// multiply by those constants instead, so the table holds rows 1 .. B - 1
// (b_count = B - 1, entry b - 1) and its last N / B entries go unused.
// Doubles from the table's start to the pair:
constexpr int64_t tile_pair(int rt, int64_t t, int g, int b_count = 1, int b = 0) {
  return 4 * (((t / kTile * rt + g) * (kTile / 2) + t % kTile / 2) * b_count + b);
}

// Entry offsets of a plan's twiddle tables and scratch areas.  The scratch
// offsets count from the first scratch entry, so that a call may also run
// on scratch of its own (ppow2_drivers.cpp).
struct Layout {
  int64_t outer_offset;              // twiddles of region 2
  int64_t level_offset[kMaxLevels];  // twiddles of level j >= 1
  int64_t sub_length[kMaxLevels];    // M_j
  int64_t tables;                    // entries of the twiddles; scratch follows
  int64_t slot_area[kMaxLevels + 1];  // level j, then region 2 last: 2K slots
  int64_t scratch;                   // entries of the scratch
};

constexpr Layout layout_of(int parts, int log2n) {
  const Plan& p = plan_of(parts, log2n);
  Layout l{};
  int64_t m = 1;
  for (int j = 0; j < p.levels; ++j) {
    m *= p.radix[j];
    l.sub_length[j] = m;
  }
  const int64_t n = int64_t{1} << log2n;
  int64_t next = p.outer_table_last ? 0 : n;
  for (int j = p.levels - 1; j > 0; --j) {
    l.level_offset[j] = next;
    next += l.sub_length[j];
  }
  l.outer_offset = p.outer_table_last ? next : 0;
  l.tables = p.outer_table_last ? next + n : next;
  int64_t s = 0;
  for (int j = 0; j <= kMaxLevels; ++j) {
    const int slot = j < kMaxLevels ? p.slot[j] : p.outer_slot;
    l.slot_area[j] = s;
    s += int64_t{2 * parts} * slot;
  }
  l.scratch = s;
  return l;
}

}  // namespace zeb_ppow2

#endif
