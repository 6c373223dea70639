// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Power-of-two sub-objects: the engine's plan record in a block of the
// primitive's allocator, and the entries that hand each order to the
// engine's codelets, one-call transforms or blocked drivers.
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/primitive/codelets.h"
#include "dft/primitive/prim_build.h"
#include "service/team_phase.h"


using namespace ZEB_BUILD_NS::prim;

// Builds the engine's plan in one block that the handle then owns. The engine is first asked for
// three sizes: the record block is allocated here, the scratch lives only for the init, and the
// work size is not allocated for at this point. Each failure frees what was taken and returns
// before *handle is written, so the caller's handle keeps its old value unless the result is 0.
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_create)(void** handle, int32_t order, int32_t st, int32_t uv) {
  if (!handle) return -8;
  int32_t rec_bytes = 0, scratch_bytes = 0, work_bytes = 0;
  int s = ZEB_SFX(zeb_dft_cpow2_get_size)(order, st, uv, &rec_bytes, &scratch_bytes, &work_bytes);
  if (s != 0) return s;
  void* block = alloc(rec_bytes);
  if (!block) return -9;
  void* scratch = nullptr;
  // An order that needs no scratch passes a null pointer on to the init.
  if (scratch_bytes > 0) {
    scratch = alloc(scratch_bytes);
    if (!scratch) {
      dealloc(block);
      return -9;
    }
  }
  zeb_dft_cpow2_plan* p = nullptr;
  // The init works inside the block and hands the record's address back in p. Scratch is released
  // before the status is looked at, so success and failure share the one release.
  s = ZEB_SFX(zeb_dft_cpow2_init)(&p, order, st, uv, block, scratch);
  if (scratch) dealloc(scratch);
  if (s != 0) {
    dealloc(block);
    return s;
  }
  // The block starts at the record: the allocator's blocks are 32-byte aligned.
  p->owns_memory = 1;
  *handle = p;
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_create)(void** handle, int32_t order, int32_t st,
                                                       int32_t uv) {
  // A split sub-object is the interleaved plan with another tag: the same record and tables, with
  // magic rewritten once the create has succeeded. The tag decides which entries accept it, since
  // the interleaved ones answer -17 to a split tag and the split ones to an interleaved tag. The
  // local h keeps a failed create from touching the caller's handle.
  if (!handle) return -8;
  void* h = nullptr;
  int s = ZEB_SFX(zeb_dft_prim_pow2_create)(&h, order, st, uv);
  if (s == 0) {
    ((zeb_dft_cpow2_plan*)h)->magic = ZEB_KIND_POW2_SPLIT;
    *handle = h;
  }
  return s;
}

// The 64-point codelets, interleaved and split, where the build has them.
#define ZEB_N64(name) ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_##name, POW2_N64)
#define ZEB_SPLIT_N64(name) ZEB_MEMBER_OR_NULL(zeb_dft_csplit_pow2_##name, POW2_N64)

