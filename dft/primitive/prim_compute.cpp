// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The compute entries of the complex primitive: argument checks, the codelet
// of lengths up to 16, the work buffer, one of power of two, mixed radix,
// Bluestein and direct evaluation, then the plan's scale.
#include <stdint.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "dft/primitive/codelets.h"
#include "dft/primitive/prim_build.h"


using namespace ZEB_BUILD_NS::prim;

// Scales in place; count is in doubles, not complex values, so an interleaved vector of n points
// needs 2 * n. A factor of 1 returns before touching data. A factor of 0 goes to the zero fill
// instead of the multiply, because 0 times an infinity or NaN gives NaN, not 0.
extern "C" int ZEB_SFX(zeb_dft_prim_scale_vector)(double factor, double* data, int32_t count) {
  if (!data) return -8;
  if (count < 1) return -6;
  if (factor == 1.0) return 0;
  if (factor == 0.0) return ZEB_SFX(zeb_dft_util_zero_d)(data, count);
  // This function is no template, so the branch not taken must still compile; that is why the
  // member macro has a null form for builds without the routine.
  if constexpr (ZEB_HAS_UTIL_SCALE_D)
    ZEB_MEMBER_OR_NULL(zeb_dft_util_scale_d, UTIL_SCALE_D)(factor, data, count);
  else
    for (int32_t i = 0; i < count; ++i) data[i] *= factor;
  return 0;
}

