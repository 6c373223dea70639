// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The compute entries of a committed real descriptor.  An entry applies the
// offsets (real data counts doubles; conjugate-even data counts complex
// values with complex storage and doubles in the packed formats) and takes
// one road: one node-kernel call, a call under a user-thread slot, the
// parallel driver, or the serial driver.  The public compute entry has
// already refused null data pointers (the kernels check nothing).
#include <cstdint>

#include "dft/real1d/d1d.h"
#include "dft/complex1d/z1d.h"
#include "dft/realmd/d_par.h"
#include "dft/realmd/md_bytes.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/row_overlap.h"
#include "service/build/build.h"
#include "service/team_slices.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The serial drivers of the packed formats serving this build.
#define ZEB_PACKED_FWD_OUT ZEB_MEMBER(zeb_dft_compute_forward_d_out, ZEB_REAL_PACKED_FWD_OUT_BUILDS)
#define ZEB_PACKED_BWD_OUT ZEB_MEMBER(zeb_dft_compute_backward_d_out, ZEB_REAL_PACKED_BWD_OUT_BUILDS)
#define ZEB_PACKED_FWD_IN ZEB_MEMBER(zeb_dft_compute_forward_d, ZEB_REAL_PACKED_FWD_IN_BUILDS)
#define ZEB_PACKED_BWD_IN ZEB_MEMBER(zeb_dft_compute_backward_d, ZEB_REAL_PACKED_BWD_IN_BUILDS)

using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);
using serial_in_fn = int32_t (*)(dfti_descriptor*, double*, int64_t, void*);
using par_fn = int32_t (*)(dfti_descriptor**, double*, double*);
using par_in_fn = int32_t (*)(dfti_descriptor**, double*);

// One road choice for every entry.  serial_in/par_in are set for the
// in-place packed drivers, which take one data pointer.
struct Road {
  zeb_dft_kernel kernel;
  serial_fn serial;
  serial_in_fn serial_in;
  par_fn par;
  par_in_fn par_in;
  bool forward;
};

// The serial driver of the road on the calling thread.  Several dimensions
// take buffers plane by plane and transform by transform: they come from
// one block taken before the first transform writes.
int32_t serial(dfti_descriptor* d, const Road& r, double* in, double* out, void* work) {
  auto call = [&] {
    return r.serial_in ? r.serial_in(d, in, d->transform_count, work) : r.serial(d, in, out, d->transform_count, work);
  };
  if (d->normalised_rank == 1) return call();
  return zeb_serv_with_lent_block(zeb_rmd_serial_bytes(d, r.forward, in, out), call);
}

// Every road but the direct kernel's, which the entries take first: out of
// line, so that a small transform's call reaches its kernel as a tail call.
__attribute__((noinline)) int32_t run_driver(dfti_descriptor* d, const Road& r, double* in, double* out,
                                             bool team) {
  if (d->user_threads > 1) {
    int32_t slot = zeb_dft_thread_slot_acquire(d);
    if (slot < 0) return ZEB_DFT_NO_USER_THREAD_SLOT;
    void* share = d->workspace ? static_cast<char*>(d->workspace) + slot * d->plan.thread_work_size : nullptr;
    const int32_t s = (d->flags & ZEB_DFT_FLAG_SINGLE_UNIT) ? r.kernel(in, out, d, share) : serial(d, r, in, out, share);
    zeb_dft_thread_slot_release(d, slot);
    return s;
  }
  if (d->plan.team.count != 1 && team) return r.par_in ? r.par_in(&d, in) : r.par(&d, in, out);
  return serial(d, r, in, out, d->workspace);
}

// The road, and whether a team may take it, are worked out only past the
// direct kernel's test: road() builds it, team() answers.
template <class MakeRoad, class Team>
inline int32_t run(dfti_descriptor* d, zeb_dft_kernel kernel, double* in, double* out, MakeRoad road, Team team) {
  if (d->flags & ZEB_DFT_FLAG_DIRECT_KERNEL) return kernel(in, out, d, d->workspace);
  const Road r = road();
  return run_driver(d, r, in, out, team());
}
template <class MakeRoad>
inline int32_t run(dfti_descriptor* d, zeb_dft_kernel kernel, double* in, double* out, MakeRoad road) {
  return run(d, kernel, in, out, road, [] { return true; });
}

bool complex_values(const dfti_descriptor* d) { return d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX; }

// A pointer advanced by an offset in the unit of its side.
double* at(void* p, int64_t offset, bool complex_side) {
  return static_cast<double*>(p) + (complex_side ? 2 * offset : offset);
}