ZEB_BUILD_NS_BEGIN
namespace {

// Work area of one transform call. own is set only when the area was allocated here, while use is
// the address handed to the kernel or driver. There is no destructor, so every path after a
// successful setup has to end in release(), once; its constant 0 doubles as the transform's
// status.
struct buffer {
  void* own = nullptr;
  void* use = nullptr;
  int release() {
    if (own) dealloc(own);
    return 0;
  }
};

// Picks the work area: none when the plan needs none, else the caller's, else a fresh allocation.
// Aligning the caller's pointer can move its start, so that area needs room beyond work_bytes. On
// -9 nothing is held and the caller may return without release().
int setup(const zeb_dft_cpow2_plan* p, void* caller, buffer& b) {
  if (p->work_bytes < 1) return 0;
  if (caller) {
    b.use = align32(caller);
    return 0;
  }
  b.own = b.use = alloc(p->work_bytes);
  return b.own ? 0 : -9;
}

// The codelet of an order up to the codelet limit.
zeb_dft_prim_codelet_call codelet_of(const zeb_dft_cpow2_plan* p, bool fwd) {
  // The order must already be checked against kPow2.codelet_orders: past order 4, everything
  // except order 6 in a build with 64-point members gets the 32-point functions.
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  const int k = p->order;
  // Orders 0 to 4 are lengths 1 to 16, which come from the primitive's small codelets.
  if (k <= 4) return small_codelet(p, 1 << k, fwd, scaled, p->scale);
  zeb_dft_small_cplx_fn plain = fwd ? ZEB_SFX(zeb_dft_cpow2_n32_fwd) : ZEB_SFX(zeb_dft_cpow2_n32_bwd);
  zeb_dft_small_cplx_scaled_fn with_scale =
      fwd ? ZEB_SFX(zeb_dft_cpow2_n32_scaled_fwd) : ZEB_SFX(zeb_dft_cpow2_n32_scaled_bwd);
  zeb_dft_small_cplx_batch_fn batch = fwd ? ZEB_SFX(zeb_dft_cpow2_n32_batch_fwd) : ZEB_SFX(zeb_dft_cpow2_n32_batch_bwd);
  if constexpr (ZEB_HAS_POW2_N64) {
    if (k == 6) {
      plain = fwd ? ZEB_N64(n64_fwd) : ZEB_N64(n64_bwd);
      with_scale = fwd ? ZEB_N64(n64_scaled_fwd) : ZEB_N64(n64_scaled_bwd);
      batch = fwd ? ZEB_N64(n64_batch_fwd) : ZEB_N64(n64_batch_bwd);
    }
  }
  // Just one of the plain and scaled functions is set, which tells the runner which form to call.
  // The scaled form carries its factor and no batch function; the unscaled one carries the plan
  // pointer and the batch function.
  if (scaled) return {nullptr, with_scale, nullptr, p->scale, nullptr};
  return {plain, nullptr, p, 0.0, batch};
}

// Three ranges of the order take three routes: a codelet, one kernel call, or the blocked driver.
// The tag is checked before the data pointers, so a split plan gives -17 even with null data.
template <bool fwd>
int cplx(const void* in, void* out, const void* sub, void* work) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!p) return -8;
  if (p->magic != ZEB_KIND_POW2) return -17;
  if (!in || !out) return -8;
  const double* x = (const double*)in;
  double* y = (double*)out;
  int k = p->order;
  bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  long n = 1L << k;
  // Codelet orders get the caller's work pointer as it came, and return before setup() could
  // allocate anything.
  if (k <= kPow2.codelet_orders) {
    const zeb_dft_prim_codelet_call c = codelet_of(p, fwd);
    zeb_dft_prim_codelet_run(&c, x, y, work);
    return 0;
  }
  buffer b;
  if (int s = setup(p, work, b)) return s;
  if (k <= kPow2.one_call_to) {
    (fwd ? ZEB_SFX(zeb_dft_cpow2_kernel_fwd) : ZEB_SFX(zeb_dft_cpow2_kernel_bwd))(
        x, y, (int32_t)n, p->twiddle_table, p->bitrev_table, b.use);
    // The kernel knows nothing of the scale, so its output is scaled in a second pass over 2n
    // doubles, real and imaginary parts together: 1024 points make 2048 values. The driver takes
    // the plan itself and needs no such pass here.
    if (scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, y, (int32_t)(2 * n));
  } else {
    (fwd ? ZEB_SFX(zeb_dft_cpow2_driver_fwd) : ZEB_SFX(zeb_dft_cpow2_driver_bwd))(p, x, y, k, b.use);
  }
  return b.release();
}