ZEB_BUILD_NS_BEGIN
namespace {

// The caller's buffer from its first 32-byte boundary, or one of our own.
struct work_buffer {
  // Set only when setup allocated the buffer, so release never frees memory that belongs to the
  // caller.
  void* own = nullptr;
  // What the computes receive; it stays null when the plan asks for no work area, even if the
  // caller passed one.
  void* use = nullptr;
  // Returns 0, or -9 when the allocation fails. After a failure nothing is owned, so the callers
  // may return at once without release.
  int setup(const zeb_dft_prim_spec* p, void* caller) {
    if (p->work_bytes < 1) return 0;
    if (caller) {
      // Rounding up skips at most 31 bytes: an address ending in 0x08 moves on to 0x20. The plan's
      // work must fit in what remains.
      use = align32(caller);
      return 0;
    }
    own = use = alloc(p->work_bytes);
    return own ? 0 : -9;
  }
  // There is no destructor, so each exit after a successful setup has to pass through here. The
  // status is handed back unchanged, which lets a compute call stand as the argument: it has
  // finished before the body frees its buffer.
  int release(int status) {
    if (own) dealloc(own);
    return status;
  }
};

// Both directions of the interleaved compute. The order of the tests matters: short lengths leave
// before a work buffer is set up, and Bluestein and direct evaluation get only the lengths that
// are neither power of two nor mixed radix.
template <bool fwd>
int cplx(const void* in, void* out, const zeb_dft_prim_spec* p, void* work) {
  if (!p) return -8;
  // Tested before the data pointers, so a plan of the other kind gives -17 even when in or out is
  // null.
  if (p->kind != ZEB_KIND_CPLX) return -17;
  if (!in || !out) return -8;
  int32_t n = p->length;
  // Each direction has its own flag, but both use the one factor p->scale.
  bool scaled = fwd ? p->fwd_scaled : p->bwd_scaled;
  if (n <= 16) {
    // The scaled codelet takes the factor itself, so this path needs no scaling pass. The caller's
    // work pointer goes on as given, neither aligned nor replaced when null.
    const zeb_dft_prim_codelet_call c = small_codelet(p, n, fwd, scaled, p->scale);
    zeb_dft_prim_codelet_run(&c, in, out, work);
    return 0;
  }
  work_buffer wb;
  if (int st = wb.setup(p, work)) return st;
  int st = 0;
  if (p->is_pow2) {
    // Returns past the scaling step below, and neither the flag nor the factor is passed on, so
    // scaling on this path can come only from pow2_sub.
    return wb.release(fwd ? ZEB_SFX(zeb_dft_prim_pow2_cplx_fwd)(in, out, p->pow2_sub, wb.use)
                          : ZEB_SFX(zeb_dft_prim_pow2_cplx_bwd)(in, out, p->pow2_sub, wb.use));
  } else if (p->is_mixed) {
    (fwd ? ZEB_SFX(zeb_dft_prim_mixed_cplx_fwd) : ZEB_SFX(zeb_dft_prim_mixed_cplx_bwd))(p, in, out, wb.use);
  } else if (n > kPrim.odd_limit) {
    // The one branch that sets st; on an error the output is left unscaled and the status still
    // goes out through release.
    st = ZEB_SFX(zeb_dft_prim_bluestein_cplx)(p, in, out, n, fwd ? 1 : -1, wb.use);
  } else {
    ZEB_SFX(zeb_dft_prim_direct_cplx)(in, out, n, fwd ? 1 : -1, p->direct_table, wb.use);
  }
  // Interleaved output holds two doubles per point: 17 points make 34 values.
  if (st == 0 && scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, (double*)out, 2 * n);
  return wb.release(st);
}

// The same choice of path as cplx, for real and imaginary parts in separate arrays.
template <bool fwd>
int split(const double* ir, const double* ii, double* or_, double* oi, const zeb_dft_prim_spec* p,
          void* work) {
  if (!p) return -8;
  if (p->kind != ZEB_KIND_SPLIT) return -17;
  if (!ir || !ii || !or_ || !oi) return -8;
  int32_t n = p->length;
  bool scaled = fwd ? p->fwd_scaled : p->bwd_scaled;
  if (n <= 16) {
    const zeb_dft_small_codelet_table& t = ZEB_SFX(zeb_dft_small_split_table);
    // Four blocks of 16 slots: forward, forward scaled, backward, backward scaled. Backward scaled
    // with n = 5 gives 32 + 16 + 4 = 52. n must be at least 1, or the index falls outside its
    // block.
    int slot = (fwd ? 0 : 32) + (scaled ? 16 : 0) + n - 1;
    if (scaled)
      t.slot[slot].split_scaled(ir, ii, or_, oi, p->scale);
    else
      t.slot[slot].split(ir, ii, or_, oi);
    return 0;
  }
  work_buffer wb;
  if (int st = wb.setup(p, work)) return st;
  int st = 0;
  if (p->is_pow2) {
    return wb.release(fwd ? ZEB_SFX(zeb_dft_prim_pow2_split_fwd)(ir, ii, or_, oi, p->pow2_sub, wb.use)
                          : ZEB_SFX(zeb_dft_prim_pow2_split_bwd)(ir, ii, or_, oi, p->pow2_sub, wb.use));
  } else if (p->is_mixed) {
    (fwd ? ZEB_SFX(zeb_dft_prim_mixed_split_fwd) : ZEB_SFX(zeb_dft_prim_mixed_split_bwd))(p, ir, ii, or_, oi,
                                                                                          wb.use);
  } else if (n > kPrim.odd_limit) {
    st = ZEB_SFX(zeb_dft_prim_bluestein_split)(p, ir, ii, or_, oi, fwd ? 1 : -1, wb.use);
  } else {
    ZEB_SFX(zeb_dft_prim_direct_split)(ir, ii, or_, oi, n, fwd ? 1 : -1, p->direct_table, wb.use);
  }
  if (st == 0 && scaled) {
    // The two parts are separate arrays, so each gets its own pass of n values.
    ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, or_, n);
    ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, oi, n);
  }
  return wb.release(st);
}

// One member's share of a team transform. Only the plan is checked here, with -17 for a null plan
// too, and no buffer is allocated: a null work goes on as null.
template <bool fwd>
int split_team(const double* ir, const double* ii, double* or_, double* oi, const zeb_dft_prim_spec* p, void* work,
               int64_t member, int64_t members, const zeb_serv_team_phase* phases) {
  if (!p || p->kind != ZEB_KIND_SPLIT || !p->is_pow2) return -17;
  // The rounding depends on the address alone, so members that pass the same work pointer get the
  // same aligned area.
  return (fwd ? ZEB_SFX(zeb_dft_prim_pow2_split_team_fwd) : ZEB_SFX(zeb_dft_prim_pow2_split_team_bwd))(
      ir, ii, or_, oi, p->pow2_sub, work ? align32(work) : nullptr, member, members, phases);
}

