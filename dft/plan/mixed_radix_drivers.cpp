// Map MR, builds sse2 sse3 ssse3 sse42 avx.
// The scalar mixed-radix drivers of the general plan object: one first pass
// on the radix R of record u + 1 and one twiddled pass per record u..0,
// decimation in time, so that the forward spectrum comes out digit-reversed
// and needs no permutation; the backward driver runs the mirrored passes in
// the opposite order.  When the twiddled passes would stream over more than
// 500 points at least three times, they are blocked depth first: each block
// of at most 500 points takes all its remaining passes while it is in cache.
// Blocking only reorders independent groups; the bits are those of the
// unblocked loop.
#include <stddef.h>
#include <stdint.h>

#include "dft/plan/mixed_radix.h"
#include "dft/plan/plan_params.h"

ZEB_BUILD_NS_BEGIN
static_assert((kMr.generic_above >= 13) == ZEB_HAS_MR_R7_R13,
              "radices 7 to 13 have their own kernels exactly where the plan gives them short rows");
namespace {

// The kernels of one direction by radix; radices without an entry go to the
// generic kernels, which are exactly those the plan gave generic tables.
struct direction_kernels {
  zeb_dft_mr_first first[14];
  zeb_dft_mr_twiddle twiddle[14];
  zeb_dft_mr_generic_first generic_first;
  zeb_dft_mr_generic_twiddle generic_twiddle;
};

#define ZEB_MR_DIRECTION_KERNELS(dir, DIR)                                                             \
  [] {                                                                                                 \
    direction_kernels k{};                                                                             \
    k.first[3] = ZEB_SFX(zeb_dft_mixed_radix_first_r3_##dir);                                          \
    k.first[5] = ZEB_SFX(zeb_dft_mixed_radix_first_r5_##dir);                                          \
    k.twiddle[2] = ZEB_MEMBER(zeb_dft_mixed_radix_twiddle_r2_##dir, ZEB_MR_R2_BUILDS);                 \
    k.twiddle[3] = ZEB_SFX(zeb_dft_mixed_radix_twiddle_r3_##dir);                                      \
    k.twiddle[4] = ZEB_MEMBER(zeb_dft_mixed_radix_twiddle_r4_##dir, ZEB_MR_R4_##DIR##_BUILDS);         \
    k.twiddle[5] = ZEB_SFX(zeb_dft_mixed_radix_twiddle_r5_##dir);                                      \
    if constexpr (kMr.generic_above >= 13) {                                                           \
      k.first[7] = ZEB_SFX(zeb_dft_mixed_radix_first_r7_##dir);                                        \
      k.first[11] = ZEB_SFX(zeb_dft_mixed_radix_first_r11_##dir);                                      \
      k.first[13] = ZEB_SFX(zeb_dft_mixed_radix_first_r13_##dir);                                      \
      k.twiddle[7] = ZEB_SFX(zeb_dft_mixed_radix_twiddle_r7_##dir);                                    \
      k.twiddle[11] = ZEB_SFX(zeb_dft_mixed_radix_twiddle_r11_##dir);                                  \
      k.twiddle[13] = ZEB_SFX(zeb_dft_mixed_radix_twiddle_r13_##dir);                                  \
    }                                                                                                  \
    k.generic_first = ZEB_MEMBER(zeb_dft_mixed_radix_first_gen_##dir, ZEB_MR_GEN_FIRST_##DIR##_BUILDS);     \
    k.generic_twiddle = ZEB_MEMBER(zeb_dft_mixed_radix_twiddle_gen_##dir, ZEB_MR_GEN_TWIDDLE_##DIR##_BUILDS); \
    return k;                                                                                          \
  }()

constexpr direction_kernels kForward = ZEB_MR_DIRECTION_KERNELS(fwd, FWD);
constexpr direction_kernels kBackward = ZEB_MR_DIRECTION_KERNELS(bwd, BWD);
#undef ZEB_MR_DIRECTION_KERNELS

// One call's view of the plan: its records, the kernels of the direction
// and the work area of the generic kernels.
struct passes {
  const zeb_dft_prim_spec* plan;
  const direction_kernels& k;
  double* work;

  const zeb_dft_factor_record& record(int i) const { return plan->stages[i]; }

  // The first pass over the whole array: radix R = m_u, N / R butterflies.
  void first(const double* src, double* dst) const {
    const int u = plan->last_stage;
    const int32_t r = record(u).remaining;
    if (zeb_dft_mr_first f = r < 14 ? k.first[r] : nullptr)
      f(src, dst, plan->length / r);
    else
      k.generic_first(src, dst, r, plan->length / r, static_cast<const double*>(record(u + 1).odd_table), work);
  }

  // The pass of record i over groups g0..g0+n-1 at stride l.
  void twiddled(int i, const double* src, double* dst, int32_t l, int32_t g0, int32_t n) const {
    const zeb_dft_factor_record& rec = record(i);
    const double* tw = static_cast<const double*>(rec.twiddles);
    if (zeb_dft_mr_twiddle f = rec.radix < 14 ? k.twiddle[rec.radix] : nullptr) {
      f(src, dst, l, g0, n, tw);
      return;
    }
    for (int32_t g = g0; g < g0 + n; ++g)
      k.generic_twiddle(src, dst, rec.radix, l, g, static_cast<const double*>(rec.odd_table), tw, work);
  }
};

bool unblocked(const zeb_dft_prim_spec* plan) {
  return plan->length <= zeb_mr_block_points || plan->last_stage < 2;
}

// Records top..0 of block b (a points) in place, each over the groups of the
// block: b c_i onwards, c_i of them (the plan's block counts).
void forward_block(const passes& p, double* y, int32_t a, int32_t b, int top) {
  for (int i = top; i >= 0; --i) {
    const zeb_dft_factor_record& rec = p.record(i);
    a /= rec.radix;
    p.twiddled(i, y, y, a, b * rec.groups, rec.groups);
  }
}

// A block above the bound runs its top record alone, then recurses into
// its r_top sub-blocks.
void forward_blocked(const passes& p, double* y, int32_t a, int32_t b, int top) {
  if (a <= zeb_mr_block_points || top < 2) {
    forward_block(p, y, a, b, top);
    return;
  }
  const zeb_dft_factor_record& rec = p.record(top);
  const int32_t s = a / rec.radix;
  p.twiddled(top, y, y, s, b * rec.groups, rec.groups);
  for (int32_t q = 0; q < rec.radix; ++q) forward_blocked(p, y, s, b * rec.radix + q, top - 1);
}

// Records 0..top of block b in the backward order; the pass of record 0
// reads src, the later ones run in place on y.
void backward_block(const passes& p, const double* src, double* y, int32_t b, int top) {
  int32_t s = 1;
  for (int i = 0; i <= top; ++i) {
    const zeb_dft_factor_record& rec = p.record(i);
    p.twiddled(i, i == 0 ? src : y, y, s, b * rec.groups, rec.groups);
    s *= rec.radix;
  }
}

void backward_blocked(const passes& p, const double* src, double* y, int32_t a, int32_t b, int top) {
  if (a <= zeb_mr_block_points || top < 2) {
    backward_block(p, src, y, b, top);
    return;
  }
  const zeb_dft_factor_record& rec = p.record(top);
  const int32_t s = a / rec.radix;
  for (int32_t q = 0; q < rec.radix; ++q) backward_blocked(p, src, y, s, b * rec.radix + q, top - 1);
  p.twiddled(top, y, y, s, b * rec.groups, rec.groups);
}

void forward(const zeb_dft_prim_spec* plan, const double* x, double* y, double* work) {
  const passes p{plan, kForward, work};
  const int u = plan->last_stage;
  const int32_t r = p.record(u).remaining, d = plan->length / r;
  p.first(x, y);
  if (unblocked(plan)) {
    int32_t s = d;
    for (int i = u; i >= 0; --i) {
      s /= p.record(i).radix;
      p.twiddled(i, y, y, s, 0, p.record(i).remaining);
    }
    return;
  }
  for (int32_t b = 0; b < r; ++b) forward_blocked(p, y, d, b, u);
}

void backward(const zeb_dft_prim_spec* plan, const double* x, double* y, double* work) {
  const passes p{plan, kBackward, work};
  const int u = plan->last_stage;
  const int32_t r = p.record(u).remaining, d = plan->length / r;
  if (unblocked(plan)) {
    int32_t s = 1;
    for (int i = 0; i <= u; ++i) {
      p.twiddled(i, i == 0 ? x : y, y, s, 0, p.record(i).remaining);
      s *= p.record(i).radix;
    }
  } else {
    for (int32_t b = 0; b < r; ++b) backward_blocked(p, x, y, d, b, u);
  }
  p.first(y, y);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_mixed_radix_fwd)(const zeb_dft_prim_spec* plan, const void* in, void* out,
                                                 void* work) {
  forward(plan, static_cast<const double*>(in), static_cast<double*>(out), static_cast<double*>(work));
}

extern "C" void ZEB_SFX(zeb_dft_mixed_radix_bwd)(const zeb_dft_prim_spec* plan, const void* in, void* out,
                                                 void* work) {
  backward(plan, static_cast<const double*>(in), static_cast<double*>(out), static_cast<double*>(work));
}

extern "C" void ZEB_SFX(zeb_dft_mixed_radix_blocked_fwd)(const zeb_dft_prim_spec* plan, void* array, void*,
                                                         int32_t a, int32_t block, int32_t top, void* work) {
  forward_blocked(passes{plan, kForward, static_cast<double*>(work)}, static_cast<double*>(array), a, block, top);
}

extern "C" void ZEB_SFX(zeb_dft_mixed_radix_blocked_bwd)(const zeb_dft_prim_spec* plan, const void* src, void* out,
                                                         int32_t a, int32_t block, int32_t top, void* work) {
  backward_blocked(passes{plan, kBackward, static_cast<double*>(work)}, static_cast<const double*>(src),
                   static_cast<double*>(out), a, block, top);
}
