// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The single-transform candidate: one small contiguous 1-D complex transform
// through one interleaved plan object that applies the scale itself, with a
// 2048-byte work area on the caller's stack and no per-call allocation.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/algorithm_list.h"
#include "dft/pow2/cpow2.h"
#include "dft/pow2/n64_entries.h"
#include "dft/pow2/pow2_params.h"
#include "dft/primitive/prim.h"
#include "service/service.h"

// Commits a descriptor to one interleaved plan and picks the compute functions that will run it.
// The commit first refuses what it cannot serve, then calls the descriptor's release, takes or
// allocates the record in candidate_state, and builds a plan unless the record already holds a
// matching one. It then asks the plan for a codelet or a kernel call in both directions and
// installs the first route that applies: a 64-point entry, the codelet, the kernel, or the plan
// itself. The codelet, kernel and plan entries read the record on every call, so it must outlive
// them.
ZEB_BUILD_NS_BEGIN
namespace {

#define ZEB_PLAN_ENTRY(name) ZEB_MEMBER(name, ZEB_Z1D_PLAN_ENTRY_BUILDS)
#define ZEB_PLAN_RELEASE ZEB_MEMBER(zeb_dft_z1d_plan_release, ZEB_Z1D_PLAN_RELEASE_BUILDS)

// Reads the descriptor without changing it, so the commit can refuse on a false result with
// nothing to undo.
bool accepts(const dfti_descriptor* d) {
  if (d->precision != DFTI_DOUBLE || d->forward_domain != DFTI_COMPLEX_DOMAIN) return false;
  if (d->normalised_rank != 1) return false;
  // No batch entry, or one entry of length 1, counts as a single transform; one entry of length 8
  // is refused, as are two entries of any length.
  if (d->normalised_batch.count > 1 || (d->normalised_batch.count == 1 && d->normalised_batch.entries[0].length != 1))
    return false;
  const zeb_dft_dim_triple& e = d->normalised_dims.entries[0];
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  // In place, the output stride is not looked at, because the entries pass the same pointer as
  // input and output.
  if (e.length < 1 || e.length > 4096 || e.input_stride != 1 || (!in_place && e.output_stride != 1)) return false;
  if ((d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB) || d->complex_storage != DFTI_COMPLEX_COMPLEX) return false;
  // Offsets must be zero because the compute entries hand the user's pointers on without adding
  // any; in place, the output offset is ignored.
  return d->input_offset == 0 && (in_place || d->output_offset == 0);
}

// Undoes a commit whose plan could not be built. Clearing candidate_state keeps a later commit or
// release from reaching the freed record.
void drop_record(dfti_descriptor* d, zeb_dft_z1d_plan_state* s) {
  if (s->plan) ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free)(s->plan);
  zeb_serv_free(s);
  d->candidate_state = nullptr;
}

// Whether the plan's transforms are those of the lone 64-point entries: the
// unscaled codelet, or where there is none, the radix-4 kernel at 64 points.
bool whole_64(const zeb_dft_z1d_plan_state* s) {
  if constexpr (ZEB_HAS_POW2_N64) {
    // The function pointers identify the transform, and both directions must match, since the
    // caller replaces both compute functions together.
    return s->has_direct && s->direct[0].plain == ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_fwd, POW2_N64) &&
           s->direct[1].plain == ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_bwd, POW2_N64);
  } else if constexpr (ZEB_HAS_POW2_RADIX4) {
    // The same kernel may serve other lengths, so n is compared as well as the pointers.
    return s->has_kernel && s->kernel[0].n == 64 &&
           s->kernel[0].kernel == ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_kernel_fwd, POW2_RADIX4) &&
           s->kernel[1].kernel == ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_kernel_bwd, POW2_RADIX4);
  }
  return false;
}

// The forward and backward compute entries that are the plan's 64-point
// transform itself, or null.
const zeb_dft_compute_fn* whole_call_entries(const zeb_dft_z1d_plan_state* s, bool in_place) {
  if constexpr (ZEB_HAS_POW2_N64_ENTRY) {
    static const zeb_dft_compute_fn in[2] = {ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_entry_fwd_in, POW2_N64_ENTRY),
                                             ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_entry_bwd_in, POW2_N64_ENTRY)};
    static const zeb_dft_compute_fn out[2] = {ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_entry_fwd_out, POW2_N64_ENTRY),
                                              ZEB_MEMBER_OR_NULL(zeb_dft_cpow2_n64_entry_bwd_out, POW2_N64_ENTRY)};
    // Element 0 is forward and element 1 backward. The arrays are static, so the returned pointer
    // stays valid after the call.
    if (whole_64(s)) return in_place ? in : out;
  }
  return nullptr;
}

}  // namespace
ZEB_BUILD_NS_END

