// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Serial out-of-place batch drivers: count transforms of a committed complex
// descriptor on the calling thread, walking the transforms of the batch and
// the dimensions of the chain and calling each node's kernel, which scales.
#include <cstring>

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

// Carries a batch from input to output, with separate strides and distances for the two sides.
// drive_out parts split from interleaved storage, and interleaved_out tries the block, codelet and
// fetched-row routes before looping over single transforms. Where a transform needs more than one
// pass, only the first reads the input; the later passes work in place on the output and so must
// use the output strides. The first nonzero status ends the batch.
ZEB_BUILD_NS_BEGIN
namespace {
#include "dft/complex1d/batch_stream.h"
#include "dft/complex1d/batch_walk.h"
#include "dft/complex1d/codelet_batch.h"

zeb_dft_kernel kernel_of(const dfti_descriptor* q, bool forward) {
  return forward ? q->plan.node_forward : q->plan.node_backward;
}

// Rank 1 only; other ranks answer 6. The output stride decides first: if it is not 1, the kernel
// cannot write its result straight to the output, and each transform is staged through a shared
// buffer. With a contiguous output, the input stride then chooses between a direct kernel call and
// a gather.
int split_out(dfti_descriptor* d, zeb_dft_split_pair* in, zeb_dft_split_pair* out, int64_t count,
              void* work, bool forward) {
  if (d->normalised_rank != 1) return 6;
  const int64_t n = d->length, is = d->input_stride, os = d->output_stride;
  const int64_t din = d->input_distance, dout = d->output_distance;
  const zeb_dft_kernel k = kernel_of(d, forward);
  const int a = zeb_serv_work_alignment();
  double *ir = in->re, *ii = in->im, *orr = out->re, *oi = out->im;
  zeb_dft_split_pair staged{};
  char* buf = nullptr;
  if (os != 1 && !(buf = split_buffer(n, a, &staged))) return 1;
  int status = 0;
  for (int64_t t = 0; t < count && status == 0; ++t) {
    zeb_dft_split_pair src{ir, ii}, dst{orr, oi};
    if (buf) {
      status = split_staged(k, d, &staged, ir, ii, is, orr, oi, os, work);
    } else if (is == 1) {
      status = k(&src, &dst, d, work);
    } else {
      // Gathered straight into the contiguous output and transformed there.
      ZEB_ZSTRIDED(zeb_dft_z_strided_gather)(n, 1, orr, 0, ir, is, 0);
      ZEB_ZSTRIDED(zeb_dft_z_strided_gather)(n, 1, oi, 0, ii, is, 0);
      // The output now holds the gathered input, so it is both source and destination.
      status = k(&dst, &dst, d, work);
    }
    // Each array holds one double per point, so the distances apply without doubling.
    ir += din;
    ii += din;
    orr += dout;
    oi += dout;
  }
  if (buf) zeb_serv_thread_buffer_free(buf);
  return status;
}

// One rank-1 transform from in to out; a strided output goes through the
// call's line buffer buf.
int rank1_out(dfti_descriptor* d, char* in, char* out, zeb_dft_kernel k, void* work, char* buf) {
  const int64_t n = d->length, is = d->input_stride, os = d->output_stride;
  if (os == 1) {
    // With output ordering 49 even a contiguous input is first copied to the output and
    // transformed there, so the kernel is then called with equal pointers.
    if (is == 1 && d->output_ordering != 49) return k(in, out, d, work);
    ZEB_SFX(zeb_dft_block_gather)(n, 1, out, 0, in, is, 0);
    return k(out, out, d, work);
  }
  ZEB_SFX(zeb_dft_block_gather)(n, 1, buf, 0, in, is, 0);
  const int status = k(buf, buf, d, work);
  // Skipped after a failed kernel, which leaves this transform's output points unwritten.
  if (status == 0) ZEB_SFX(zeb_dft_block_scatter)(n, 1, buf, 0, out, os, 0);
  return status;
}

// Every transform of rank 3 or more: planes of dimensions 0 and 1 from in to
// out, then the further dimensions in place on out.
int walk_out(dfti_descriptor* d, char* in, char* out, bool forward, void* work) {
  Walk w;
  walk_init(w, d, forward);
  Odometer planes;
  do {
    int st = ZEB_SFX(zeb_dft_z_slab2d_out)(in + planes.offset(w, w.is) * 16, out + planes.offset(w, w.os) * 16,
                                           &w.is[0], &w.is[1], &w.os[0], &w.os[1], w.kernel[0], w.kernel[1], d,
                                           work);
    if (st != 0) return st;
  } while (planes.advance(w, 2, -1));
  // The planes are in the output by now, so the walk over the further dimensions takes the output
  // strides, not the input ones.
  return walk_columns(w, out, w.os, work);
}

int interleaved_out(dfti_descriptor* d, char* in, char* out, int64_t count, void* work, bool forward) {
  const int rank = d->normalised_rank;
  const zeb_dft_kernel k0 = kernel_of(d, forward);
  const int64_t din = d->input_distance, dout = d->output_distance;
  // Both distances must be 1, since a block call takes neighbouring transforms on both sides. A
  // batch packed that way on one side only goes through the routes below.
  if (din == 1 && dout == 1 && d->length != 1) {
    if (rank == 1) return ZEB_SFX(zeb_dft_z_batch_block_out)(d, in, out, k0, count, work);
    if (rank == 2) {
      dfti_descriptor* q1 = d->next;
      const int64_t is1 = q1->input_stride, os1 = q1->output_stride, os0 = d->output_stride;
      // The first pass runs dimension 0 once for each index of dimension 1: lengths 8 and 4 with
      // count 3 give 4 calls of three length-8 transforms. The second pass then makes 8 calls of
      // three length-4 transforms.
      for (int64_t l = 0; l < q1->length; ++l) {
        int st = ZEB_SFX(zeb_dft_z_batch_block_out)(d, in + l * is1 * 16, out + l * os1 * 16, k0, count, work);
        if (st != 0) return st;
      }
      // The second pass reads and writes the output: a private copy of node 1
      // with its input stride set to the output stride.
      dfti_descriptor copy;
      // The copy is shallow: pointers in it still lead to what node 1 uses, so it must not be
      // freed as a descriptor. The committed node itself keeps its input stride for later calls.
      std::memcpy(static_cast<void*>(&copy), q1, sizeof copy);
      copy.input_stride = os1;
      const zeb_dft_kernel k1 = kernel_of(q1, forward);
      for (int64_t i = 0; i < d->length; ++i) {
        int st = ZEB_SFX(zeb_dft_z_batch_block)(&copy, out + i * os0 * 16, k1, count, work);
        if (st != 0) return st;
      }
      return 0;
    }
  }
  const bool unit = d->input_stride == 1 && d->output_stride == 1;
  // Decided once for the whole batch and handed to both the codelet and the fetched-row route; the
  // loop at the end does not use it.
  const bool stream = unit && streams_batch(d, count, out, dout);
  if (const zeb_codelet_batch_fn batch = unit ? codelet_batch(d, forward, in, out) : nullptr) {
    // Distances are doubled because the codelet counts doubles, two to a complex point.
    batch(reinterpret_cast<const double*>(in), reinterpret_cast<double*>(out), count, 2 * din, 2 * dout, stream);
    return 0;
  }
  if (unit && uncached_batch_out(d, dout))
    return zeb_fetched_rows(k0, d, work, in, din * 16, d->length * 16, out, dout * 16, d->length * 16, count,
                            zeb_serv_work_alignment(), stream);
  char* line = nullptr;
  // Needed only for rank 1 with a strided output. A strided input alone is gathered directly into
  // the output.
  if (rank == 1 && d->output_stride != 1 && !(line = line_buffer(d->length))) return 1;
  int st = 0;
  for (int64_t t = 0; t < count && st == 0; ++t) {
    char* i_t = in + t * din * 16;
    char* o_t = out + t * dout * 16;
    // Only the input side matters here, because the prefetch covers the next transform's source.
    // The last transform has no successor, so the read-ahead stays inside the batch.
    const bool next = rank == 1 && t + 1 < count && d->input_stride == 1;
    if (next) zeb_prefetch_next_vector(i_t + din * 16, d->length * 16);
    if (rank == 1) {
      st = rank1_out(d, i_t, o_t, k0, work, line);
    } else if (rank == 2) {
      dfti_descriptor* q1 = d->next;
      st = ZEB_SFX(zeb_dft_z_slab2d_out)(i_t, o_t, &d->input_stride, &q1->input_stride, &d->output_stride,
                                         &q1->output_stride, k0, kernel_of(q1, forward), d, work);
    } else {
      st = walk_out(d, i_t, o_t, forward, work);
    }
    if (st == 0 && next) zeb_prefetch_next_vector_late(i_t + din * 16, d->length * 16);
  }
  zeb_serv_thread_buffer_free(line);
  return st;
}

// For storage 42 both in and out point to pairs of array pointers; otherwise they point to the
// interleaved points.
int drive_out(dfti_descriptor* d, void* in, void* out, int64_t count, void* work, bool forward) {
  if (d->complex_storage == 42)
    return split_out(d, static_cast<zeb_dft_split_pair*>(in), static_cast<zeb_dft_split_pair*>(out),
                     count, work, forward);
  return interleaved_out(d, static_cast<char*>(in), static_cast<char*>(out), count, work, forward);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_compute_forward_z_out)(dfti_descriptor* d, void* in, void* out, int64_t count,
                                                      void* work) {
  // Names with C linkage are not kept apart by a namespace, so the entry point takes the build's
  // suffix while its code sits in the build's namespace.
  return ZEB_BUILD_NS::drive_out(d, in, out, count, work, true);
}

extern "C" int ZEB_SFX(zeb_dft_compute_backward_z_out)(dfti_descriptor* d, void* in, void* out,
                                                       int64_t count, void* work) {
  return ZEB_BUILD_NS::drive_out(d, in, out, count, work, false);
}
