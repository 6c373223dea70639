// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Serial in-place batch drivers: count transforms of a committed complex
// descriptor on the calling thread, in place at the input strides and
// distance; each node's kernel applies its own scale.
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/z1d.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/unrolled.h"
#include "dft/parallel/z_blocks.h"
#include "dft/support/block_copy.h"
#include "dft/support/prefetch_next.h"
#include "dft/support/stream_rows.h"
#include "service/build/build.h"
#include "service/service.h"

// Runs a batch of in-place transforms by sending it down one of several routes. drive_in parts
// split storage from interleaved storage; interleaved_in then tries, in order, blocks of adjacent
// transforms, a batch codelet and the uncached route, and otherwise loops over the transforms one
// by one. In that loop the rank picks the helper. Kernels answer with a status, and the first
// nonzero one ends the work and is returned, leaving earlier transforms already done.
ZEB_BUILD_NS_BEGIN
namespace {
#include "dft/complex1d/batch_stream.h"
#include "dft/complex1d/batch_walk.h"
#include "dft/complex1d/codelet_batch.h"

zeb_dft_kernel kernel_of(const dfti_descriptor* q, bool forward) {
  return forward ? q->plan.node_forward : q->plan.node_backward;
}

// Handles rank 1 only and answers 6 for other ranks. With a stride other than 1, each transform is
// staged through one buffer that serves the whole batch; if it cannot be had, the answer is 1 and
// no data has been touched.
int split_in(dfti_descriptor* d, zeb_dft_split_pair* data, int64_t count, void* work, bool forward) {
  if (d->normalised_rank != 1) return 6;
  const int64_t n = d->length, s = d->input_stride, dist = d->input_distance;
  const zeb_dft_kernel k = kernel_of(d, forward);
  const int a = zeb_serv_work_alignment();
  double *re = data->re, *im = data->im;
  zeb_dft_split_pair staged{};
  char* buf = nullptr;
  if (s != 1 && !(buf = split_buffer(n, a, &staged))) return 1;
  int status = 0;
  for (int64_t t = 0; t < count && status == 0; ++t) {
    zeb_dft_split_pair here{re, im};
    status = buf ? split_staged(k, d, &staged, re, im, s, re, im, s, work) : k(&here, &here, d, work);
    // Real and imaginary parts lie in separate arrays, so a distance in points is also a distance
    // in doubles.
    re += dist;
    im += dist;
  }
  if (buf) zeb_serv_thread_buffer_free(buf);
  return status;
}

// A strided transform goes through the call's line buffer buf.
int rank1_in(dfti_descriptor* d, char* data, zeb_dft_kernel k, void* work, char* buf) {
  const int64_t n = d->length, s = d->input_stride;
  if (s == 1) return k(data, data, d, work);
  ZEB_SFX(zeb_dft_block_gather)(n, 1, buf, 0, data, s, 0);
  const int status = k(buf, buf, d, work);
  // Scattered back only on success, so a failed strided transform leaves its points in data as
  // they were.
  if (status == 0) ZEB_SFX(zeb_dft_block_scatter)(n, 1, buf, 0, data, s, 0);
  return status;
}

// Transforms each plane of dimensions 0 and 1, stepping through the planes with the odometer, and
// leaves the further dimensions to walk_columns. Offsets count complex points of 16 bytes.
int walk_in(dfti_descriptor* d, char* data, bool forward, void* work) {
  Walk w;
  walk_init(w, d, forward);
  Odometer planes;
  do {
    int st = ZEB_SFX(zeb_dft_z_slab2d)(data + planes.offset(w, w.is) * 16, &w.is[0], &w.is[1], w.kernel[0],
                                       w.kernel[1], d, work);
    if (st != 0) return st;
  } while (planes.advance(w, 2, -1));
  return walk_columns(w, data, w.is, work);
}

int interleaved_in(dfti_descriptor* d, char* data, int64_t count, void* work, bool forward) {
  const int rank = d->normalised_rank;
  const zeb_dft_kernel k0 = kernel_of(d, forward);
  const int64_t dist = d->input_distance;
  // At distance 1 the transforms of the batch lie side by side, point by point, so one block call
  // takes all count of them along a dimension. Rank 3 and above falls through to the routes below.
  if (dist == 1 && d->length != 1) {
    if (rank == 1) return ZEB_SFX(zeb_dft_z_batch_block)(d, data, k0, count, work);
    if (rank == 2) {
      dfti_descriptor* q1 = d->next;
      // For lengths 8 and 4 with count 3, this pass makes 4 block calls of three length-8
      // transforms, and the next makes 8 calls of three length-4 transforms.
      for (int64_t l = 0; l < q1->length; ++l) {
        int st = ZEB_SFX(zeb_dft_z_batch_block)(d, data + l * q1->input_stride * 16, k0, count, work);
        if (st != 0) return st;
      }
      const zeb_dft_kernel k1 = kernel_of(q1, forward);
      for (int64_t i = 0; i < d->length; ++i) {
        int st = ZEB_SFX(zeb_dft_z_batch_block)(q1, data + i * d->input_stride * 16, k1, count, work);
        if (st != 0) return st;
      }
      return 0;
    }
  }
  if (const zeb_codelet_batch_fn batch = d->input_stride == 1 ? codelet_batch(d, forward, data, data) : nullptr) {
    double* x = reinterpret_cast<double*>(data);
    // The codelet takes distances in doubles: 100 points become 200.
    batch(x, x, count, 2 * dist, 2 * dist, 0);
    return 0;
  }
  if (d->input_stride == 1 && uncached_batch(d, dist, 1)) return touched_batch(d, data, dist, count, k0, work);
  char* line = nullptr;
  // Only rank 1 needs the line buffer; the higher ranks pass their strides on to the plane
  // kernels.
  if (rank == 1 && d->input_stride != 1 && !(line = line_buffer(d->length))) return 1;
  int st = 0;
  for (int64_t t = 0; t < count && st == 0; ++t) {
    char* x = data + t * dist * 16;
    // False for the last transform, so nothing beyond the batch is prefetched.
    const bool next = rank == 1 && t + 1 < count && d->input_stride == 1;
    if (next) zeb_prefetch_next_vector(x + dist * 16, d->length * 16);
    if (rank == 1) {
      st = rank1_in(d, x, k0, work, line);
    } else if (rank == 2) {
      st = ZEB_SFX(zeb_dft_z_slab2d)(x, &d->input_stride, &d->next->input_stride, k0, kernel_of(d->next, forward),
                                     d, work);
    } else {
      st = walk_in(d, x, forward, work);
    }
    if (st == 0 && next) zeb_prefetch_next_vector_late(x + dist * 16, d->length * 16);
  }
  zeb_serv_thread_buffer_free(line);
  return st;
}

// With storage 42, data points to a pair of array pointers, not to the points themselves.
int drive_in(dfti_descriptor* d, void* data, int64_t count, void* work, bool forward) {
  if (d->complex_storage == 42) return split_in(d, static_cast<zeb_dft_split_pair*>(data), count, work, forward);
  return interleaved_in(d, static_cast<char*>(data), count, work, forward);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_compute_forward_z)(dfti_descriptor* d, void* data, int64_t count, void* work) {
  return ZEB_BUILD_NS::drive_in(d, data, count, work, true);
}

extern "C" int ZEB_SFX(zeb_dft_compute_backward_z)(dfti_descriptor* d, void* data, int64_t count, void* work) {
  return ZEB_BUILD_NS::drive_in(d, data, count, work, false);
}