// Same three routes as the interleaved transform, with real and imaginary parts in separate
// arrays. All four pointers are required.
template <bool fwd>
int split(const double* ir, const double* ii, double* or_, double* oi, const void* sub, void* work) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!p) return -8;
  if (p->magic != ZEB_KIND_POW2_SPLIT) return -17;
  if (!ir || !ii || !or_ || !oi) return -8;
  int k = p->order;
  bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  long n = 1L << k;
  if (k <= kPow2.codelet_orders) {
    if (k <= 4) {
      const zeb_dft_small_codelet_table& t = ZEB_SFX(zeb_dft_small_split_table);
      // The table has four groups of 16 slots: forward, forward scaled, backward, backward scaled,
      // each indexed by length minus 1. A scaled backward transform of 8 points uses 32 + 16 + 8 -
      // 1 = slot 55.
      int slot = (fwd ? 0 : 32) + (scaled ? 16 : 0) + (int)n - 1;
      if (scaled)
        t.slot[slot].split_scaled(ir, ii, or_, oi, p->scale);
      else
        t.slot[slot].split(ir, ii, or_, oi);
    } else if (k == 5) {
      if (scaled)
        (fwd ? ZEB_SFX(zeb_dft_csplit_pow2_n32_scaled_fwd) : ZEB_SFX(zeb_dft_csplit_pow2_n32_scaled_bwd))(
            ir, ii, or_, oi, p->scale);
      else
        (fwd ? ZEB_SFX(zeb_dft_csplit_pow2_n32_fwd) : ZEB_SFX(zeb_dft_csplit_pow2_n32_bwd))(ir, ii, or_, oi);
    } else {
      if constexpr (ZEB_HAS_POW2_N64) {
        if (scaled)
          (fwd ? ZEB_SPLIT_N64(n64_scaled_fwd) : ZEB_SPLIT_N64(n64_scaled_bwd))(ir, ii, or_, oi, p->scale);
        else
          (fwd ? ZEB_SPLIT_N64(n64_fwd) : ZEB_SPLIT_N64(n64_bwd))(ir, ii, or_, oi);
      }
    }
    return 0;
  }
  buffer b;
  if (int s = setup(p, work, b)) return s;
  if (k <= kPow2.one_call_to) {
    (fwd ? ZEB_SFX(zeb_dft_cpow2_split_kernel_fwd) : ZEB_SFX(zeb_dft_cpow2_split_kernel_bwd))(
        ir, ii, or_, oi, n, p->twiddle_table, p->bitrev_table, b.use);
    // Each output array holds n doubles, so the scale pass runs once for each array.
    if (scaled) {
      ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, or_, (int32_t)n);
      ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, oi, (int32_t)n);
    }
    return b.release();
  }
  (fwd ? ZEB_SFX(zeb_dft_csplit_pow2_driver_fwd) : ZEB_SFX(zeb_dft_csplit_pow2_driver_bwd))(p, ir, ii, or_, oi, k,
                                                                                          b.use);
  return b.release();
}

// Whether the split sub-object is a one-call order of a quad-split build
// (zeb_dft_cpow2_split_kernel_team_*) or a blocked order the driver's team
// form runs (zeb_dft_csplit_pow2_driver_team_*).
bool one_call_team(const zeb_dft_cpow2_plan* p) {
  return ZEB_HAS_POW2_QUAD_KERNEL && p->order > kPow2.codelet_orders && p->order <= kPow2.one_call_to;
}
// units receives the driver's per-phase counts and needs room for ZEB_DFT_PRIM_TEAM_PHASES
// entries. A 0 for an order in the one-call range leaves it unwritten.
int32_t driver_team_phases(const zeb_dft_cpow2_plan* p, int64_t* units) {
  if constexpr (ZEB_HAS_POW2_DRIVER)
    if (p->order > kPow2.one_call_to)
      return ZEB_MEMBER_OR_NULL(zeb_dft_csplit_pow2_driver_team_phases, POW2_DRIVER)(p->order, units);
  return 0;
}
bool has_team(const zeb_dft_cpow2_plan* p) {
  // The null test comes first because callers pass the handle on unchecked. The units below are
  // thrown away; only the phase count matters here.
  if (!p || p->magic != ZEB_KIND_POW2_SPLIT || p->work_bytes < 1) return false;
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  return one_call_team(p) || driver_team_phases(p, units) > 0;
}

// The driver's members each have an area of the plan's work.
int64_t member_stride(const zeb_dft_cpow2_plan* p) { return (int64_t{p->work_bytes} + 63) / 64 * 64; }

// The phases of the interleaved sub-object's team form at this placement:
// a blocked order the driver's team form runs, else 0.
int32_t cplx_order_team_phases(int32_t k, bool in_place, int64_t* units) {
  // The upper bound matters because the order can come straight from a caller, with no plan behind
  // it that has already passed the engine's own size check.
  if constexpr (ZEB_HAS_POW2_DRIVER)
    if (k > kPow2.one_call_to && k <= kPow2.max_order)
      return ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_driver_team_phases, POW2_DRIVER)(k, in_place ? 1 : 0, units);
  return 0;
}
int32_t cplx_team_phases(const zeb_dft_cpow2_plan* p, bool in_place, int64_t* units) {
  if (!p || p->magic != ZEB_KIND_POW2 || p->work_bytes < 1) return 0;
  return cplx_order_team_phases(p->order, in_place, units);
}

