// Parallel real compute drivers: a batch split into contiguous shares of
// transforms, one per thread of a team, each share run by the serial driver
// of the processor's build with its own slice of the workspace.  A single
// transform of two or more dimensions, each transform the split leaves
// over, and every transform of a batch that gets no team are spread inside
// the transform over teams; a one-dimensional batch has no such spread, so
// its leftover goes through the serial driver on the calling thread.
#include "dft/realmd/d_par.h"

#include "dft/realmd/d_par_md.h"
#include "dft/parallel/par_region.h"
#include "dft/parallel/par_split.h"
#include "dfti/dispatch_rows.h"
#include "service/thread_lend.h"

namespace {

using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);
using serial_in_fn = int32_t (*)(dfti_descriptor*, double*, int64_t, void*);

// A member of a one-dimensional batch holds one row buffer or block of rows
// at a time: at most eight rows of N + 2 doubles with their padding, and its
// alignment.  Page multiples.
int64_t member_bytes(const dfti_descriptor* d) {
  const int64_t page = 4096;
  return (64 * (d->length + 64) + 2048 + 2 * page - 1) / page * page;
}

// run(lent) with the members' thread buffers of a one-dimensional batch
// taken first, so that a call short of memory answers 1 before a member
// writes (service/thread_lend.h).
template <class Run> int32_t with_members_buffers(const dfti_descriptor* d, const Run& run) {
  if (d->normalised_rank != 1) return run(nullptr);
  return zeb_serv_with_slices(member_bytes(d), zeb_par_team(d), run);
}

// `count` transforms from in and out (distances in doubles) one after
// another, each spread over teams; a one-dimensional batch in one call of
// the serial driver (on the first member's slice of lent).
int32_t one_by_one(dfti_descriptor* d, double* in, double* out, int64_t din, int64_t dout, int64_t count,
                   bool forward, bool in_place, serial_fn serial, const zeb_serv_slices* lent = nullptr) {
  if (d->normalised_rank < 2) {
    if (count == 0) return 0;
    return zeb_serv_with_slice(lent, 0, [&] { return serial(d, in, out, count, d->workspace); });
  }
  for (int64_t t = 0; t < count; ++t)
    if (int32_t st = zeb_real_par_inside(d, in + t * din, out + t * dout, forward, in_place, serial)) return st;
  return 0;
}

// Conjugate-even storage.  Distances in doubles (the complex side's doubled);
// under the footprint flag the split prefers equal shares and leaves an
// uneven remainder of at most half a team to the calling thread.
int32_t conjugate_even(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place, serial_fn serial) {
  if (!in || (!in_place && !out)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  const int64_t f = d->transform_count;
  const int64_t din = d->input_distance * (forward ? 1 : 2), dout = d->output_distance * (forward ? 2 : 1);
  if (f == 1) return one_by_one(d, in, out, din, dout, 1, forward, in_place, serial);
  // In place, shares are disjoint only when both views start together and
  // step alike.
  if (in_place && (in != out || din != dout)) return serial(d, in, out, f, d->workspace);
  return with_members_buffers(d, [&](const zeb_serv_slices* lent) {
    zeb_par_share left;
    const int32_t st = zeb_par_batch_region(
        d,
        [&](int64_t first, int64_t count, void* work) {
          return serial(d, in + first * din, out + first * dout, count, work);
        },
        &left, lent);
    if (st != 0) return st;
    return one_by_one(d, in + left.start * din, out + left.start * dout, din, dout, left.count, forward, in_place,
                      serial, lent);
  });
}

// Packed formats: the block split over a team of at most f threads.  A
// single 2-D transform is spread inside over teams, unless its columns (or,
// backward out of place, its rows) are of length one, which the serial
// driver handles.
template <class Share>
int32_t packed(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place, const Share& share) {
  const int64_t f = d->transform_count;
  if (f == 1) {
    const bool inside = d->normalised_rank == 2 &&
                        (forward || (d->next->length > 1 && (in_place || d->length > 1)));
    return inside ? zeb_real_par_packed_2d(d, in, out, forward, in_place) : share(0, 1, d->workspace);
  }
  const int64_t team = zeb_par_team(d);
  return with_members_buffers(d, [&](const zeb_serv_slices* lent) {
    return zeb_par_region(
        team < f ? team : f,
        [&](int64_t h, int64_t n) -> int32_t {
          const zeb_par_share s = zeb_par_block_share(f, n, h);
          return s.count == 0 ? 0 : share(s.start, s.count, zeb_par_work_of(d, h));
        },
        lent);
  });
}

int32_t packed_out(dfti_descriptor* d, double* in, double* out, bool forward, serial_fn serial) {
  if (!in || !out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return packed(d, in, out, forward, false, [&](int64_t first, int64_t count, void* work) {
    return serial(d, in + first * d->input_distance, out + first * d->output_distance, count, work);
  });
}

int32_t packed_in(dfti_descriptor* d, double* data, bool forward, serial_in_fn serial) {
  if (!data) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return packed(d, data, data, forward, true, [&](int64_t first, int64_t count, void* work) {
    return serial(d, data + first * d->input_distance, count, work);
  });
}

}  // namespace

extern "C" int32_t zeb_dft_compute_forward_dz_out_par(dfti_descriptor** d, double* in, double* out) {
  return conjugate_even(*d, in, out, true, false, zeb_dft_compute_forward_dz_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_out_par(dfti_descriptor** d, double* in, double* out) {
  return conjugate_even(*d, in, out, false, false, zeb_dft_compute_backward_zd_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_dz_par(dfti_descriptor** d, double* in, double* out) {
  return conjugate_even(*d, in, out, true, true, zeb_dft_compute_forward_dz_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_zd_par(dfti_descriptor** d, double* in, double* out) {
  return conjugate_even(*d, in, out, false, true, zeb_dft_compute_backward_zd_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_d_out_par(dfti_descriptor** d, double* in, double* out) {
  return packed_out(*d, in, out, true, zeb_dft_compute_forward_d_out_dispatch);
}

// The out-of-place layout read and written through one array would let one
// thread's output overwrite another's input: refused.
extern "C" int32_t zeb_dft_compute_backward_d_out_par(dfti_descriptor** d, double* in, double* out) {
  if (in == out) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return packed_out(*d, in, out, false, zeb_dft_compute_backward_d_out_dispatch);
}

extern "C" int32_t zeb_dft_compute_forward_d_par(dfti_descriptor** d, double* data) {
  return packed_in(*d, data, true, zeb_dft_compute_forward_d_dispatch);
}

extern "C" int32_t zeb_dft_compute_backward_d_par(dfti_descriptor** d, double* data) {
  return packed_in(*d, data, false, zeb_dft_compute_backward_d_dispatch);
}
