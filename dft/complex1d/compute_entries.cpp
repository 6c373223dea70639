// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Compute entries of a committed complex descriptor: one direct kernel call,
// a user-thread slot and the serial driver on its workspace share, the serial
// driver on the calling thread, a large-transform driver, or the parallel
// driver when several library threads may work on interleaved data.
#include "dft/complex1d/complex1d_params.h"
#include "service/build/build.h"
#include "dft/complex1d/strided_copy.h"
#include "dft/complex1d/z1d.h"
#include "dft/parallel/par_region.h"
#include "dft/parallel/z_par.h"
#include "dft/large/four_step.h"
#include "service/overlap.h"
#include "service/service.h"
#include "service/team_slices.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct Direction {
  zeb_dft_kernel zeb_dft_plan::*node_kernel;
  zeb_dft_kernel zeb_dft_plan::*large;
  int (*out_of_place)(dfti_descriptor*, void*, void*, int64_t, void*);
  int (*in_place)(dfti_descriptor*, void*, int64_t, void*);
  int32_t (*par_out)(dfti_descriptor**, void*, void*);
  int32_t (*par_in)(dfti_descriptor**, void*);
};

const Direction kForward{&zeb_dft_plan::node_forward, &zeb_dft_plan::large_forward,
                         ZEB_SFX(zeb_dft_compute_forward_z_out), ZEB_SFX(zeb_dft_compute_forward_z),
                         zeb_dft_compute_forward_z_out_par, zeb_dft_compute_forward_z_par};
const Direction kBackward{&zeb_dft_plan::node_backward, &zeb_dft_plan::large_backward,
                          ZEB_SFX(zeb_dft_compute_backward_z_out), ZEB_SFX(zeb_dft_compute_backward_z),
                          zeb_dft_compute_backward_z_out_par, zeb_dft_compute_backward_z_par};

int serial_calls(dfti_descriptor* d, const Direction& dir, void* x, void* y, bool in_place, void* work) {
  return in_place ? dir.in_place(d, x, d->transform_count, work) : dir.out_of_place(d, x, y, d->transform_count, work);
}

// Several dimensions take buffers pass by pass and transform by transform:
// they come from one block taken before the first pass writes.  A rank-1
// batch takes its one buffer before it writes.
int serial(dfti_descriptor* d, const Direction& dir, void* x, void* y, bool in_place, void* work) {
  if (d->normalised_rank == 1 || d->complex_storage == DFTI_REAL_REAL_SPLIT)
    return serial_calls(d, dir, x, y, in_place, work);
  return zeb_serv_with_lent_block(zeb_par_member_bytes(d, in_place),
                                  [&] { return serial_calls(d, dir, x, y, in_place, work); });
}

bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// The parallel power-of-two drivers need 16-byte aligned arrays that do not
// overlap (their first pass writes the output while other parts still read
// the input): a misaligned input, and a misaligned or overlapping output, go
// through an aligned temporary of the call.
int pow2_parallel(dfti_descriptor* d, zeb_dft_kernel large, void* x, void* y) {
  const int64_t n = d->length, doubles = 2 * n, one = 1;
  void* in = x;
  void* out = y;
  void* tin = nullptr;
  void* tout = nullptr;
  if (!aligned16(x)) {
    in = tin = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * 16), 16);
    if (!tin) return 1;
    ZEB_ZSTRIDED(zeb_dft_dcopy_strided)(&doubles, static_cast<double*>(x), &one, static_cast<double*>(tin), &one);
  }
  if (!aligned16(y) || zeb_serv_overlap(x, y, static_cast<uint64_t>(n) * 16)) {
    out = tout = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * 16), 16);
    if (!tout) {
      zeb_serv_thread_buffer_free(tin);
      return 1;
    }
  }
  const int r = large(in, out, d, d->twiddle_buffer);
  zeb_serv_thread_buffer_free(tin);
  // A failed call leaves the caller's output as it was.
  if (tout && r == 0)
    ZEB_ZSTRIDED(zeb_dft_dcopy_strided)(&doubles, static_cast<double*>(tout), &one, static_cast<double*>(y), &one);
  zeb_serv_thread_buffer_free(tout);
  return r;
}

int compute(dfti_descriptor* d, const Direction& dir, void* x, void* y, bool in_place) {
  zeb_dft_kernel k = d->plan.*dir.node_kernel;
  if (d->flags & ZEB_DFT_FLAG_DIRECT_KERNEL) return k(x, y, d, d->workspace);
  if (d->user_threads > 1) {
    const int s = zeb_dft_thread_slot_acquire(d);
    if (s < 0) return 8;
    void* w = d->workspace ? static_cast<char*>(d->workspace) + s * d->plan.thread_work_size : nullptr;
    const int r = (d->flags & ZEB_DFT_FLAG_SINGLE_UNIT) ? k(x, y, d, w) : serial(d, dir, x, y, in_place, w);
    zeb_dft_thread_slot_release(d, s);
    return r;
  }
  zeb_dft_kernel large = d->plan.*dir.large;
  if (d->plan.team.count != 1 && d->complex_storage != DFTI_REAL_REAL_SPLIT && d->transform_count == 1 && large) {
    // The slot itself tells a four-step driver, the blocked team's and a
    // parallel power-of-two one apart: a plan left attached says nothing
    // about who filled the slot.  The four-step drivers stage an
    // overlapping input themselves; the blocked team's take the arrays as
    // the one-thread plan does.
    if (large == zeb_dft_step1234_fwd || large == zeb_dft_step1234_bwd) return large(x, y, d, d->workspace);
    if (large == ZEB_SFX(zeb_dft_z1d_blocked_team_fwd) || large == ZEB_SFX(zeb_dft_z1d_blocked_team_bwd))
      return large(x, y, d, nullptr);
    return pow2_parallel(d, large, x, y);
  }
  if (d->plan.team.count != 1 && d->complex_storage != DFTI_REAL_REAL_SPLIT)
    return in_place ? dir.par_in(&d, x) : dir.par_out(&d, x, y);
  return serial(d, dir, x, y, in_place, d->workspace);
}

// Interleaved data moves in complex elements, split data in doubles, where
// the entry builds the {real, imaginary} pairs the kernels take.
int entry(dfti_descriptor* d, const Direction& dir, void* a, void* b, void* c, void* e, bool in_place) {
  if (d->complex_storage == DFTI_REAL_REAL_SPLIT) {
    zeb_dft_split_pair x{static_cast<double*>(a) + d->input_offset, static_cast<double*>(b) + d->input_offset};
    zeb_dft_split_pair y = x;
    if (!in_place) y = {static_cast<double*>(c) + d->output_offset, static_cast<double*>(e) + d->output_offset};
    return compute(d, dir, &x, in_place ? &x : &y, in_place);
  }
  char* x = static_cast<char*>(a) + d->input_offset * 16;
  char* y = in_place ? x : static_cast<char*>(b) + d->output_offset * 16;
  return compute(d, dir, x, y, in_place);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z1d_compute_fwd_out)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return entry(d, kForward, a, b, c, e, false);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_compute_bwd_out)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return entry(d, kBackward, a, b, c, e, false);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_compute_fwd_in)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return entry(d, kForward, a, b, c, e, true);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_compute_bwd_in)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return entry(d, kBackward, a, b, c, e, true);
}
