// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Mixed-radix drivers, interleaved and split: a first pass through the
// digit-reversal list, then twiddle passes from the deepest stage up to stage
// 0.  Sub-transforms of more than zeb_passes_block_points points are split
// into their sub-transforms and computed depth first; smaller ones run all
// their stages in one sweep.
#include <stdint.h>
#include <xmmintrin.h>

#include <type_traits>

#include "dft/passes/cmix_passes.h"
#include "dft/passes/mixed_last.h"
#include "dft/passes/passes_params.h"
#include "dft/primitive/prim_build.h"

ZEB_BUILD_NS_BEGIN
namespace {

typedef zeb_dft_factor_record rec;

#define ZEB_PICK_CASE(r, fam) \
  case r:                     \
    return fwd ? ZEB_SFX(fam##_r##r##_fwd) : ZEB_SFX(fam##_r##r##_bwd);

// The specialised member of a role for a radix, or null for the generic one.
template <bool fwd>
zeb_dft_cmix_first_fn first_for(int m) {
  if (m == 2) {  // one member for both directions, or one each, or none
    if constexpr (ZEB_HAS_PASSES_FIRST_R2_ONE) return ZEB_MEMBER_OR_NULL(zeb_dft_cmix_first_r2, PASSES_FIRST_R2_ONE);
    if constexpr (ZEB_HAS_PASSES_FIRST_R2)
      return fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cmix_first_r2_fwd, PASSES_FIRST_R2)
                 : ZEB_MEMBER_OR_NULL(zeb_dft_cmix_first_r2_bwd, PASSES_FIRST_R2);
  }
  switch (m) {
    ZEB_CMIX_FIRST_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_first)
    default:
      return nullptr;
  }
}
template <bool fwd>
zeb_dft_csplit_first_fn split_first_for(int m) {
  if (m == 2) {  // one member for both directions, or one each, or none
    if constexpr (ZEB_HAS_PASSES_FIRST_R2_ONE) return ZEB_MEMBER_OR_NULL(zeb_dft_csplit_first_r2, PASSES_FIRST_R2_ONE);
    if constexpr (ZEB_HAS_PASSES_FIRST_R2)
      return fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_csplit_first_r2_fwd, PASSES_FIRST_R2)
                 : ZEB_MEMBER_OR_NULL(zeb_dft_csplit_first_r2_bwd, PASSES_FIRST_R2);
  }
  switch (m) {
    ZEB_CMIX_FIRST_RADICES(ZEB_PICK_CASE, zeb_dft_csplit_first)
    default:
      return nullptr;
  }
}
template <bool fwd>
zeb_dft_cmix_twiddle_fn twiddle_for(int r) {
  switch (r) {
    ZEB_CMIX_TWIDDLE_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_twiddle)
    default:
      return nullptr;
  }
}
template <bool fwd>
zeb_dft_csplit_last_fn last_for(int r) {
  switch (r) {
    ZEB_CMIX_TWIDDLE_RADICES(ZEB_PICK_CASE, zeb_dft_csplit_last)
    default:
      return nullptr;
  }
}
// The pass of two levels, radix r1 below r0, or null.
#define ZEB_PICK_PAIR(a1, a0, fam) \
  if (r1 == a1 && r0 == a0) return fwd ? ZEB_SFX(fam##_r##a1##x##a0##_fwd) : ZEB_SFX(fam##_r##a1##x##a0##_bwd);
template <bool fwd>
zeb_dft_cmix_two_fn two_for(int r1, int r0) {
  ZEB_CMIX_TWO_LEVEL_PAIRS(ZEB_PICK_PAIR, zeb_dft_cmix_two)
  (void)r1, (void)r0;
  return nullptr;
}
template <bool fwd>
zeb_dft_csplit_first_fn split_quad_for(int m) {
  if constexpr (ZEB_HAS_PASSES_SPLIT_QUAD) {
    switch (m) {
      ZEB_CMIX_FIRST_RADICES(ZEB_PICK_CASE, zeb_dft_csplit_first_quad)
    }
  }
  return nullptr;
}
template <bool fwd>
zeb_dft_cmix_first_lanes_fn first_lanes_for(int m) {
  switch (m) {
    ZEB_CMIX_LANES_FIRST_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_first_lanes)
    default:
      return nullptr;
  }
}
template <bool fwd>
zeb_dft_cmix_twiddle_lanes_fn twiddle_lanes_for(int r) {
  switch (r) {
    ZEB_CMIX_LANES_TWIDDLE_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_twiddle_lanes)
    default:
      return nullptr;
  }
}
template <bool fwd>
zeb_dft_cmix_twiddle_lanes_out_fn twiddle_lanes_out_for(int r) {
  switch (r) {
    ZEB_CMIX_LANES_TWIDDLE_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_twiddle_lanes_out)
    default:
      return nullptr;
  }
}
// The top two levels from the lane areas, radix r1 below r0, or null.
template <bool fwd>
zeb_dft_cmix_two_fn two_lanes_for(int r1, int r0) {
  ZEB_CMIX_TWO_LANES_PAIRS(ZEB_PICK_PAIR, zeb_dft_cmix_two_lanes)
  return nullptr;
}
template <bool fwd>
zeb_dft_cmix_lanes_top_fn lanes_top_for(int r) {
  switch (r) {
    ZEB_CMIX_LANES_TOP_RADICES(ZEB_PICK_CASE, zeb_dft_cmix_lanes_top)
    default:
      return nullptr;
  }
}
#undef ZEB_PICK_CASE
#undef ZEB_PICK_PAIR

