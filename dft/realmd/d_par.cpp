// Parallel real compute drivers: a batch split into contiguous shares of
// transforms, one per thread of a team, each share run by the serial driver
// of the processor's build with its own slice of the workspace.  A single
// transform of two or more dimensions, each transform the split leaves
// over, and every transform of a batch that gets no team are spread inside
// the transform over teams; a one-dimensional batch has no such spread, so
// its leftover goes through the serial driver on the calling thread.
#include "dft/realmd/d_par.h"

#include "dft/realmd/d_par_md.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/par_items.h"
#include "dft/parallel/par_region.h"
#include "dft/parallel/par_split.h"
#include "dfti/dispatch_rows.h"
#include "service/team_slices.h"

namespace {

using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);
using serial_in_fn = int32_t (*)(dfti_descriptor*, double*, int64_t, void*);

// A member of a batch split holds what the serial driver holds on its
// share: with several dimensions its staging and plane buffers
// (dft/realmd/md_bytes.h), on one dimension one row buffer or block of rows
// at a time, at most eight rows of N + 2 doubles with their padding and
// alignment.  Page multiples.
int64_t member_bytes(const dfti_descriptor* d, bool forward, const double* in, const double* out) {
  if (d->normalised_rank > 1) return zeb_rmd_serial_bytes(d, forward, in, out);
  const int64_t page = 4096;
  return (64 * (d->length + 64) + 2048 + 2 * page - 1) / page * page;
}

// run(lent) with every member's thread buffers taken first, so that a call
// short of memory answers 1 before a member writes.
template <class Run>
int32_t with_members_buffers(const dfti_descriptor* d, bool forward, const double* in, const double* out,
                             const Run& run) {
  return zeb_serv_with_slices(member_bytes(d, forward, in, out), zeb_par_team(d), run);
}

// `count` transforms from in and out (distances in doubles) one after
// another, each spread over teams on the slices of lent; a one-dimensional
// batch in one call of the serial driver on the first slice.  work: the
// dense work array of a backward transform of three or more dimensions,
// or null.
int32_t one_by_one(dfti_descriptor* d, double* in, double* out, int64_t din, int64_t dout, int64_t count,
                   bool forward, bool in_place, serial_fn serial, const zeb_serv_slices* lent, double* work) {
  if (d->normalised_rank < 2) {
    if (count == 0) return 0;
    return zeb_serv_with_slice(lent, 0, [&] { return serial(d, in, out, count, d->workspace); });
  }
  for (int64_t t = 0; t < count; ++t)
    if (int32_t st = zeb_real_par_inside(d, in + t * din, out + t * dout, forward, in_place, serial, lent, work))
      return st;
  return 0;
}

// The transforms a batch split leaves over are spread inside one by one
// after the region has written: backward with three or more dimensions
// their dense work array is taken before the region.  Only a split under
// the footprint flag, or a team of one, leaves any.
template <class Run> int32_t with_leftover_work(const dfti_descriptor* d, bool forward, const Run& run) {
  const bool leftover = (d->flags & ZEB_DFT_FLAG_LARGE_FOOTPRINT) != 0 || zeb_par_team(d) <= 1;
  if (forward || d->normalised_rank < 3 || !leftover) return run(nullptr);
  int64_t cells = d->length / 2 + 1;
  for (const dfti_descriptor* q = d->next; q; q = q->next) cells = zeb_rmd_cells(cells, q->length, 0);
  double* work = zeb_rmd_take(cells, 0);
  if (!work) return 1;  // not enough memory
  const int32_t st = run(work);
  zeb_rmd_give(work);
  return st;
}

// Conjugate-even storage.  Distances in doubles (the complex side's doubled);
// under the footprint flag the split prefers equal shares and leaves an
// uneven remainder of at most half a team to the calling thread.
int32_t conjugate_even(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place, serial_fn serial) {
  if (!in || (!in_place && !out)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  const int64_t f = d->transform_count;
  const int64_t din = d->input_distance * (forward ? 1 : 2), dout = d->output_distance * (forward ? 2 : 1);
  if (f == 1) return zeb_real_par_inside(d, in, out, forward, in_place, serial, nullptr, nullptr);
  // In place, shares are disjoint only when both views start together and
  // step alike.
  if (in_place && (in != out || din != dout))
    return zeb_real_on_caller(d, forward, in, out, nullptr, [&] { return serial(d, in, out, f, d->workspace); });
  return with_leftover_work(d, forward, [&](double* work) {
    return with_members_buffers(d, forward, in, out, [&](const zeb_serv_slices* lent) {
      zeb_par_share left;
      const int32_t st = zeb_par_batch_region(
          d,
          [&](int64_t first, int64_t count, void* w) {
            return serial(d, in + first * din, out + first * dout, count, w);
          },
          &left, lent);
      if (st != 0) return st;
      return one_by_one(d, in + left.start * din, out + left.start * dout, din, dout, left.count, forward, in_place,
                        serial, lent, work);
    });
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
    if (inside) return zeb_real_par_packed_2d(d, in, out, forward, in_place);
    return zeb_real_on_caller(d, forward, in, out, nullptr, [&] { return share(0, 1, d->workspace); });
  }
  return with_members_buffers(d, forward, in, out, [&](const zeb_serv_slices* lent) {
    return zeb_real_par_items(d, zeb_par_team(d), f, lent, share);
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