// The team form's values are the driver's, scaled sub-transforms included.
template <bool fwd>
int cplx_team(const void* in, void* out, const void* sub, void* work, int64_t member,
              const zeb_serv_team_phase* phases) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  // Placement is worked out again from the pointers, so the phases passed in must have been set up
  // for the same placement. A null or split sub-object has 0 phases and also ends here with -17.
  if (!cplx_team_phases(p, in == out, units)) return -17;
  if (!in || !out || !work) return -8;
  if constexpr (ZEB_HAS_POW2_DRIVER)
    (fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_driver_team_fwd, POW2_DRIVER)
         : ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_driver_team_bwd, POW2_DRIVER))(
        p, (const double*)in, (double*)out, p->order, align32(work), member_stride(p), member, phases);
  return 0;
}

// Run by each member of the team with the same arrays and phases and its own member number.
// One-call orders share a single work area; blocked orders give every member its own stretch of
// work, member_stride apart.
template <bool fwd>
int split_team(const double* ir, const double* ii, double* or_, double* oi, const void* sub, void* work,
               int64_t member, int64_t members, const zeb_serv_team_phase* phases) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!has_team(p)) return -17;
  if (!ir || !ii || !or_ || !oi || !work) return -8;
  if (!one_call_team(p)) {
    // The driver scales each sub-transform as it goes.
    if constexpr (ZEB_HAS_POW2_DRIVER)
      (fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_csplit_pow2_driver_team_fwd, POW2_DRIVER)
           : ZEB_MEMBER_OR_NULL(zeb_dft_csplit_pow2_driver_team_bwd, POW2_DRIVER))(
          p, ir, ii, or_, oi, p->order, align32(work), member_stride(p), member, phases);
    return 0;
  }
  const int64_t n = int64_t{1} << p->order;
  if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
    (fwd ? ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_split_kernel_team_fwd, POW2_QUAD_KERNEL)
         : ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_split_kernel_team_bwd, POW2_QUAD_KERNEL))(
        ir, ii, or_, oi, n, p->twiddle_table, p->bitrev_table, align32(work), member, phases);
  // The kernel's last phase is done when it returns: each member scales a
  // slice.
  if (fwd ? p->forward_scaled : p->backward_scaled) {
    // Each slice ends where the next begins, so the slices cover all n values once, whatever the
    // remainder. With n = 1024 and 3 members they start at 0, 341 and 682 and hold 341, 341 and
    // 342 values. This needs members of at least 1 and member from 0 to members - 1.
    const int64_t lo = n * member / members, count = n * (member + 1) / members - lo;
    // With more members than values some slices are empty.
    if (count > 0) {
      ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, or_ + lo, (int32_t)count);
      ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, oi + lo, (int32_t)count);
    }
  }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_prim_pow2_cplx_fwd)(const void* in, void* out, const void* sub, void* work) {
  return ZEB_BUILD_NS::cplx<true>(in, out, sub, work);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_cplx_bwd)(const void* in, void* out, const void* sub, void* work) {
  return ZEB_BUILD_NS::cplx<false>(in, out, sub, work);
}
// Returns 1 with the call filled in, or 0 with it untouched. The call can point back at the plan,
// so the plan must outlive it.
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_codelet)(const void* sub, int32_t forward, zeb_dft_prim_codelet_call* call) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!p || !call || p->magic != ZEB_KIND_POW2 || p->order > ZEB_BUILD_NS::kPow2.codelet_orders) return 0;
  *call = ZEB_BUILD_NS::codelet_of(p, forward != 0);
  return 1;
}
// The one kernel call of an unscaled order past the codelets' and up to the
// one-call limit, as cplx makes it.  1 and the call, else 0.
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_kernel)(const void* sub, int32_t forward, zeb_dft_prim_kernel_call* call) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!p || !call || p->magic != ZEB_KIND_POW2) return 0;
  const int k = p->order;
  if (k <= ZEB_BUILD_NS::kPow2.codelet_orders || k > ZEB_BUILD_NS::kPow2.one_call_to) return 0;
  // A scaled order needs the extra pass after the kernel, which a single kernel call cannot
  // express.
  if (forward ? p->forward_scaled : p->backward_scaled) return 0;
  *call = {forward ? ZEB_SFX(zeb_dft_cpow2_kernel_fwd) : ZEB_SFX(zeb_dft_cpow2_kernel_bwd), 1L << k, p->twiddle_table,
           p->bitrev_table, p->work_bytes};
  // The record borrows the plan's twiddle and bit-reversal tables, so it is valid only as long as
  // the plan. Its last field tells the caller how much work to supply.
  return 1;
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_fwd)(const double* ir, const double* ii, double* or_,
                                                    double* oi, const void* sub, void* work) {
  return ZEB_BUILD_NS::split<true>(ir, ii, or_, oi, sub, work);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_bwd)(const double* ir, const double* ii, double* or_,
                                                    double* oi, const void* sub, void* work) {
  return ZEB_BUILD_NS::split<false>(ir, ii, or_, oi, sub, work);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_has_team)(const void* sub) {
  return ZEB_BUILD_NS::has_team((const zeb_dft_cpow2_plan*)sub) ? 1 : 0;
}
// Returns the number of phases and fills units, from the kernel or the driver according to the
// order; 0 means there is no team form.
extern "C" int32_t ZEB_SFX(zeb_dft_prim_pow2_split_team_phases)(const void* sub, int64_t* units) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!ZEB_BUILD_NS::has_team(p)) return 0;
  if (!ZEB_BUILD_NS::one_call_team(p)) return ZEB_BUILD_NS::driver_team_phases(p, units);
  if constexpr (ZEB_HAS_POW2_QUAD_KERNEL)
    return ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_split_kernel_team_phases, POW2_QUAD_KERNEL)(int64_t{1} << p->order, units);
  return 0;
}
// The one-call kernel's members share one area; the driver's have one each.
extern "C" int64_t ZEB_SFX(zeb_dft_prim_pow2_split_team_work_bytes)(const void* sub, int64_t members) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  if (!ZEB_BUILD_NS::has_team(p)) return 0;
  // The extra 32 bytes leave room for aligning the start of the area. For a blocked order with
  // work_bytes of 1000, the stride rounds up to 1024, so 4 members need 32 + 4 * 1024 = 4128
  // bytes.
  return 32 + (ZEB_BUILD_NS::one_call_team(p) ? int64_t{p->work_bytes} : members * ZEB_BUILD_NS::member_stride(p));
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_team_fwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                         const void* sub, void* work, int64_t member, int64_t members,
                                                         const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::split_team<true>(ir, ii, or_, oi, sub, work, member, members, phases);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_split_team_bwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                         const void* sub, void* work, int64_t member, int64_t members,
                                                         const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::split_team<false>(ir, ii, or_, oi, sub, work, member, members, phases);
}
// Answers from the order alone, so a caller can ask before any plan exists.
extern "C" int32_t ZEB_SFX(zeb_dft_prim_pow2_cplx_team_runs)(int32_t order, int32_t in_place) {
  int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
  return ZEB_BUILD_NS::cplx_order_team_phases(order, in_place != 0, units) > 0 ? 1 : 0;
}
// in_place has to agree with the later team call, which compares its in and out pointers to decide
// the same thing.
extern "C" int32_t ZEB_SFX(zeb_dft_prim_pow2_cplx_team_phases)(const void* sub, int32_t in_place, int64_t* units) {
  return ZEB_BUILD_NS::cplx_team_phases((const zeb_dft_cpow2_plan*)sub, in_place != 0, units);
}
// Every member has an area of the plan's work.
extern "C" int64_t ZEB_SFX(zeb_dft_prim_pow2_cplx_team_work_bytes)(const void* sub, int64_t members) {
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)sub;
  // The result is 0 for a sub-object without work, but this test does not look at the order:
  // whether a team form runs is told by the phase count.
  if (!p || p->magic != ZEB_KIND_POW2 || p->work_bytes < 1) return 0;
  return 32 + members * ZEB_BUILD_NS::member_stride(p);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_cplx_team_fwd)(const void* in, void* out, const void* sub, void* work,
                                                        int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::cplx_team<true>(in, out, sub, work, member, phases);
}
extern "C" int ZEB_SFX(zeb_dft_prim_pow2_cplx_team_bwd)(const void* in, void* out, const void* sub, void* work,
                                                        int64_t member, const zeb_serv_team_phase* phases) {
  return ZEB_BUILD_NS::cplx_team<false>(in, out, sub, work, member, phases);
}