// Interleaved or split input of the first passes; p counts points.
struct cplx_input {
  const double* x;
  cplx_input at(long p) const { return cplx_input{x + 2 * p}; }
  void prefetch(long p) const { _mm_prefetch((const char*)(x + 2 * p), _MM_HINT_T0); }
};
struct split_input {
  const double *re, *im;
  split_input at(long p) const { return split_input{re + p, im + p}; }
  void prefetch(long p) const {
    _mm_prefetch((const char*)(re + p), _MM_HINT_T0);
    _mm_prefetch((const char*)(im + p), _MM_HINT_T0);
  }
};

template <bool fwd>
void first_all(cplx_input in, int32_t s, double* w, int32_t c, int32_t g, int32_t m,
               const int32_t* list, const void* gtab, void* scratch) {
  if (zeb_dft_cmix_first_fn f = first_for<fwd>(m)) return f(in.x, s, w, c, g, list);
  for (int32_t j = 0; j < g; ++j)
    (fwd ? ZEB_SFX(zeb_dft_cmix_first_gen_fwd) : ZEB_SFX(zeb_dft_cmix_first_gen_bwd))(
        in.x + 2L * list[j], s, w + 2L * j * c * m, m, c, gtab, scratch);
}
template <bool fwd>
void first_all(split_input in, int32_t s, double* w, int32_t c, int32_t g, int32_t m,
               const int32_t* list, const void* gtab, void* scratch) {
  if (zeb_dft_csplit_first_fn f = split_first_for<fwd>(m)) return f(in.re, in.im, s, w, c, g, list);
  for (int32_t j = 0; j < g; ++j)
    (fwd ? ZEB_SFX(zeb_dft_csplit_first_gen_fwd) : ZEB_SFX(zeb_dft_csplit_first_gen_bwd))(
        in.re + list[j], in.im + list[j], s, w + 2L * j * c * m, m, c, gtab, scratch);
}

template <bool fwd>
void twiddle_all(const rec& st, const double* src, double* dst, int32_t groups, void* scratch) {
  int32_t r = st.radix, m = st.remaining;
  const double* tw = (const double*)st.twiddles;
  if (zeb_dft_cmix_twiddle_fn f = twiddle_for<fwd>(r)) return f(src, dst, m, groups, tw);
  long span = 2L * r * m;
  for (int32_t j = 0; j < groups; ++j)
    (fwd ? ZEB_SFX(zeb_dft_cmix_twiddle_gen_fwd) : ZEB_SFX(zeb_dft_cmix_twiddle_gen_bwd))(
        src + j * span, dst + j * span, r, m, st.odd_table, tw, scratch);
}

// Levels u down to top of cache blocks whose first pass is done, each over
// its stage's groups.  (Two levels as one pass cost more than they save within
// a block in L1.)
template <bool fwd>
void levels(const zeb_dft_prim_spec* p, double* w, int top, void* scratch) {
  for (int i = p->last_stage; i >= top; --i) twiddle_all<fwd>(p->stages[i], w, w, p->stages[i].groups, scratch);
}

// Stages d..u of one cache block: the first pass over all groups of the
// deepest stage, then the twiddle passes in place down to level top >= d.
template <bool fwd, class In>
void sweep(const zeb_dft_prim_spec* p, In in, double* w, int top, void* scratch) {
  const rec* s = p->stages;
  int u = p->last_stage;
  first_all<fwd>(in, s[u].stride, w, s[u].radix, s[u].groups, s[u + 1].radix, p->digit_reversal,
                 s[u + 1].odd_table, scratch);
  levels<fwd>(p, w, top, scratch);
}

// The first pass of the deepest stage over one group.
template <bool fwd, class In>
void first_one(const zeb_dft_prim_spec* p, In in, double* w, int d, void* scratch) {
  const rec* s = p->stages;
  first_all<fwd>(in, s[d].stride, w, s[d].radix, 1, s[d + 1].radix, p->digit_reversal,
                 s[d + 1].odd_table, scratch);
}

// Whether the stage-d sub-transform is split into its sub-transforms
// (computed depth first) rather than run in one sweep.
inline bool split_level(const zeb_dft_prim_spec* p, int d) {
  const rec& st = p->stages[d];
  return (int64_t)st.radix * st.remaining > zeb_passes_block_points;
}