template <bool fwd>
int cplx_team(const void* in, void* out, const zeb_dft_prim_spec* p, void* work, int64_t member,
              const zeb_serv_team_phase* phases) {
  // Lengths up to 16 are refused, as cplx gives those to a codelet whatever the plan's other flags
  // say.
  if (!p || p->kind != ZEB_KIND_CPLX || !p->is_pow2 || p->length <= 16) return -17;
  return (fwd ? ZEB_SFX(zeb_dft_prim_pow2_cplx_team_fwd) : ZEB_SFX(zeb_dft_prim_pow2_cplx_team_bwd))(
      in, out, p->pow2_sub, work ? align32(work) : nullptr, member, phases);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_prim_cplx_fwd)(const void* in, void* out, const zeb_dft_prim_spec* p,
                                              void* work) {
  return ZEB_BUILD_NS::cplx<true>(in, out, p, work);
}
extern "C" int ZEB_SFX(zeb_dft_prim_cplx_bwd)(const void* in, void* out, const zeb_dft_prim_spec* p,
                                              void* work) {
  return ZEB_BUILD_NS::cplx<false>(in, out, p, work);
}
// The codelet call that computes the whole transform of a plan, when one
// does: lengths up to 16, and the power-of-two orders the engine's codelets
// serve.  1 and the call, else 0.
extern "C" int ZEB_SFX(zeb_dft_prim_cplx_codelet)(const zeb_dft_prim_spec* p, int32_t forward,
                                                  zeb_dft_prim_codelet_call* call) {
  // A null plan or call counts as "no codelet" and gives 0, not an error code.
  if (!p || !call || p->kind != ZEB_KIND_CPLX) return 0;
  // Scaled plans qualify here, because the codelet call can carry the factor.
  if (p->length <= 16) {
    *call = small_codelet(p, p->length, forward != 0, forward ? p->fwd_scaled : p->bwd_scaled, p->scale);
    return 1;
  }
  // The && turns the answer into 0 or 1 and keeps pow2_sub from being consulted for other plans.
  return p->is_pow2 && ZEB_SFX(zeb_dft_prim_pow2_codelet)(p->pow2_sub, forward, call);
}
// The one kernel call that computes the whole transform of a plan, when one
// does (unscaled power-of-two orders past the codelets', unscaled mixed
// radix): 1 and the call, else 0.
extern "C" int ZEB_SFX(zeb_dft_prim_cplx_kernel)(const zeb_dft_prim_spec* p, int32_t forward,
                                                 zeb_dft_prim_kernel_call* call) {
  // Lengths up to 16 belong to the codelet query above, so the two queries do not both claim them.
  if (!p || !call || p->kind != ZEB_KIND_CPLX || p->length <= 16) return 0;
  if (p->is_pow2) return ZEB_SFX(zeb_dft_prim_pow2_kernel)(p->pow2_sub, forward, call);
  // A scaled mixed plan needs the separate pass that cplx makes after the transform, which a
  // single kernel call would leave out. Bluestein and direct plans also end here.
  if (!p->is_mixed || (forward ? p->fwd_scaled : p->bwd_scaled)) return 0;
  // A small plan with a routine of its own runs it; the others run the
  // driver level by level.
  zeb_dft_prim_kernel_fn f = ZEB_SFX(zeb_dft_prim_mixed_small_kernel)(p, forward);
  if (!f) f = forward ? ZEB_SFX(zeb_dft_prim_mixed_cplx_kernel_fwd) : ZEB_SFX(zeb_dft_prim_mixed_cplx_kernel_bwd);
  *call = {f, p->length, p, nullptr, p->work_bytes};
  return 1;
}
extern "C" int ZEB_SFX(zeb_dft_prim_split_fwd)(const double* ir, const double* ii, double* or_,
                                               double* oi, const zeb_dft_prim_spec* p, void* work) {
  return ZEB_BUILD_NS::split<true>(ir, ii, or_, oi, p, work);
}
extern "C" int ZEB_SFX(zeb_dft_prim_split_bwd)(const double* ir, const double* ii, double* or_,
                                               double* oi, const zeb_dft_prim_spec* p, void* work) {
  return ZEB_BUILD_NS::split<false>(ir, ii, or_, oi, p, work);
}

