// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// The passes over quad blocks the mixed-radix driver picks by radix (the
// first pass in input order and the twiddle levels; mixed_last.h) and the
// plans over quad blocks past one sweep, one routine per recipe
// (ZEB_CMIX_QUAD_PLANS, small_plan_loops.h).  The loops are those of
// mixed_loops.h.
// Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"
#include "dft/support/lazy_table.h"

ZEB_BUILD_NS_BEGIN
namespace {

#include "dft/passes/small_plan_loops.h"

}  // namespace

// The quad blocks are the AVX build's: the others have no member.
zeb_dft_cmix_twiddle_fn cmix_twiddle_quads(int r, bool fwd, bool plain_out) {
  if constexpr (kWide) {
    switch (r) {
#define ZEB_QUAD_CASE(R, unused)                                                                      \
  case R:                                                                                             \
    return fwd ? (plain_out ? twiddle_quads_pass<R, true, true> : twiddle_quads_pass<R, true, false>) \
               : (plain_out ? twiddle_quads_pass<R, false, true> : twiddle_quads_pass<R, false, false>);
      ZEB_CMIX_TWIDDLE_RADICES(ZEB_QUAD_CASE, _)
#undef ZEB_QUAD_CASE
    }
  }
  return nullptr;
}

#define ZEB_QUAD_PLAN(unused, name, ...)                                                            \
  zeb_dft_cmix_plan_fn cmix_quad_plan_##name(bool fwd) {                                            \
    if constexpr (kWide) return fwd ? quad_plan<true, __VA_ARGS__> : quad_plan<false, __VA_ARGS__>; \
    return nullptr;                                                                                 \
  }
ZEB_CMIX_QUAD_PLANS(ZEB_QUAD_PLAN, _)
#undef ZEB_QUAD_PLAN

zeb_dft_cmix_first_quads_fn cmix_first_quads(int r, bool fwd) {
  if constexpr (kWide) {
    switch (r) {
      case 4: return fwd ? first_quads<4, true> : first_quads<4, false>;
      case 8: return fwd ? first_quads<8, true> : first_quads<8, false>;
      case 16: return fwd ? first_quads<16, true> : first_quads<16, false>;
    }
  }
  return nullptr;
}

ZEB_BUILD_NS_END