// Two sibling blocks that each run in one sweep, through level top: block
// A from in, block B delta points on, left at wa and wb, in lockstep
// (dft/passes/cmix_passes.h).  False, with nothing done, where a pass has
// no lanes member or the sweep has no twiddle level.
template <bool fwd>
bool lanes_sweep(const zeb_dft_prim_spec* p, const double* in, long delta, double* wa, double* wb, int top) {
  const rec* s = p->stages;
  const int u = p->last_stage;
  if (top > u || (long)s[top].groups * s[top].radix * s[top].remaining > zeb_passes_block_points) return false;
  const zeb_dft_cmix_first_lanes_fn first = first_lanes_for<fwd>(s[u + 1].radix);
  const zeb_dft_cmix_twiddle_lanes_out_fn last = twiddle_lanes_out_for<fwd>(s[top].radix);
  zeb_dft_cmix_twiddle_lanes_fn level[ZEB_PRIM_STAGES];
  if (!first || !last) return false;
  for (int i = u; i > top; --i)
    if (!(level[i] = twiddle_lanes_for<fwd>(s[i].radix))) return false;
  alignas(16) double area[4 * zeb_passes_block_points];
  double *re = area, *im = area + 2 * zeb_passes_block_points;
  first(in, (int32_t)delta, s[u].stride, re, im, s[u].radix, s[u].groups, p->digit_reversal);
  for (int i = u; i > top; --i) level[i](re, im, s[i].remaining, s[i].groups, (const double*)s[i].twiddles);
  last(re, im, wa, wb, s[top].remaining, s[top].groups, (const double*)s[top].twiddles);
  return true;
}

// Whether every pass of a plan of even top radix has a lanes member.
template <bool fwd>
bool lanes_throughout(const zeb_dft_prim_spec* p) {
  const rec* s = p->stages;
  const int u = p->last_stage;
  if (u < 1 || !lanes_top_for<fwd>(s[0].radix) || !first_lanes_for<fwd>(s[u + 1].radix)) return false;
  for (int i = 1; i <= u; ++i)
    if (!twiddle_lanes_for<fwd>(s[i].radix)) return false;
  return true;
}

// The stage-d sub-transforms whose first input points are in and in +
// delta, in lockstep, through level top >= d, left in the lane area at re
// and im: split as block() splits them, a block of one sweep by the first
// pass and its levels, each over the groups of the sweep's stages that
// fall in this block.
template <bool fwd>
void lanes_block(const zeb_dft_prim_spec* p, const double* in, long delta, double* re, double* im, int d, int top) {
  const rec* s = p->stages;
  const rec& st = s[d];
  const int u = p->last_stage;
  if (d < u && split_level(p, d)) {
    for (int32_t k = 0; k < st.radix; ++k)
      lanes_block<fwd>(p, in + 2L * k * st.stride, delta, re + 2L * k * st.remaining, im + 2L * k * st.remaining,
                       d + 1, top > d + 1 ? top : d + 1);
    if (top <= d) twiddle_lanes_for<fwd>(st.radix)(re, im, st.remaining, 1, (const double*)st.twiddles);
    return;
  }
  const int32_t g = st.groups;
  first_lanes_for<fwd>(s[u + 1].radix)(in, (int32_t)delta, s[u].stride, re, im, s[u].radix, s[u].groups / g,
                                       p->digit_reversal);
  for (int i = u; i >= top; --i)
    twiddle_lanes_for<fwd>(s[i].radix)(re, im, s[i].remaining, s[i].groups / g, (const double*)s[i].twiddles);
}

// The transform with its top level's sub-transforms in pairs 2j, 2j + 1,
// lockstep from the first pass on, their lane areas in w0 where the top level
// reads them (dft/passes/cmix_passes.h), and that level (with the one below
// it where the build has the pair) into y: each twiddle of the levels below
// the top is loaded once for two sub-transforms.  Taken above one sweep and up
// to kPairedPoints points (input and output within the second-level cache):
// in one sweep the pairs' extra calls and unpacking cost more than the
// twiddles save, and beyond, their depth-first order fetches far more than
// the first pass in input order.  False, with nothing done, where a pass has
// no lanes member.
constexpr long kPairedPoints = 1L << 15;
template <bool fwd>
bool paired_top(const zeb_dft_prim_spec* p, const double* x, double* w0, double* y) {
  if (!lanes_throughout<fwd>(p)) return false;
  const rec &s0 = p->stages[0], &s1 = p->stages[1];
  const long m = s0.remaining;
  const zeb_dft_cmix_two_fn two = two_lanes_for<fwd>(s1.radix, s0.radix);
  for (int32_t j = 0; 2 * j < s0.radix; ++j)
    lanes_block<fwd>(p, x + 4L * j * s0.stride, s0.stride, w0 + 4L * j * m, w0 + 2L * (2 * j + 1) * m, 1,
                     two ? 2 : 1);
  if (two)
    two(w0, y, s1.remaining, (const double*)s1.twiddles, (const double*)s0.twiddles);
  else
    lanes_top_for<fwd>(s0.radix)(w0, y, (int32_t)m, (const double*)s0.twiddles);
  return true;
}