// The compute entries of each form, in place and out of place, each
// direction: the members of the build the map names (single_entries.cpp).
#define ZEB_Z1D_ENTRY_DECLS(form)                                                                        \
  extern "C" int ZEB_PLAN_ENTRY(zeb_dft_z1d_##form##_compute_fwd)(dfti_descriptor*, void*, void*, void*, void*);     \
  extern "C" int ZEB_PLAN_ENTRY(zeb_dft_z1d_##form##_compute_bwd)(dfti_descriptor*, void*, void*, void*, void*);     \
  extern "C" int ZEB_PLAN_ENTRY(zeb_dft_z1d_##form##_compute_fwd_out)(dfti_descriptor*, void*, void*, void*, void*); \
  extern "C" int ZEB_PLAN_ENTRY(zeb_dft_z1d_##form##_compute_bwd_out)(dfti_descriptor*, void*, void*, void*, void*);
ZEB_Z1D_ENTRY_DECLS(plan)
ZEB_Z1D_ENTRY_DECLS(direct)
ZEB_Z1D_ENTRY_DECLS(kernel)

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_plan_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  using namespace ZEB_BUILD_NS;
  if (!accepts(d)) return ZEB_DFT_NOT_APPLICABLE_FIXED;
  int32_t type = ZEB_SCALE_NONE;
  // The scale type is fixed into the plan when it is created, so a descriptor for which no type
  // can be given is refused here.
  if (!ZEB_SFX(zeb_dft_prim_scale_kind)(d, &type)) return ZEB_DFT_NOT_APPLICABLE_FIXED;
  // The plan's work must fit the stack area: decided from the length before
  // anything is built, so that a refusal leaves the descriptor as it was.
  const int32_t n = static_cast<int32_t>(d->normalised_dims.entries[0].length);
  // The length is at most 4096 after accepts, so the narrowing above loses nothing. A negative
  // size is refused like one that is too large.
  const int64_t work = ZEB_PRIM(zeb_dft_prim_cplx_work_bytes)(n);
  if (work < 0 || work > ZEB_DFT_Z1D_STACK_WORK) return ZEB_DFT_NOT_APPLICABLE_FIXED;
  // candidate_state must be read after this call: a release may free the record and null the
  // pointer, as this candidate's own does.
  d->release(d);
  zeb_dft_z1d_plan_state* s = static_cast<zeb_dft_z1d_plan_state*>(d->candidate_state);
  if (!s) {
    s = static_cast<zeb_dft_z1d_plan_state*>(zeb_serv_malloc(sizeof *s, 16));
    if (!s) return 1;
    // The new record is otherwise uninitialised. A null plan makes the test below stop before it
    // reads length and scale_type.
    s->plan = nullptr;
    d->candidate_state = s;
    d->committed_candidate = self;
  }
  // A record that still holds a plan of the same length and scale type keeps it; a change from 64
  // to 128 points, for example, frees it and builds another.
  if (!s->plan || s->length != n || s->scale_type != type) {
    if (s->plan) ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free)(s->plan);
    // Cleared before the create, so that a failure that stores no plan does not lead drop_record
    // to free the old one a second time.
    s->plan = nullptr;
    s->length = n;
    s->scale_type = type;
    const int st = ZEB_PRIM(zeb_dft_prim_cplx_create)(&s->plan, n, type, 0);
    if (st != 0) {
      drop_record(d, s);
      return zeb_dft_prim_status_to_dfti(st);
    }
  }
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  // Index 0 is forward and 1 backward, as the compute entries expect. If the first query fails the
  // second is not made, so direct may be read only when has_direct is set.
  s->has_direct = ZEB_PRIM(zeb_dft_prim_cplx_codelet)(s->plan, 1, &s->direct[0]) &&
                  ZEB_PRIM(zeb_dft_prim_cplx_codelet)(s->plan, 0, &s->direct[1]);
  // The kernel entry also works in the fixed stack area, so a kernel that needs more in either
  // direction is passed over and the plan route is used.
  s->has_kernel = ZEB_PRIM(zeb_dft_prim_cplx_kernel)(s->plan, 1, &s->kernel[0]) &&
                  ZEB_PRIM(zeb_dft_prim_cplx_kernel)(s->plan, 0, &s->kernel[1]) &&
                  s->kernel[0].work_bytes <= ZEB_DFT_Z1D_STACK_WORK &&
                  s->kernel[1].work_bytes <= ZEB_DFT_Z1D_STACK_WORK;
  // The order matters: a plan that whole_64 recognises also has has_direct or has_kernel set, so
  // testing those first would hide the 64-point entries.
  if (const zeb_dft_compute_fn* whole = whole_call_entries(s, in_place)) {
    d->compute_forward = whole[0];
    d->compute_backward = whole[1];
  } else if (s->has_direct) {
    d->compute_forward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_direct_compute_fwd)
                                  : ZEB_PLAN_ENTRY(zeb_dft_z1d_direct_compute_fwd_out);
    d->compute_backward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_direct_compute_bwd)
                                   : ZEB_PLAN_ENTRY(zeb_dft_z1d_direct_compute_bwd_out);
  } else if (s->has_kernel) {
    d->compute_forward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_kernel_compute_fwd)
                                  : ZEB_PLAN_ENTRY(zeb_dft_z1d_kernel_compute_fwd_out);
    d->compute_backward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_kernel_compute_bwd)
                                   : ZEB_PLAN_ENTRY(zeb_dft_z1d_kernel_compute_bwd_out);
  } else {
    d->compute_forward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_plan_compute_fwd)
                                  : ZEB_PLAN_ENTRY(zeb_dft_z1d_plan_compute_fwd_out);
    d->compute_backward = in_place ? ZEB_PLAN_ENTRY(zeb_dft_z1d_plan_compute_bwd)
                                   : ZEB_PLAN_ENTRY(zeb_dft_z1d_plan_compute_bwd_out);
  }
  // Reached only once both compute functions are set; the error returns above leave before this
  // state is written.
  d->commit_state = DFTI_STATE_COMMITTED;
  d->data_argument_count = in_place ? 1 : 2;
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_plan_candidate) = {
    ZEB_SFX(zeb_dft_z1d_plan_commit), ZEB_PLAN_RELEASE, &zeb_dft_z1d_row_single};