extern "C" int ZEB_SFX(zeb_dft_prim_split_has_team)(const zeb_dft_prim_spec* p) {
  // The gate for the two queries below: a null, interleaved or other-length plan gives 0.
  return p && p->kind == ZEB_KIND_SPLIT && p->is_pow2 ? ZEB_SFX(zeb_dft_prim_pow2_split_has_team)(p->pow2_sub) : 0;
}
extern "C" int32_t ZEB_SFX(zeb_dft_prim_split_team_phases)(const zeb_dft_prim_spec* p, int64_t* units) {
  // When the answer is 0 from a plan without a team, units is not written.
  return ZEB_SFX(zeb_dft_prim_split_has_team)(p) ? ZEB_SFX(zeb_dft_prim_pow2_split_team_phases)(p->pow2_sub, units)
                                                 : 0;
}
extern "C" int64_t ZEB_SFX(zeb_dft_prim_split_team_work_bytes)(const zeb_dft_prim_spec* p, int64_t members) {
  return ZEB_SFX(zeb_dft_prim_split_has_team)(p) ? ZEB_SFX(zeb_dft_prim_pow2_split_team_work_bytes)(p->pow2_sub, members)
                                                 : 0;
}
extern "C" int ZEB_SFX(zeb_dft_prim_split_team_fwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                    const zeb_dft_prim_spec* p, void* work, int64_t member,
                                                    int64_t members, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::split_team<true>(ir, ii, or_, oi, p, work, member, members, phases);
}
extern "C" int ZEB_SFX(zeb_dft_prim_split_team_bwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                    const zeb_dft_prim_spec* p, void* work, int64_t member,
                                                    int64_t members, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::split_team<false>(ir, ii, or_, oi, p, work, member, members, phases);
}

// Works from a bare length, so it can be asked before a plan exists.
extern "C" int32_t ZEB_SFX(zeb_dft_prim_cplx_team_runs)(int64_t length, int32_t in_place) {
  // A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64 and is turned away.
  if (length <= 16 || length > (int64_t{1} << 30) || (length & (length - 1)) != 0) return 0;
  // The loop finds the exact base-2 logarithm, since only powers of two get here: 1024 gives 10.
  int32_t order = 0;
  while ((int64_t{1} << order) < length) ++order;
  return ZEB_SFX(zeb_dft_prim_pow2_cplx_team_runs)(order, in_place);
}
extern "C" int32_t ZEB_SFX(zeb_dft_prim_cplx_team_phases)(const zeb_dft_prim_spec* p, int32_t in_place,
                                                          int64_t* units) {
  // The same conditions as in cplx_team, so plans it refuses with -17 report 0 phases here.
  return p && p->kind == ZEB_KIND_CPLX && p->is_pow2 && p->length > 16
             ? ZEB_SFX(zeb_dft_prim_pow2_cplx_team_phases)(p->pow2_sub, in_place, units)
             : 0;
}
extern "C" int64_t ZEB_SFX(zeb_dft_prim_cplx_team_work_bytes)(const zeb_dft_prim_spec* p, int64_t members) {
  // For a plan that fails these tests, 0 means no team form, not a team that needs no work area.
  return p && p->kind == ZEB_KIND_CPLX && p->is_pow2 && p->length > 16
             ? ZEB_SFX(zeb_dft_prim_pow2_cplx_team_work_bytes)(p->pow2_sub, members)
             : 0;
}
extern "C" int ZEB_SFX(zeb_dft_prim_cplx_team_fwd)(const void* in, void* out, const zeb_dft_prim_spec* p, void* work,
                                                   int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::cplx_team<true>(in, out, p, work, member, phases);
}
extern "C" int ZEB_SFX(zeb_dft_prim_cplx_team_bwd)(const void* in, void* out, const zeb_dft_prim_spec* p, void* work,
                                                   int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::cplx_team<false>(in, out, p, work, member, phases);
}