template <bool fwd, class In>
void block(const zeb_dft_prim_spec* p, In in, double* w, int d, int top, void* scratch);

// The sub-transforms k0 .. r_d - 1 of the stage-d sub-transform (stage d + 1
// blocks, at in + k s_d and w + k m_d) through level top: two at a time in
// lockstep where the build has lanes passes and each runs in one sweep.
template <bool fwd, class In>
void children(const zeb_dft_prim_spec* p, In in, double* w, int d, int top, void* scratch, int32_t k0 = 0) {
  const rec& st = p->stages[d];
  const int e = d + 1;
  int32_t k = k0;
  if constexpr (ZEB_DEFINES_PASSES_LANES && std::is_same_v<In, cplx_input>)
    if (e == p->last_stage || !split_level(p, e))
      for (; k + 1 < st.radix; k += 2)
        if (!lanes_sweep<fwd>(p, in.at((long)k * st.stride).x, st.stride, w + 2L * k * st.remaining,
                              w + 2L * (k + 1) * st.remaining, top > e ? top : e))
          break;
  for (; k < st.radix; ++k) block<fwd>(p, in.at((long)k * st.stride), w + 2L * k * st.remaining, e, top, scratch);
}

// The stage-d sub-transform whose first input point is in, left at w,
// through level top >= d (levels top - 1 .. d not done): the caller runs
// those.  Stage d and the stage below it in one pass where the build has
// one for their radices (each of the stage's sub-transforms then stops
// short of its own level).
template <bool fwd, class In>
void block(const zeb_dft_prim_spec* p, In in, double* w, int d, int top, void* scratch) {
  const rec& st = p->stages[d];
  int u = p->last_stage;
  if (d == u) {
    first_one<fwd>(p, in, w, d, scratch);
    if (top <= d) twiddle_all<fwd>(st, w, w, 1, scratch);
  } else if (split_level(p, d)) {
    const zeb_dft_cmix_two_fn f = top <= d ? two_for<fwd>(p->stages[d + 1].radix, st.radix) : nullptr;
    const int sub_top = f ? d + 2 : top > d + 1 ? top : d + 1;
    children<fwd>(p, in, w, d, sub_top, scratch);
    if (f)
      f(w, w, p->stages[d + 1].remaining, (const double*)p->stages[d + 1].twiddles, (const double*)st.twiddles);
    else if (top <= d)
      twiddle_all<fwd>(st, w, w, 1, scratch);
  } else {
    sweep<fwd>(p, in, w, top > d ? top : d, scratch);
  }
}

// The first pass of the whole transform, one list entry per input offset e
// < s_u in increasing e: the R x r_u inputs of consecutive entries share
// their cache lines, which the depth-first order would fetch once per
// stage-0 sub-transform.  Entry e = q_0 s_0 + .. + q_(u-1) s_(u-1) lands
// where the depth-first order puts it, at q_0 m_0 + .. + q_(u-1) m_(u-1).
// Each entry runs the same butterflies on the same positions as there.
//
// The R x r_u inputs of an entry lie far apart, more streams than the
// hardware prefetcher follows, so every line would be a demand miss: each
// fourth entry asks for the lines kAheadPoints on.
constexpr long kAheadPoints = 8;
template <bool fwd, class In>
void first_in_input_order(const zeb_dft_prim_spec* p, In in, double* w, void* scratch) {
  static const int32_t zero = 0;
  const rec* s = p->stages;
  const int u = p->last_stage;
  const long c = s[u].radix, cs = c * s[u].stride, r = s[u + 1].radix;
  int32_t digit[ZEB_PRIM_STAGES] = {0};
  long at = 0;
  for (long e = 0; e < s[u].stride; ++e) {
    if (e % 4 == 0 && e + kAheadPoints < s[u].stride)
      for (long j = 0; j < r; ++j)
        for (long k = 0; k < c; ++k) in.prefetch(e + kAheadPoints + k * s[u].stride + j * cs);
    first_all<fwd>(in.at(e), s[u].stride, w + 2 * at, s[u].radix, 1, s[u + 1].radix, &zero,
                   s[u + 1].odd_table, scratch);
    for (int i = 0; i < u; ++i) {
      at += s[i].remaining;
      if (++digit[i] < s[i].radix) break;
      at -= (long)s[i].radix * s[i].remaining;
      digit[i] = 0;
    }
  }
}

