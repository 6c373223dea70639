// The driver frame of the parallel power-of-two drivers, one template over
// the part count K, and the exported driver names.  A region's parts are
// shared among the team in contiguous runs; a part's operations do not
// depend on the thread that runs it, so results are identical for every
// team size.  Scratch slots are chosen by thread number, so a region with
// a scratch pass runs on at most K threads (there are K slots).
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "dft/ppow2/pass_kernels.h"
#include "dft/ppow2/ppow2.h"
#include "dft/ppow2/ppow2_plans.h"
#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"
#include "service/service.h"
#include "service/team_phase.h"
#include "service/team_service.h"
#include "service/thread_wait.h"

namespace zeb_ppow2 {
namespace {

typedef void (*PassFn)(double* out, const double* in, ptrdiff_t is, ptrdiff_t os, const double* row, ptrdiff_t ob,
                       ptrdiff_t ib, ptrdiff_t rb);

// Columns t0 .. t1 - 1 of a twiddled radix-R pass at `stride`, through the
// slot g of `width` columns: each group is twiddled into g, transformed
// there in place and written back.  The twiddle and the butterfly are those
// of the in-place twiddled pass, so the values are too (the kernel reads
// all its inputs before its first store).  The gather reads the group's
// twiddles as one stream (ppow2_plans.h): `band` rows at a time, the band's
// rows of one column after the other.  Columns go in pairs (the group's
// width is even): g holds each pair's rows as the kernel takes and leaves
// them, as Pairs.
typedef void (*SlotFn)(double* o, ptrdiff_t stride, int64_t t0, int64_t t1, const double* rows, double* g, int width);

template <int R, bool Fwd, int band>
void through_slots(double* o, ptrdiff_t stride, int64_t t0, int64_t t1, const double* rows, double* g, int width) {
  // Row m of columns 2p and 2p + 1 in g.
  const auto at = [](double* slot, int p, int m) { return slot + 4 * (R * p + m); };
  for (int64_t c0 = t0; c0 < t1; c0 += width) {
    const double* w = rows + 2 * R * c0;
    // The rows lie far apart, out of reach of the hardware's stream
    // detection: the next group's share of each row of the band is asked
    // for while this group runs, into the second-level cache: the rows lie
    // a multiple of 4 KiB apart, in a few sets of the first level, where the
    // next group's lines would only evict this group's.
    const bool ahead = c0 + width < t1;
    for (int m0 = 0; m0 < R; m0 += band, w += 2 * band * width) {
      if (ahead) zeb_prefetch_rows_l2(o + 2 * (c0 + width + m0 * stride), band, int64_t{16} * stride, int64_t{16} * width);
      // Column k, row m0 + i has its twiddle at w + band k + i.
      for (int i = 0; i < band; ++i) {
        const double* src = o + 2 * (c0 + (m0 + i) * stride);
        const double* wi = w + 2 * i;
        double* dst = at(g, 0, m0 + i);
        for (int k = 0; k < width; k += 2, src += 4, wi += 4 * band, dst += 4 * R)
          store_packed(dst, twiddle<Fwd>(load_at<Pair>(src, 1), wi, band));
      }
    }
    for (int p = 0; p < width / 2; ++p)
      dft<R, Fwd>(reinterpret_cast<const Pair*>(at(g, p, 0)), reinterpret_cast<Pair*>(at(g, p, 0)));
    for (int m = 0; m < R; ++m) {
      double* dst = o + 2 * (c0 + m * stride);
      for (int p = 0; p < width / 2; ++p) store_at(dst + 4 * p, 1, *reinterpret_cast<const Pair*>(at(g, p, m)));
    }
  }
}

int radix_index(int r) { return r == 4 ? 0 : r == 8 ? 1 : r == 16 ? 2 : 3; }

// The leaves of four neighbouring lanes, which share every input line:
// lane a reads x + a + m stride and writes o + a oa + k (offsets in complex
// elements).  The lines of a leaf lie a multiple of 64 KiB apart and so
// share one set of each cache level: all four lanes' inputs are loaded
// before any is used, so that the lines are done with before those of the
// next leaf (at `ahead`), asked for meanwhile, arrive and take their places.
typedef void (*QuadFn)(double* o, ptrdiff_t oa, const double* x, ptrdiff_t stride, const double* ahead);

template <int R0, bool Fwd, bool Stream = false>
void quad_leaves(double* o, ptrdiff_t oa, const double* x, ptrdiff_t stride, const double* ahead) {
  V t[4][R0];
  for (int m = 0; m < R0; ++m)
    for (int a = 0; a < 4; ++a) t[a][m] = vec::AlignedPairs::ld(x + 2 * (m * stride + a));
  if (ahead)
    for (int m = 0; m < R0; ++m) _mm_prefetch(reinterpret_cast<const char*>(ahead + 2 * m * stride), _MM_HINT_T0);
  for (int a = 0; a < 4; ++a) {
    V y[R0];
    dft<R0, Fwd>(t[a], y);
    for (int k = 0; k < R0; ++k) {
      if (Stream) vec::stream(o + 2 * (a * oa + k), y[k]);
      else vec::AlignedPairs::st(o + 2 * (a * oa + k), y[k]);
    }
  }
}

// [stream][fwd][radix]: stream, the output lines go by streaming stores.
#define ZEB_QUAD_LEAVES(fwd, stream)                                                                 \
  {quad_leaves<4, fwd, stream>, quad_leaves<8, fwd, stream>, quad_leaves<16, fwd, stream>,           \
   quad_leaves<32, fwd, stream>}
const QuadFn kQuadLeaves[2][2][4] = {
    {ZEB_QUAD_LEAVES(false, false), ZEB_QUAD_LEAVES(true, false)},
    {ZEB_QUAD_LEAVES(false, true), ZEB_QUAD_LEAVES(true, true)},
};
#undef ZEB_QUAD_LEAVES

// [forward][radix 4, 8, 16, 32]
const PassFn kLeaves[2][4] = {
    {pass<4, false, false>, pass<8, false, false>, pass<16, false, false>, pass<32, false, false>},
    {pass<4, true, false>, pass<8, true, false>, pass<16, true, false>, pass<32, true, false>},
};
PassFn leaf_of(bool fwd, int radix) { return kLeaves[fwd][radix_index(radix)]; }

// The band is a constant of each instance, so the gather's steps through
// the twiddles are constants.
template <bool Fwd, int band>
constexpr SlotFn kSlotPassesOfBand[4] = {through_slots<4, Fwd, band>, through_slots<8, Fwd, band>,
                                          through_slots<16, Fwd, band>, through_slots<32, Fwd, band>};
template <bool Fwd>
constexpr const SlotFn* kSlotPassesOf[4] = {kSlotPassesOfBand<Fwd, 1>, kSlotPassesOfBand<Fwd, 2>,
                                            kSlotPassesOfBand<Fwd, 4>, kSlotPassesOfBand<Fwd, 8>};
int band_index(int band) { return band == 1 ? 0 : band == 2 ? 1 : band == 4 ? 2 : 3; }
constexpr bool slot_bands_listed() {
  for (int parts = 2; parts <= 8; parts *= 2)
    for (int l = kMinLog2; l <= kMaxLog2; ++l) {
      const Plan& p = plan_of(parts, l);
      for (int j = 0; j <= kMaxLevels; ++j) {
        if ((j < kMaxLevels ? p.slot[j] : p.outer_slot) == 0) continue;
        const TableShape t = shape_of(p, j);
        if ((t.band != 1 && t.band != 2 && t.band != 4 && t.band != 8) || t.width % 2 != 0) return false;
      }
    }
  return true;
}
static_assert(slot_bands_listed(), "every scratch pass's band has its instance and its groups pairs of columns");
SlotFn slot_pass_of(bool fwd, int radix, int band) {
  return (fwd ? kSlotPassesOf<true> : kSlotPassesOf<false>)[band_index(band)][radix_index(radix)];
}

struct Call {
  const Plan* plan;
  Layout layout;
  bool fwd;
  const double* in;
  double* out;
  const double* tw;
  double* scratch;  // the first scratch entry: in the buffer or the call's own
  int64_t n;
  int log2n;
  int parts;
  int region;
  int64_t next[3];  // the next unit to hand out, per phase of the region
  // Below the large sizes the phases' units as dealt to the team.
  const zeb_serv_team_phase* phases;
  // Finished leaf blocks of a tiled plan, and lanes; a waiter counts itself
  // in and out of their sleepers, whatever else of the call it only reads.
  mutable zeb_serv_wait_count blocks_done;
  mutable zeb_serv_wait_count lanes_done;
  bool stream;  // tiles stream their output lines
  // Plans run in tiles: the first phase leaves the sub-transform of class
  // b, top-level digit g at rows + (b rt + g) row_stride (ppow2 frame).
  double* rows;
  int64_t row_stride;
};

// From 2^18 points (4 MiB) the data lie beyond the caches, and the
// threads' speeds differ from call to call as they share the memory:
// static shares left the team waiting for its slowest thread.  There the
// work goes out in units, each thread claiming the next one when done
// (a part's columns in chunks); below, each thread takes a static run of
// whole parts.  A column's operations do not depend on who runs it or
// when, so the results are the same either way.
constexpr int64_t kLargeFrom = int64_t{1} << kLargeFromLog2;
constexpr int kChunksPerPart = 8;

bool large(const Call& c) { return c.n >= kLargeFrom; }
int64_t chunks_per_part(const Call& c) { return large(c) ? kChunksPerPart : 1; }

// Columns t0 .. t1 - 1 of a twiddled radix-r pass in place on o: column t
// has its r elements at o + t + m * stride and its twiddle row at row + r t.
// Neighbouring columns go in pairs.  At strides of 4 KiB and more the r
// elements of a column share one set of the level-1 cache, so neighbouring
// columns would miss on lines the last one just brought in: groups of four
// columns are copied into a buffer on the thread's stack (each row one
// 64-byte run), passed there and copied back.  The pass computes the same
// operations either way.
template <int R, bool Fwd>
void column_pass(double* o, ptrdiff_t stride, int64_t t0, int64_t t1, const double* row) {
  constexpr int kGroup = 4;
  int64_t t = t0;
  if (stride >= 256) {
    alignas(64) double buf[R * kGroup * 2];
    for (; t + kGroup <= t1; t += kGroup) {
      for (int m = 0; m < R; ++m) std::memcpy(buf + 2 * kGroup * m, o + 2 * (t + m * stride), kGroup * 16);
      for (int g = 0; g < kGroup; g += 2)
        pass<R, Fwd, true, Pair>(buf + 2 * g, buf + 2 * g, kGroup, kGroup, row + 2 * R * (t + g), 1, 1, R);
      for (int m = 0; m < R; ++m) std::memcpy(o + 2 * (t + m * stride), buf + 2 * kGroup * m, kGroup * 16);
    }
  }
  for (; t + 2 <= t1; t += 2) pass<R, Fwd, true, Pair>(o + 2 * t, o + 2 * t, stride, stride, row + 2 * R * t, 1, 1, R);
  for (; t < t1; ++t) pass<R, Fwd, true>(o + 2 * t, o + 2 * t, stride, stride, row + 2 * R * t);
}

typedef void (*ColumnFn)(double* o, ptrdiff_t stride, int64_t t0, int64_t t1, const double* row);
// [forward][radix 4, 8, 16, 32]
const ColumnFn kColumnPasses[2][4] = {
    {column_pass<4, false>, column_pass<8, false>, column_pass<16, false>, column_pass<32, false>},
    {column_pass<4, true>, column_pass<8, true>, column_pass<16, true>, column_pass<32, true>},
};

// Pass `j` (a level of region 1, or kMaxLevels for region 2) of radix r
// over columns t0 .. t1 - 1 at `stride`, in place or through slot `slot`.
void twiddled_pass(const Call& c, int j, int r, double* o, ptrdiff_t stride, int64_t t0, int64_t t1,
                   const double* rows, int slot) {
  const int size = j < kMaxLevels ? c.plan->slot[j] : c.plan->outer_slot;
  if (size == 0) {
    kColumnPasses[c.fwd][radix_index(r)](o, stride, t0, t1, rows);
    return;
  }
  // Thread t takes slot 2t of the pass's 2K, a free slot between any two
  // threads' slots: with the slots side by side, neighbouring threads'
  // slots share cache lines and pages at their edges and the hardware's
  // prefetch of one thread's slot runs into the next, so the passes slow one
  // another though no thread touches another's slot.
  double* g = c.scratch + 2 * (c.layout.slot_area[j] + int64_t{2 * slot} * size);
  slot_pass_of(c.fwd, r, shape_of(*c.plan, j).band)(o, stride, t0, t1, rows, g, size / r);
}

// Sub-transforms computed side by side: lane (a, b) takes its input from
// x + a xa + b xb and its block of the output at o + a oa + b ob.
struct Lanes {
  int na, nb;
  ptrdiff_t xa, xb, oa, ob;
  bool quad;  // four lanes (na = 4, nb = 1) on neighbouring inputs (xa = 1): quad_leaves
};

// The M_j-point DFTs (j >= 1) of the elements x[0], x[s], x[2s], ... of
// every lane into o[0 .. M_j - 1], depth first.  The leaves of one level-1
// block of all lanes run one after another: their inputs lie close
// together, so each input line and page is used whole while it is at hand
// instead of once per lane, far apart in time.  `next`, when not null, is
// the input of the block that follows at this level, whose first leaf's
// lines the last quad leaf of this block asks for.
void lane_transforms(const Call& c, int j, const double* x, ptrdiff_t s, double* o, const Lanes& l, int slot,
                     const double* next) {
  const int r = c.plan->radix[j];
  const int64_t mp = c.layout.sub_length[j - 1];
  if (j == 1) {
    const int r0 = c.plan->radix[0];
    if (l.quad) {
      const QuadFn quad = kQuadLeaves[0][c.fwd][radix_index(r0)];
      for (int g = 0; g < r; ++g)
        quad(o + 2 * g * mp, l.oa, x + 2 * g * s, s * r, g + 1 < r ? x + 2 * (g + 1) * s : next);
    } else {
      const PassFn leaf = leaf_of(c.fwd, r0);
      for (int g = 0; g < r; ++g)
        for (int b = 0; b < l.nb; ++b)
          for (int a = 0; a < l.na; ++a)
            leaf(o + 2 * (g * mp + a * l.oa + b * l.ob), x + 2 * (g * s + a * l.xa + b * l.xb), s * r, 1, nullptr, 0,
                 0, 0);
    }
  } else {
    for (int g = 0; g < r; ++g)
      lane_transforms(c, j - 1, x + 2 * g * s, s * r, o + 2 * g * mp, l, slot, g + 1 < r ? x + 2 * (g + 1) * s : next);
  }
  for (int b = 0; b < l.nb; ++b)
    for (int a = 0; a < l.na; ++a)
      twiddled_pass(c, j, r, o + 2 * (a * l.oa + b * l.ob), mp, 0, mp, c.tw + 2 * c.layout.level_offset[j], slot);
}

// Region 1, part p: the M-point DFTs of its residue classes b, four at a
// time (their inputs share lines).  With fewer than four, the lanes are
// the top level's sub-transforms of each class instead, whose inputs are
// neighbours too; the top level's pass follows per class.
void first_region_part(const Call& c, int p, int slot) {
  const Plan& pl = *c.plan;
  const int b_count = pl.outer, levels = pl.levels;
  const int64_t m = c.n / b_count;
  const int per = b_count / pl.first_parts;
  const int group = per < 4 ? per : 4;
  for (int b0 = p * per; b0 < (p + 1) * per; b0 += group) {
    const double* x = c.in + 2 * b0;
    double* o = c.out + 2 * m * b0;
    if (levels == 1) {
      for (int a = 0; a < group; ++a) leaf_of(c.fwd, pl.radix[0])(o + 2 * m * a, x + 2 * a, b_count, 1, nullptr, 0, 0, 0);
    } else if (group < 4 && levels >= 3) {
      const int rt = pl.radix[levels - 1];
      const int64_t mt = c.layout.sub_length[levels - 2];
      lane_transforms(c, levels - 2, x, ptrdiff_t{b_count} * rt, o, Lanes{group, rt, 1, b_count, m, mt, false}, slot,
                      nullptr);
      for (int a = 0; a < group; ++a)
        twiddled_pass(c, levels - 1, rt, o + 2 * m * a, mt, 0, mt, c.tw + 2 * c.layout.level_offset[levels - 1], slot);
    } else {
      lane_transforms(c, levels - 1, x, b_count, o, Lanes{group, 1, 1, 0, m, 0, group == 4}, slot, nullptr);
    }
  }
}

// The plans of shares_classes() (ppow2_plans.h).  A part alone would use
// one element of each input line it reads (the classes of a line are four
// neighbours), so the lines would come from memory up to four times.
// Instead the team first computes every class's sub-transforms below the
// top level, the leaves of all classes at once (all of every line read),
// and a second phase runs the top level of every class together with
// region 2 (tile_unit below), which then has no region of its own.  Below
// 2^18 points the lines stay in the caches for the other parts, and the
// wait would cost more than it saves.
bool shares_classes(const Call& c) { return shares_classes(*c.plan, c.log2n); }

// The first phase reads the input in runs.  Lane (b, g), the sub-transform
// below the top level of class b, top-level digit g, takes its elements at
// in + b + B g + k B rt, so that leaf q, element m of every lane lies in
// the run of B rt points at in + (q + L m) B rt (L leaves per lane).  A
// block runs the leaves of kBlockLeaves consecutive q for every lane at
// once: it reads R0 runs of consecutive input, each line whole, where one
// lane alone would use a line of every B rt points and so visit every page
// of the input.  The leaves' output lines are not read before the team has
// written them all: they go by streaming stores.  Once every block is
// done, the levels follow one lane at a time, within the second-level
// cache.  Each leaf and pass computes what it does in depth-first order,
// so the values are the same.
constexpr int64_t kBlockLeaves = 16;

int64_t lane_leaves(const Call& c) { return c.layout.sub_length[c.plan->levels - 2] / c.plan->radix[0]; }
int64_t leaf_blocks(const Call& c) { return lane_leaves(c) / kBlockLeaves; }
int64_t lane_count(const Call& c) { return int64_t{c.plan->outer} * c.plan->radix[c.plan->levels - 1]; }

double* lane_of(const Call& c, int64_t lane) { return c.rows + 2 * lane * c.row_stride; }

void leaf_block(Call& c, int64_t v) {
  const Plan& pl = *c.plan;
  const Layout& ly = c.layout;
  const int b_count = pl.outer, rt = pl.radix[pl.levels - 1], top = pl.levels - 2;
  const int64_t leaves = lane_leaves(c);
  const ptrdiff_t s = ptrdiff_t{b_count} * rt, oa = rt * c.row_stride;
  const QuadFn quad = kQuadLeaves[c.stream][c.fwd][radix_index(pl.radix[0])];
  // The radices are powers of two: a digit is a mask and a shift.
  int shift[kMaxLevels];
  for (int j = 1; j <= top; ++j)
    for (shift[j] = 0; (1 << shift[j]) < pl.radix[j];) ++shift[j];
  for (int64_t q = v * kBlockLeaves; q < (v + 1) * kBlockLeaves; ++q) {
    // Leaf q's output block: q's digits, level top's lowest, weighted by
    // the sub-lengths below their levels.
    int64_t at = 0, rest = q;
    for (int j = top; j >= 1; --j) {
      at += (rest & (pl.radix[j] - 1)) * ly.sub_length[j - 1];
      rest >>= shift[j];
    }
    const double* x = c.in + 2 * q * s;
    for (int g = 0; g < rt; ++g)
      for (int b0 = 0; b0 < b_count; b0 += 4) {
        const double* xl = x + 2 * (b0 + b_count * g);
        quad(lane_of(c, b0 * rt + g) + 2 * at, oa, xl, s * leaves, q + 1 < leaves ? xl + 2 * s : nullptr);
      }
  }
  if (c.stream) _mm_sfence();
  zeb_serv_wait_count_add(&c.blocks_done);
}

// The levels above the leaves of one lane.  The leaves' streaming stores
// left the lane in memory: level 1 asks for its block two blocks ahead
// into the second-level cache, where the hardware would fetch each block's
// lines only once the pass misses on them.
void lane_levels(Call& c, int64_t lane, int slot) {
  constexpr int kAhead = 2;
  const Plan& pl = *c.plan;
  const Layout& ly = c.layout;
  const int top = pl.levels - 2;
  double* o = lane_of(c, lane);
  for (int j = 1; j <= top; ++j)
    for (int64_t at = 0; at < ly.sub_length[top]; at += ly.sub_length[j]) {
      const int64_t next = at + kAhead * ly.sub_length[j];
      if (j == 1 && next < ly.sub_length[top]) zeb_prefetch_rows_l2(o + 2 * next, 1, 0, 16 * ly.sub_length[j]);
      twiddled_pass(c, j, pl.radix[j], o + 2 * at, ly.sub_length[j - 1], 0, ly.sub_length[j - 1],
                    c.tw + 2 * ly.level_offset[j], slot);
    }
  zeb_serv_wait_count_add(&c.lanes_done);
}

// The second phase runs the top level and region 2 together, in tiles of
// T = kTile top-level columns t0 .. t0 + T - 1 (two lines of each row):
// the top level of every class on those columns into a buffer on the
// stack, then region 2 on the columns g mt + t0 .. g mt + t0 + T - 1 of
// every top-level row g, from the buffer to the output.  So the data
// cross memory twice per call instead of three times.  The tile's rows lie
// multiples of 128 KiB apart, in one set of each cache level, so the tile
// could not stay in the caches between the two passes; in the buffer it
// does.  Two lines of each row per tile rather than one halve the visits
// to the rows (a tile of 512 rows then has a 64 KiB buffer, which the
// second-level cache holds).  The twiddles and butterflies are those of
// the two passes, so the values are too.  Both tables are read in tile
// order (tile_pair).
constexpr int kTilesPerUnit = 16;

template <int B, int RT, bool Fwd>
void tiles(const Call& c, int64_t u) {
  constexpr int T = kTile, P = T / 2;  // columns, column pairs of a tile
  constexpr int kLines = T * 16 / 64;   // of each row
  const Plan& pl = *c.plan;
  const int top = pl.levels - 1;
  const int64_t m = c.n / B, mt = c.layout.sub_length[top - 1], rs = c.row_stride;
  const double* top_table = c.tw + 2 * c.layout.level_offset[top];
  const double* out_table = c.tw + 2 * c.layout.outer_offset;
  alignas(64) Pair h[B][RT][P];
  const double* rows = c.rows;
  double* o = c.out;
  const int64_t first = u * kTilesPerUnit * T, last = first + kTilesPerUnit * T;
  for (int64_t t0 = first; t0 < last; t0 += T) {
    for (int b = 0; b < B; ++b) {
      // The rows of the unit's next tile are far apart, out of reach of the
      // hardware's stream detection: asked for one tile ahead, into the
      // second-level cache (a tile's lines with the next tile's, the buffer
      // and the twiddles would overfill the first level).
      if (t0 + T < last)
        for (int g = 0; g < RT; ++g)
          for (int e = 0; e < kLines; ++e)
            _mm_prefetch(reinterpret_cast<const char*>(rows + 2 * ((b * RT + g) * rs + t0 + T) + 8 * e), _MM_HINT_T1);
      for (int p = 0; p < P; ++p) {
        const int64_t t = t0 + 2 * p;
        Pair x[RT];
        for (int g = 0; g < RT; ++g) {
          const double* w = top_table + tile_pair(RT, t, g);
          x[g] = twiddle<Fwd>(load_at<Pair>(rows + 2 * ((b * RT + g) * rs + t), 1), vec::AlignedPairs::ld(w),
                               vec::AlignedPairs::ld(w + 2));
        }
        Pair y[RT];
        dft<RT, Fwd>(x, y);
        for (int k = 0; k < RT; ++k) h[b][k][p] = y[k];
      }
    }
    for (int g = 0; g < RT; ++g) {
      // Each output row of the tile is one line, made whole here and
      // written at once.  Output and input beyond the last-level cache
      // stream it: the pass has just read the line, but it has since left
      // the nearer caches with the tile's other rows, and would leave the
      // last level before anyone read it.
      alignas(16) double line[B][2 * T];
      for (int p = 0; p < P; ++p) {
        const double* w = out_table + tile_pair(RT, t0 + 2 * p, g, B - 1);
        Pair x[B], y[B];
        x[0] = twiddle<Fwd>(h[0][g][p], vec::dup(1.0), vec::zero());
        for (int b = 1; b < B; ++b)
          x[b] = twiddle<Fwd>(h[b][g][p], vec::AlignedPairs::ld(w + 4 * (b - 1)),
                                 vec::AlignedPairs::ld(w + 4 * (b - 1) + 2));
        dft<B, Fwd>(x, y);
        for (int b = 0; b < B; ++b) store_at(line[b] + 4 * p, 1, y[b]);
      }
      for (int b = 0; b < B; ++b) {
        double* dst = o + 2 * (g * mt + t0 + b * m);
        if (c.stream) zeb_stream_lines(dst, line[b], sizeof line[b]);
        else std::memcpy(dst, line[b], sizeof line[b]);
      }
    }
  }
  if (c.stream) _mm_sfence();
}

typedef void (*TileFn)(const Call& c, int64_t u);
// [forward][region-2 radix 8, 16][top radix 16, 32]: the pairs of the
// plans whose second phase runs in tiles.
const TileFn kTiles[2][2][2] = {
    {{tiles<8, 16, false>, tiles<8, 32, false>}, {tiles<16, 16, false>, tiles<16, 32, false>}},
    {{tiles<8, 16, true>, tiles<8, 32, true>}, {tiles<16, 16, true>, tiles<16, 32, true>}},
};

constexpr bool tiled_plans_listed() {
  for (int l = kMinLog2; l <= kMaxLog2; ++l) {
    const Plan& p = plan_of(8, l);
    if (!shares_classes(p, l)) continue;
    const int rt = p.radix[p.levels - 1];
    if ((p.outer != 8 && p.outer != 16) || (rt != 16 && rt != 32)) return false;
    if (layout_of(8, l).sub_length[p.levels - 2] / p.radix[0] % kBlockLeaves != 0) return false;
    if (layout_of(8, l).sub_length[p.levels - 2] % (kTile * kTilesPerUnit) != 0) return false;
  }
  for (int parts : {4, 2})
    for (int l = kMinLog2; l <= kMaxLog2; ++l)
      if (shares_classes(plan_of(parts, l), l)) return false;
  return true;
}
static_assert(tiled_plans_listed(), "every plan run in tiles has its instance and whole units of tiles");

int64_t tile_units(const Call& c) {
  return c.layout.sub_length[c.plan->levels - 2] / (kTile * kTilesPerUnit);
}

void tile_unit(const Call& c, int64_t u) {
  const Plan& pl = *c.plan;
  const int rt = pl.radix[pl.levels - 1];
  // Threads reach the second phase once every lane is claimed, so the
  // lanes waited for are running and the wait ends.
  zeb_serv_wait_count_reach(&c.lanes_done, static_cast<int32_t>(lane_count(c)));
  kTiles[c.fwd][pl.outer == 16][rt == 32](c, u);
}

// Region 1 of the other plans: whole parts.  Region 2: chunks of the
// columns q of its parts.
int64_t part_units(const Call& c) {
  return c.region == 1 ? c.plan->first_parts : c.parts * chunks_per_part(c);
}

void part_unit(const Call& c, int64_t u, int slot) {
  if (c.region == 1) {
    first_region_part(c, static_cast<int>(u), slot);
    return;
  }
  const int64_t m = c.n / c.plan->outer;
  const int64_t size = m / part_units(c);
  twiddled_pass(c, kMaxLevels, c.plan->outer, c.out, m, u * size, (u + 1) * size, c.tw + 2 * c.layout.outer_offset,
                slot);
}

// The units of each phase of a region: leaf blocks, lanes and tiles where
// the classes share the first region, else parts or chunks of them.
int32_t region_units(const Call& c, int64_t* units) {
  if (c.region == 1 && shares_classes(c)) {
    units[0] = leaf_blocks(c);
    units[1] = lane_count(c);
    units[2] = tile_units(c);
    return 3;
  }
  units[0] = part_units(c);
  return 1;
}

// Units 0 .. count - 1 of a phase, each run once: claimed one at a time
// from the phase's count, or taken from the runs dealt to the team, member
// t its own first and then the others' (service/team_phase.h).  Either way
// a member waits only for units that members running at the time have
// taken.
template <class Unit>
void run_units(Call& c, int phase, int64_t count, int64_t t, const Unit& unit) {
  if (large(c)) {
    for (int64_t u; (u = __atomic_fetch_add(&c.next[phase], 1, __ATOMIC_RELAXED)) < count;) unit(u);
    return;
  }
  for (int64_t u; zeb_serv_team_phase_take(&c.phases[phase], t, &u);) unit(u);
}

int64_t region_body(int64_t t, int64_t, void* arg) {
  Call& c = *static_cast<Call*>(arg);
  const int slot = static_cast<int>(t);
  int64_t units[3];
  region_units(c, units);
  if (c.region == 1 && shares_classes(c)) {
    run_units(c, 0, units[0], t, [&](int64_t v) { leaf_block(c, v); });
    // Every block is taken, so the blocks waited for are running and the
    // wait ends.
    zeb_serv_wait_count_reach(&c.blocks_done, static_cast<int32_t>(units[0]));
    run_units(c, 1, units[1], t, [&](int64_t lane) { lane_levels(c, lane, slot); });
    run_units(c, 2, units[2], t, [&](int64_t u) { tile_unit(c, u); });
    return 0;
  }
  run_units(c, 0, units[0], t, [&](int64_t u) { part_unit(c, u, slot); });
  return 0;
}

bool region_uses_slots(const Plan& p, int region) {
  if (region == 2) return p.outer_slot != 0;
  for (int j = 1; j < p.levels; ++j)
    if (p.slot[j] != 0) return true;
  return false;
}

// Teams up to this size deal their units on the stack.
constexpr int64_t kStackTeam = 16;

void run_region(Call& c, int region, int64_t team) {
  c.region = region;
  c.next[0] = c.next[1] = c.next[2] = 0;
  c.blocks_done = c.lanes_done = zeb_serv_wait_count{0, 0};
  // Member t uses slot t, and there are K slots: a wider team would write
  // past its scratch area.
  if (region_uses_slots(*c.plan, region) && team > c.parts) team = c.parts;
  alignas(64) unsigned char local[3 * (kStackTeam * 64 + 64)];
  void* area = local;
  int64_t units[3];
  const int32_t phases = large(c) ? 0 : region_units(c, units);
  // A team whose units cannot be dealt for want of memory runs on the
  // calling thread.
  if (phases > 0 && team > kStackTeam &&
      !(area = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(zeb_serv_team_phases_bytes(phases, team)), 64))) {
    area = local;
    team = 1;
  }
  zeb_serv_team_phase dealt[3];
  zeb_serv_team_phases_deal(dealt, phases, units, team, area);
  c.phases = dealt;
  zeb_serv_run_planned(team, region_body, &c);
  if (area != local) zeb_serv_thread_buffer_free(area);
}

// Points of padding per row of the first phase's temporary: a tile's two
// lines of a row.  A temporary above the thread buffers' cached size would
// be mapped afresh at every call; there the rows stay in the output.
constexpr int64_t kRowPad = kTile;
constexpr int64_t kRowsMaxBytes = int64_t{128} << 20;

template <int K> int32_t frame(int log2n, bool fwd, void* input, void* output, dfti_descriptor* d, void* tw) {
  static_assert(K == 2 || K == 4 || K == 8, "two, four or eight parts");
  // The committed team; dynamic adjustment at commit also drops the
  // threads that would find no part.
  int64_t team = d->plan.team.count;
  if (d->dynamic_at_commit && team > K) team = K;
  if (team < 1) team = 1;

  const Layout layout = layout_of(K, log2n);
  Call c{&plan_of(K, log2n), layout, fwd, static_cast<const double*>(input), static_cast<double*>(output),
         static_cast<const double*>(tw), nullptr, int64_t{1} << log2n, log2n, K, 0, {}, nullptr, {}, {},
         (int64_t{32} << log2n) >= zeb_stream_footprint_bytes(), static_cast<double*>(output), 0};
  // The buffer's scratch serves one call at a time; a call that finds it
  // taken runs on scratch of its own from the calling thread's cache.
  bool owns_buffer_scratch = false;
  double* own = nullptr;
  if (layout.scratch > 0) {
    const int32_t mark = zeb_dft_busy_mark();
    owns_buffer_scratch = __atomic_exchange_n(&d->twiddle_scratch_busy, mark, __ATOMIC_ACQUIRE) != mark;
    if (owns_buffer_scratch) {
      c.scratch = static_cast<double*>(tw) + 2 * layout.tables;
    } else {
      own = static_cast<double*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(layout.scratch) * 16, 64));
      if (!own) return 1;
      c.scratch = own;
    }
  }
  // In the output the rows of a tile lie multiples of 128 KiB apart, in one
  // set of every cache level: their lines evict each other before the tile
  // has read them, and the tile's prefetches go for nothing.  The first
  // phase writes its rows into a temporary instead, kRowPad points apart
  // beyond their length, so a tile's lines fill neighbouring sets; the
  // tiles then write the output without reading it, which streaming stores
  // do whole.  Without the memory, the rows stay in the output.
  double* rows = nullptr;
  if (shares_classes(c)) {
    const int64_t mt = layout.sub_length[c.plan->levels - 2];
    c.row_stride = mt;
    const int64_t count = c.n / mt;
    if (count * (mt + kRowPad) * 16 + 64 <= kRowsMaxBytes)
      rows = static_cast<double*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(count * (mt + kRowPad)) * 16, 64));
    if (rows) {
      c.rows = rows;
      c.row_stride = mt + kRowPad;
      c.stream = true;
    }
  }
  run_region(c, 1, team);
  if (!shares_classes(c)) run_region(c, 2, team);
  if (owns_buffer_scratch) __atomic_store_n(&d->twiddle_scratch_busy, 0, __ATOMIC_RELEASE);
  zeb_serv_thread_buffer_free(own);
  zeb_serv_thread_buffer_free(rows);

  const double s = fwd ? d->plan.forward_scale : d->plan.backward_scale;
  if (!(s == 1.0)) {
    double* o = c.out;
    for (int64_t i = 0; i < 2 * c.n; ++i) o[i] *= s;
  }
  return 0;
}

}  // namespace
}  // namespace zeb_ppow2

#define ZEB_PPOW2_DRIVERS(K, L, N)                                                                           \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_fwd(void* input, void* output, dfti_descriptor* d, void* tw) { \
    return zeb_ppow2::frame<K>(L, true, input, output, d, tw);                                               \
  }                                                                                                          \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_inv(void* input, void* output, dfti_descriptor* d, void* tw) { \
    return zeb_ppow2::frame<K>(L, false, input, output, d, tw);                                              \
  }
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 8)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 4)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 2)