// In place with complex values, the real and complex rows of a batch may
// lie differently, so that one transform's output covers another's input.
// The serial driver stages such rows before writing; a team splitting the
// batch would race on them, so they take the serial road.
bool rows_cross(const dfti_descriptor* d, const double* in, const double* out, bool forward) {
  if (d->normalised_rank > 1 || d->transform_count <= 1) return false;
  const int64_t h = d->length / 2 + 1;
  const zeb_dft_row_side input = {d->input_distance, d->input_stride, forward ? d->length : h, forward ? 1 : 2};
  const zeb_dft_row_side output = {d->output_distance, d->output_stride, forward ? h : d->length, forward ? 2 : 1};
  return zeb_dft_rows_reach_other(in - out, input, output, d->transform_count) != 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_fwd_out)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  const bool cc = complex_values(d);
  return run(d, d->plan.real_node_forward, at(in, d->input_offset, false), at(out, d->output_offset, cc), [&] {
    return Road{d->plan.real_node_forward, cc ? ZEB_SFX(zeb_dft_compute_forward_dz_out) : ZEB_PACKED_FWD_OUT, nullptr,
                cc ? zeb_dft_compute_forward_dz_out_par : zeb_dft_compute_forward_d_out_par, nullptr, true};
  });
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_bwd_out)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  const bool cc = complex_values(d);
  return run(d, d->plan.real_node_backward, at(in, d->input_offset, cc), at(out, d->output_offset, false), [&] {
    return Road{d->plan.real_node_backward, cc ? ZEB_SFX(zeb_dft_compute_backward_zd_out) : ZEB_PACKED_BWD_OUT, nullptr,
                cc ? zeb_dft_compute_backward_zd_out_par : zeb_dft_compute_backward_d_out_par, nullptr, false};
  });
}

// Out of place on a node whose kernels call a real codelet on the
// half-spectrum layout: a single unscaled transform on one user thread
// calls the codelet straight from here (a layer less for the shortest
// calls), anything else takes the entries above.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_fwd_codelet)(dfti_descriptor* d, void* in, void* out, void* p3,
                                                            void* p4) {
  if (!(d->flags & ZEB_DFT_FLAG_DIRECT_KERNEL) || !(d->plan.forward_scale == 1.0))
    return ZEB_SFX(zeb_dft_d1d_compute_fwd_out)(d, in, out, p3, p4);
  d->node_call[0].codelet(at(in, d->input_offset, false), at(out, d->output_offset, complex_values(d)), d->real_plan,
                          d->workspace);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_bwd_codelet)(dfti_descriptor* d, void* in, void* out, void* p3,
                                                            void* p4) {
  if (!(d->flags & ZEB_DFT_FLAG_DIRECT_KERNEL) || !(d->plan.backward_scale == 1.0))
    return ZEB_SFX(zeb_dft_d1d_compute_bwd_out)(d, in, out, p3, p4);
  d->node_call[1].codelet(at(in, d->input_offset, complex_values(d)), at(out, d->output_offset, false), nullptr,
                          d->workspace);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_fwd_in)(dfti_descriptor* d, void* data, void*, void*, void*) {
  double* in = at(data, d->input_offset, false);
  if (complex_values(d)) {
    double* out = at(data, d->output_offset, true);
    return run(d, d->plan.real_node_forward, in, out, [&] {
      return Road{d->plan.real_node_forward, ZEB_SFX(zeb_dft_compute_forward_dz), nullptr,
                  zeb_dft_compute_forward_dz_par, nullptr, true};
    }, [&] { return !rows_cross(d, in, out, true); });
  }
  return run(d, d->plan.real_node_forward, in, in, [&] {
    return Road{d->plan.real_node_forward, nullptr, ZEB_PACKED_FWD_IN, nullptr, zeb_dft_compute_forward_d_par, true};
  });
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_compute_bwd_in)(dfti_descriptor* d, void* data, void*, void*, void*) {
  if (complex_values(d)) {
    double* in = at(data, d->input_offset, true);
    double* out = at(data, d->output_offset, false);
    return run(d, d->plan.real_node_backward, in, out, [&] {
      return Road{d->plan.real_node_backward, ZEB_SFX(zeb_dft_compute_backward_zd), nullptr,
                  zeb_dft_compute_backward_zd_par, nullptr, false};
    }, [&] { return !rows_cross(d, in, out, false); });
  }
  double* in = at(data, d->input_offset, false);
  return run(d, d->plan.real_node_backward, in, in, [&] {
    return Road{d->plan.real_node_backward, nullptr, ZEB_PACKED_BWD_IN, nullptr, zeb_dft_compute_backward_d_par, false};
  });
}