// The twiddle passes of the stage-d sub-transform at w, its first pass
// done, down to level top >= d, paired as block() pairs them.
template <bool fwd>
void twiddles_of(const zeb_dft_prim_spec* p, double* w, int d, int top, void* scratch) {
  const rec& st = p->stages[d];
  int u = p->last_stage;
  if (split_level(p, d)) {
    const zeb_dft_cmix_two_fn f = top <= d && d < u ? two_for<fwd>(p->stages[d + 1].radix, st.radix) : nullptr;
    const int sub_top = f ? d + 2 : top > d + 1 ? top : d + 1;
    if (d < u)
      for (int32_t k = 0; k < st.radix; ++k) twiddles_of<fwd>(p, w + 2L * k * st.remaining, d + 1, sub_top, scratch);
    if (f)
      f(w, w, p->stages[d + 1].remaining, (const double*)p->stages[d + 1].twiddles, (const double*)st.twiddles);
    else if (top <= d)
      twiddle_all<fwd>(st, w, w, 1, scratch);
  } else {
    levels<fwd>(p, w, top > d ? top : d, scratch);
  }
}

// From this many points on (inputs over half of L2, which the work array
// shares) the first pass runs in input order; below, the entries' calls
// cost more than the fetches they save.
constexpr long kInputOrderPoints = 1L << 14;

// The stage-0 sub-blocks from the first, four at a time, where they run
// in one sweep each: split data gives the same position of four blocks side
// by side (stage 0 takes every point in turn), so one first-pass call
// computes the four blocks' first passes from whole vectors of each array
// before their twiddle passes.  Returns the blocks done (the others go
// through block()).
template <bool fwd>
int32_t quad_blocks(const zeb_dft_prim_spec*, cplx_input, double*, void*) {
  return 0;
}
template <bool fwd>
int32_t quad_blocks(const zeb_dft_prim_spec* p, split_input in, double* w0, void* scratch) {
  const rec* s = p->stages;
  const int u = p->last_stage;
  const zeb_dft_csplit_first_fn quad = split_quad_for<fwd>(s[u + 1].radix);
  if (!quad || s[0].stride != 1 || (long)s[1].radix * s[1].remaining > zeb_passes_block_points) return 0;
  const long span = 2L * s[0].remaining;
  int32_t b = 0;
  for (; b + 4 <= s[0].radix; b += 4) {
    double* const w = w0 + b * span;
    quad(in.re + b, in.im + b, s[u].stride, w, s[u].radix, s[u].groups, p->digit_reversal);
    for (int c = 0; c < 4; ++c) levels<fwd>(p, w + c * span, 1, scratch);
  }
  return b;
}

// Everything up to level top (1, or 2 where stages 1 and 0 then run as one
// pass), left in w0.
template <bool fwd, class In>
void below_stage0(const zeb_dft_prim_spec* p, In in, double* w0, int top, void* scratch) {
  const rec& s0 = p->stages[0];
  if (p->last_stage == 0) {
    first_one<fwd>(p, in, w0, 0, scratch);
  } else if ((long)s0.radix * s0.remaining > kInputOrderPoints) {
    first_in_input_order<fwd>(p, in, w0, scratch);
    for (int32_t k = 0; k < s0.radix; ++k) twiddles_of<fwd>(p, w0 + 2L * k * s0.remaining, 1, top, scratch);
  } else {
    children<fwd>(p, in, w0, 0, top, scratch, top == 1 ? quad_blocks<fwd>(p, in, w0, scratch) : 0);
  }
}

inline void* scratch_after(void* work, long n) {
  return (char*)work + ((16 * n + 31) & ~31L);
}

// Small plans with a routine of their own (ZEB_CMIX_SMALL_PLANS): the plan
// of the recipe's radices, each stage's fields those of one sweep, and the
// recipe's first-pass list.  The length is the stages' (a real plan's
// complex transform has half the plan's length).
// A plan past one sweep (ZEB_CMIX_QUAD_PLANS) has the recipe's radices,
// strides and lengths; its group counts are those of its blocks.
template <bool one_sweep, int32_t... R>
bool plan_of(const zeb_dft_prim_spec* p) {
  constexpr int32_t first_to_last[] = {R...};
  constexpr int levels = sizeof...(R);
  constexpr int64_t n = (1 * ... * R);
  if (!p->is_mixed || p->last_stage != levels - 2 || (int64_t)p->stages[0].radix * p->stages[0].remaining != n)
    return false;
  int64_t stride = 1;
  for (int i = 0; i < levels; ++i) {
    const rec& st = p->stages[i];
    if (st.radix != first_to_last[levels - 1 - i] || st.odd_table) return false;
    if (i < levels - 1 && (st.stride != stride || (int64_t)st.remaining * st.radix * stride != n ||
                           (one_sweep && i >= 1 && st.groups != stride)))
      return false;
    stride *= st.radix;
  }
  static_assert(!one_sweep || n <= zeb_passes_block_points, "a small plan runs in one sweep");
  return true;
}

// The stages' twiddle tables, one record apart.
#define ZEB_SMALL_KERNEL_DIR(name, dir)                                                                      \
  void small_##name##_##dir(const double* in, double* out, int64_t, const void* plan, const int32_t*,      \
                            void* work) {                                                                  \
    ZEB_SFX(zeb_dft_cmix_small_##name##_##dir)(in, out, &static_cast<const zeb_dft_prim_spec*>(plan)->stages[0].twiddles, \
                                               sizeof(rec), work);                                         \
  }
#define ZEB_SMALL_KERNEL(unused, name, ...) ZEB_SMALL_KERNEL_DIR(name, fwd) ZEB_SMALL_KERNEL_DIR(name, bwd)
ZEB_CMIX_SMALL_PLANS(ZEB_SMALL_KERNEL, _)
#undef ZEB_SMALL_KERNEL
#undef ZEB_SMALL_KERNEL_DIR
#define ZEB_QUAD_KERNEL_DIR(name, dir, fwd)                                                                  \
  void quad_##name##_##dir(const double* in, double* out, int64_t, const void* plan, const int32_t*,       \
                           void* work) {                                                                   \
    cmix_quad_plan_##name(fwd)(in, out, &static_cast<const zeb_dft_prim_spec*>(plan)->stages[0].twiddles,   \
                               sizeof(rec), work);                                                         \
  }
#define ZEB_QUAD_KERNEL(unused, name, ...) ZEB_QUAD_KERNEL_DIR(name, fwd, true) ZEB_QUAD_KERNEL_DIR(name, bwd, false)
ZEB_CMIX_QUAD_PLANS(ZEB_QUAD_KERNEL, _)
#undef ZEB_QUAD_KERNEL
#undef ZEB_QUAD_KERNEL_DIR

// The routine of a small plan or a quad plan that has one, or null.
zeb_dft_prim_kernel_fn small_kernel(const zeb_dft_prim_spec* p, bool forward) {
#define ZEB_SMALL_CASE(unused, name, ...)                                                                \
  if (plan_of<true, __VA_ARGS__>(p) && ZEB_SFX(zeb_dft_cmix_small_##name##_list_is)(p->digit_reversal)) \
    return forward ? small_##name##_fwd : small_##name##_bwd;
  ZEB_CMIX_SMALL_PLANS(ZEB_SMALL_CASE, _)
#undef ZEB_SMALL_CASE
#define ZEB_QUAD_CASE(unused, name, ...)                                    \
  if (cmix_quad_plan_##name(forward) && plan_of<false, __VA_ARGS__>(p)) \
    return forward ? quad_##name##_fwd : quad_##name##_bwd;
  ZEB_CMIX_QUAD_PLANS(ZEB_QUAD_CASE, _)
#undef ZEB_QUAD_CASE
  return nullptr;
}

// The builds of four-double registers run some small plans on two
// transforms at once (ZEB_CMIX_SMALL_PAIR_PLANS), with the bits of their
// routines above.
#define ZEB_PAIR_KERNEL_DIR(name, dir)                                                                       \
  void pair_##name##_##dir(const double* a, const double* b, double* ya, double* yb, const zeb_dft_prim_spec* p) { \
    ZEB_MEMBER_OR_NULL(zeb_dft_cmix_small_pair_##name##_##dir, PASSES_SMALL_PAIRS)(a, b, ya, yb, &p->stages[0].twiddles, \
                                                                                  sizeof(rec));                 \
  }
#define ZEB_PAIR_KERNEL(unused, name, ...) ZEB_PAIR_KERNEL_DIR(name, fwd) ZEB_PAIR_KERNEL_DIR(name, bwd)
#define ZEB_PAIR_CASE(unused, name, ...)                                                                 \
  if (plan_of<true, __VA_ARGS__>(p) && ZEB_SFX(zeb_dft_cmix_small_##name##_list_is)(p->digit_reversal)) \
    return forward ? pair_##name##_fwd : pair_##name##_bwd;
ZEB_CMIX_SMALL_PAIR_PLANS(ZEB_PAIR_KERNEL, _)
zeb_dft_prim_pair_fn pair_kernel(const zeb_dft_prim_spec* p, bool forward) {
  if constexpr (ZEB_HAS_PASSES_SMALL_PAIRS) {
    ZEB_CMIX_SMALL_PAIR_PLANS(ZEB_PAIR_CASE, _)
  }
  return nullptr;
}
#undef ZEB_PAIR_CASE
#undef ZEB_PAIR_KERNEL
#undef ZEB_PAIR_KERNEL_DIR

// ---- quad blocks ----
// Where every sub-transform's length is divisible by four and every level
// has a pass of its own, the AVX build runs the interleaved transform on
// quad blocks (dft/passes/mixed_last.h): the first pass in input order for
// the whole transform in one call, then the twiddle levels.  Blocks of at
// most kQuadSweepPoints points (1 MiB, within the second-level cache) run
// each level over all their groups in turn; larger ones split into their
// sub-transforms depth first.  (Smaller blocks split the levels into more
// and shorter calls.)  Blocks whose rows lie a multiple of 4 KiB apart
// (lengths with a large power of two) split from kQuadAlignedPoints on:
// their rows share cache sets, so a level swept over the whole block loses
// its lines before the next level reads them.  The plan's own blocks of 500
// points and their group counts are those of the pair-block order, which
// the quad order leaves aside: every value still gets the same butterflies
// and products.
constexpr long kQuadSweepPoints = 1L << 16, kQuadAlignedPoints = 1L << 13;

struct quad_passes {
  zeb_dft_cmix_first_quads_fn first;
  zeb_dft_cmix_twiddle_fn level[ZEB_PRIM_STAGES];  // stage 0: plain output
};

template <bool fwd>
bool quad_plan(const zeb_dft_prim_spec* p, quad_passes& q) {
  const rec* s = p->stages;
  const int u = p->last_stage;
  if (u < 1 || !(q.first = cmix_first_quads(s[u + 1].radix, fwd))) return false;
  for (int i = 0; i <= u; ++i)
    if (s[i].remaining % 4 || s[i].odd_table || !(q.level[i] = cmix_twiddle_quads(s[i].radix, fwd, i == 0)))
      return false;
  return true;
}

// The levels of the stage-d sub-transform at w, its first pass done, down
// to level max(d, 1).
void quad_levels(const zeb_dft_prim_spec* p, const quad_passes& q, double* w, int d) {
  const rec* s = p->stages;
  const long size = (long)s[d].radix * s[d].remaining;
  if (d < p->last_stage && size > (16 * s[d].remaining % 4096 ? kQuadSweepPoints : kQuadAlignedPoints)) {
    for (int32_t k = 0; k < s[d].radix; ++k) quad_levels(p, q, w + 2L * k * s[d].remaining, d + 1);
    if (d > 0) q.level[d](w, w, s[d].remaining, 1, (const double*)s[d].twiddles);
    return;
  }
  for (int i = p->last_stage; i >= (d > 0 ? d : 1); --i)
    q.level[i](w, w, s[i].remaining, (int32_t)(size / ((long)s[i].radix * s[i].remaining)),
               (const double*)s[i].twiddles);
}

// From x through the work array w0 to y; w0 may be y.
void mixed_quads(const zeb_dft_prim_spec* p, const quad_passes& q, const double* x, double* w0, double* y) {
  const rec* s = p->stages;
  const int u = p->last_stage;
  int32_t radix[ZEB_PRIM_STAGES], span[ZEB_PRIM_STAGES];
  for (int i = 0; i < u; ++i) radix[i] = s[i].radix, span[i] = s[i].remaining;
  const long n = (long)s[0].radix * s[0].remaining;
  q.first(x, s[u].stride, w0, s[u].radix, u, radix, span, n > kInputOrderPoints);
  quad_levels(p, q, w0, 0);
  q.level[0](w0, y, s[0].remaining, 1, (const double*)s[0].twiddles);
}

template <bool fwd>
void mixed_cplx(const zeb_dft_prim_spec* p, const void* in, void* out, void* work) {
  const rec& s0 = p->stages[0];
  long n = (long)s0.radix * s0.remaining;
  const double* x = (const double*)in;
  double* y = (double*)out;
  double* w0 = in == out ? (double*)work : y;
  void* scratch = in == out ? scratch_after(work, n) : work;
  // Callers that hold no kernel of their own (the half lengths of real
  // transforms) reach a small or quad plan's routine here.
  if (p->last_stage > 0)
    if (const zeb_dft_prim_kernel_fn f = p->whole_routine[fwd]) return f(x, y, n, p, nullptr, work);
  if constexpr (ZEB_DEFINES_PASSES_LANES)
    if (n > zeb_passes_block_points && n <= kPairedPoints && paired_top<fwd>(p, x, w0, y)) return;
  quad_passes q;
  if (n > zeb_passes_block_points && quad_plan<fwd>(p, q)) return mixed_quads(p, q, x, w0, y);
  if (n <= zeb_passes_block_points && p->last_stage > 0) {
    sweep<fwd>(p, cplx_input{x}, w0, 1, scratch);
  } else if (const zeb_dft_cmix_two_fn f = p->last_stage > 0 ? two_for<fwd>(p->stages[1].radix, s0.radix) : nullptr) {
    // The top two levels in one pass into the output.
    below_stage0<fwd>(p, cplx_input{x}, w0, 2, scratch);
    return f(w0, y, p->stages[1].remaining, (const double*)p->stages[1].twiddles, (const double*)s0.twiddles);
  } else {
    below_stage0<fwd>(p, cplx_input{x}, w0, 1, scratch);
  }
  if constexpr (ZEB_HAS_PASSES_LANE_SWAP) {
    if (n % 2 == 0) {
      // Pair blocks turn back into plain values in the stores of the last
      // pass where it can, saving a sweep over the output.
      if (s0.remaining % 2 == 0)
        if (zeb_dft_cmix_twiddle_fn f = cmix_twiddle_plain_out(s0.radix, fwd))
          return f(w0, y, s0.remaining, 1, (const double*)s0.twiddles);
      twiddle_all<fwd>(s0, w0, y, 1, scratch);
      return ZEB_MEMBER_OR_NULL(zeb_dft_cmix_lane_swap, PASSES_LANE_SWAP)(y, (int32_t)n);
    }
  }
  twiddle_all<fwd>(s0, w0, y, 1, scratch);
}

template <bool fwd>
void mixed_split(const zeb_dft_prim_spec* p, const double* in_re, const double* in_im,
                 double* out_re, double* out_im, void* work) {
  const rec& s0 = p->stages[0];
  long n = (long)s0.radix * s0.remaining;
  double* w0 = (double*)work;
  void* scratch = scratch_after(work, n);
  split_input in{in_re, in_im};
  if (n <= zeb_passes_block_points && p->last_stage > 0)
    sweep<fwd>(p, in, w0, 1, scratch);
  else
    below_stage0<fwd>(p, in, w0, 1, scratch);
  const double* tw = (const double*)s0.twiddles;
  if (zeb_dft_csplit_last_fn f = last_for<fwd>(s0.radix))
    f(w0, out_re, out_im, s0.remaining, tw);
  else
    (fwd ? ZEB_SFX(zeb_dft_csplit_last_gen_fwd) : ZEB_SFX(zeb_dft_csplit_last_gen_bwd))(
        w0, out_re, out_im, s0.radix, s0.remaining, s0.odd_table, tw, scratch);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" zeb_dft_prim_kernel_fn ZEB_SFX(zeb_dft_prim_mixed_small_kernel)(const zeb_dft_prim_spec* p, int32_t forward) {
  return small_kernel(p, forward != 0);
}

extern "C" zeb_dft_prim_pair_fn ZEB_SFX(zeb_dft_prim_mixed_small_pair)(const zeb_dft_prim_spec* p, int32_t forward) {
  return p && p->is_mixed ? pair_kernel(p, forward != 0) : nullptr;
}

extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_fwd)(const zeb_dft_prim_spec* p, const void* in,
                                                     void* out, void* work) {
  mixed_cplx<true>(p, in, out, work);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_bwd)(const zeb_dft_prim_spec* p, const void* in,
                                                     void* out, void* work) {
  mixed_cplx<false>(p, in, out, work);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_split_fwd)(const zeb_dft_prim_spec* p, const double* ir,
                                                      const double* ii, double* or_, double* oi,
                                                      void* work) {
  mixed_split<true>(p, ir, ii, or_, oi, work);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_split_bwd)(const zeb_dft_prim_spec* p, const double* ir,
                                                      const double* ii, double* or_, double* oi,
                                                      void* work) {
  mixed_split<false>(p, ir, ii, or_, oi, work);
}

// The same as kernel calls, the plan record in place of the tables.
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_kernel_fwd)(const double* in, double* out, int64_t, const void* p,
                                                            const int32_t*, void* work) {
  mixed_cplx<true>(static_cast<const zeb_dft_prim_spec*>(p), in, out, work);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_kernel_bwd)(const double* in, double* out, int64_t, const void* p,
                                                            const int32_t*, void* work) {
  mixed_cplx<false>(static_cast<const zeb_dft_prim_spec*>(p), in, out, work);
}

// The block routines: the stage-d sub-transform whose first input point is
// p, left in the working layout at w.
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_block_fwd)(const zeb_dft_prim_spec* p, const void* in, void* w,
                                                           int32_t d, void* scratch) {
  block<true>(p, cplx_input{(const double*)in}, (double*)w, d, d, scratch);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_cplx_block_bwd)(const zeb_dft_prim_spec* p, const void* in, void* w,
                                                           int32_t d, void* scratch) {
  block<false>(p, cplx_input{(const double*)in}, (double*)w, d, d, scratch);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_split_block_fwd)(const zeb_dft_prim_spec* p, const double* re,
                                                            const double* im, void* w, int32_t d, void* scratch) {
  block<true>(p, split_input{re, im}, (double*)w, d, d, scratch);
}
extern "C" void ZEB_SFX(zeb_dft_prim_mixed_split_block_bwd)(const zeb_dft_prim_spec* p, const double* re,
                                                            const double* im, void* w, int32_t d, void* scratch) {
  block<false>(p, split_input{re, im}, (double*)w, d, d, scratch);
}
