// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Serial compute drivers of real descriptors: a batch of 1-D transforms on
// the calling thread, through the descriptor's node kernels, with strides
// and distances on both sides.  Rows whose strides are not 1 are staged
// through an aligned row buffer of the calling thread; in place, a batch
// whose outputs could overwrite inputs not yet read is staged whole first.
// Conjugate-even data counts complex values (storage 39) or doubles (the
// packed formats); real data counts doubles.  The packed formats' entries
// are sources of their own (packed_*.cpp), in the builds their maps name.
#include <cstdint>

#include "dft/real1d/d1d.h"
#include "dft/real1d/packed_drivers.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/rcodelets.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/row_overlap.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "dft/support/stream_rows.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// An aligned staging buffer of the calling thread, taken on first need, of
// `rows` rows of `doubles`; a size beyond 64 bits is memory there is not.
struct Buffer {
  double* p = nullptr;
  bool take(int64_t doubles, int64_t rows = 1) {
    int64_t bytes;
    if (__builtin_mul_overflow(doubles, rows, &bytes) || __builtin_mul_overflow(bytes, int64_t{8}, &bytes)) return false;
    if (!p) p = static_cast<double*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), zeb_serv_work_alignment()));
    return p != nullptr;
  }
};

// Runs body(buffer) and gives the buffer back, whatever the answer.
template <class Body>
int32_t with_buffer(Body body) {
  Buffer b;
  int32_t s = body(b);
  if (b.p) zeb_serv_thread_buffer_free(b.p);
  return s;
}

void gather(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j] = src[j * stride];
}
void scatter(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j * stride] = src[j];
}
// One strided vector of complex values, through the block movers.
void gather_complex(double* dst, const double* src, int64_t n, int64_t stride) {
  ZEB_SFX(zeb_dft_block_gather)(n, 1, dst, 0, src, stride, 0);
}
void scatter_complex(double* dst, const double* src, int64_t n, int64_t stride) {
  ZEB_SFX(zeb_dft_block_scatter)(n, 1, src, 0, dst, stride, 0);
}

int64_t half(const dfti_descriptor* d) { return d->length / 2 + 1; }

// Rows of both sides start at the same doubles: each row's kernel then
// works in place on the caller's array.
bool same_rows(const zeb_dft_row_side& a, const zeb_dft_row_side& b) {
  return static_cast<__int128>(a.distance) * a.width == static_cast<__int128>(b.distance) * b.width;
}

// Doubles of one packed row: the half spectrum holds floor(N/2) + 1 complex
// values, the other formats N doubles.
int64_t packed_length(const dfti_descriptor* d) {
  return d->packing_format == DFTI_PACKING_HALF_SPECTRUM ? 2 * half(d) : d->length;
}

// Transforms one element apart on both sides go by blocks of transforms
// (a length of 1 has nothing to interleave).
bool interleaved(const dfti_descriptor* d) {
  return d->length != 1 && d->input_distance == 1 && d->output_distance == 1;
}

// Unit-stride rows of a large batch out of place are fetched ahead of their
// transforms (dft/support/stream_rows.h): in_bytes and out_bytes per row.
// In place the lines written were just read, and there is nothing to
// fetch ahead.
bool fetches(const dfti_descriptor* d, const double* in, const double* out, int64_t in_bytes, int64_t out_bytes) {
  return in != out && d->input_stride == 1 && d->output_stride == 1 &&
         zeb_uncached_batch(d->transform_count, in_bytes + out_bytes) && out_bytes <= kStreamRowBytes;
}

// Whether a thread's count rows among them stream their output, out_step
// bytes apart.
bool streams(const dfti_descriptor* d, int64_t count, const double* out, int64_t in_bytes, int64_t out_bytes,
             int64_t out_step) {
  return zeb_streams_rows(d->transform_count, count, in_bytes + out_bytes, out, out_bytes, out_step);
}

// The batch loop of a node whose kernels call a real codelet on the
// half-spectrum layout, unscaled, for rows of unit strides; else null.  In
// place, the half-spectrum format's backward node kernel also clears a
// value behind each row: that batch takes the node kernel.
zeb_dft_rdft_batch_fn codelet_batch(const dfti_descriptor* d, bool forward) {
  if (d->input_stride != 1 || d->output_stride != 1) return nullptr;
  if (!forward && d->packing_format == DFTI_PACKING_HALF_SPECTRUM && d->placement == DFTI_IN_PLACE_MODE)
    return nullptr;
  if (forward ? d->plan.real_node_forward != ZEB_SFX(zeb_dft_d1d_rcodelet_fwd) || !(d->plan.forward_scale == 1.0)
              : d->plan.real_node_backward != ZEB_SFX(zeb_dft_d1d_rcodelet_bwd) || !(d->plan.backward_scale == 1.0))
    return nullptr;
  return d->node_call[forward ? 0 : 1].batch;
}

// The real plan object's batch of forward transforms two at a time, for
// unit-stride rows of an unscaled node that runs the plan object into
// complex values, where the plan has one; else null.
zeb_dft_rdft_two_batch_fn two_batch(const dfti_descriptor* d) {
  if (d->input_stride != 1 || d->output_stride != 1 || d->plan.real_node_forward != ZEB_SFX(zeb_dft_d1d_generic_fwd) ||
      !(d->plan.forward_scale == 1.0) || d->real_pack != ZEB_REAL_PRIM(zeb_dft_d1d_halfspec_fwd))
    return nullptr;
  return ZEB_REAL_PRIM(zeb_dft_rdft_two_batch_fwd)(d->real_plan);
}

// Forward, real rows to complex values, out of place.
int32_t forward_cce_out(dfti_descriptor* d, double* in, double* out, int64_t count, void* work) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_fwd_dz_batch)(d, in, out, count, work);
  if (interleaved(d)) return ZEB_SFX(zeb_dft_dz_batch_block_out)(d, in, out, d->plan.real_node_forward, count, work);
  if (count <= 0) return 0;
  const int64_t n = d->length, h = half(d), is = d->input_stride, os = d->output_stride;
  if (zeb_dft_rdft_two_batch_fn two = two_batch(d)) {
    const bool stream = in != out && streams(d, count, out, n * 8, h * 16, d->output_distance * 16);
    const int s = two(d->real_plan, in, out, count, d->input_distance, 2 * d->output_distance, stream, work);
    return s == 0 ? 0 : zeb_dft_prim_status_to_dfti(s);
  }
  if (fetches(d, in, out, n * 8, h * 16))
    return zeb_fetched_rows(d->plan.real_node_forward, d, work, reinterpret_cast<char*>(in), d->input_distance * 8,
                            n * 8, reinterpret_cast<char*>(out), d->output_distance * 16, h * 16, count,
                            zeb_serv_work_alignment(), streams(d, count, out, n * 8, h * 16, d->output_distance * 16));
  if (zeb_dft_rdft_batch_fn batch = codelet_batch(d, true)) {
    batch(in, out, count, d->input_distance, 2 * d->output_distance, 0);
    return 0;
  }
  return with_buffer([&](Buffer& row) -> int32_t {
  for (int64_t t = 0; t < count; ++t) {
    double* x = in + t * d->input_distance;
    double* y = out + 2 * t * d->output_distance;
    int32_t s;
    if (os == 1 && is == 1) {
      s = d->plan.real_node_forward(x, y, d, work);
    } else if (os == 1) {
      gather(y, x, n, is);
      s = d->plan.real_node_forward(y, y, d, work);
    } else {
      if (!row.take(2 * h)) return ZEB_DFT_NO_MEMORY;
      gather(row.p, x, n, is);
      s = d->plan.real_node_forward(row.p, row.p, d, work);
      scatter_complex(y, row.p, h, os);
    }
    if (s != 0) return s;
  }
  return 0;
  });
}

// Backward, complex values to real rows, out of place (or the standard
// padded layout in place).
int32_t backward_cce_out(dfti_descriptor* d, double* in, double* out, int64_t count, void* work) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_bwd_zd_batch)(d, in, out, count, work);
  if (interleaved(d)) return ZEB_SFX(zeb_dft_zd_batch_block_out)(d, in, out, d->plan.real_node_backward, count, work);
  if (count <= 0) return 0;
  const int64_t n = d->length, h = half(d), is = d->input_stride, os = d->output_stride;
  if (fetches(d, in, out, h * 16, n * 8))
    return zeb_fetched_rows(d->plan.real_node_backward, d, work, reinterpret_cast<char*>(in), d->input_distance * 16,
                            h * 16, reinterpret_cast<char*>(out), d->output_distance * 8, n * 8, count,
                            zeb_serv_work_alignment(), streams(d, count, out, h * 16, n * 8, d->output_distance * 8));
  if (zeb_dft_rdft_batch_fn batch = codelet_batch(d, false)) {
    batch(in, out, count, 2 * d->input_distance, d->output_distance, 0);
    return 0;
  }
  // The row buffer, taken at the first transform (every one needs it or
  // none), serves them all.
  return with_buffer([&](Buffer& row) -> int32_t {
  for (int64_t t = 0; t < count; ++t) {
    double* x = in + 2 * t * d->input_distance;
    double* y = out + t * d->output_distance;
    int32_t s;
    if (is == 1 && os == 1) {
      s = d->plan.real_node_backward(x, y, d, work);
    } else {
      if (!row.take(2 * h)) return ZEB_DFT_NO_MEMORY;
      gather_complex(row.p, x, h, is);
      if (os == 1) {
        s = d->plan.real_node_backward(row.p, y, d, work);
      } else {
        s = d->plan.real_node_backward(row.p, row.p, d, work);
        if (s == 0) scatter(y, row.p, n, os);
      }
    }
    if (s != 0) return s;
  }
  return 0;
  });
}

// In place with complex values: every row's real values lie where its
// complex values go (the standard padded layout) and run through the
// out-of-place driver; transforms whose outputs could reach inputs not yet
// read are read whole first (staged batch); the rest go one at a time
// through the row buffer.
int32_t forward_cce_in(dfti_descriptor* d, double* in, double* out, int64_t count, void* work) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_fwd_dz_batch_in)(d, in, out, count, work);
  const int64_t n = d->length, h = half(d), is = d->input_stride, os = d->output_stride;
  const int64_t id = d->input_distance, od = d->output_distance;
  const zeb_dft_row_side reals = {id, is, n, 1}, values = {od, os, h, 2};
  const bool staged = zeb_dft_rows_reach_later(in - out, reals, values, count);
  if (!staged && in == out && is == 1 && os == 1 && same_rows(reals, values))
    return forward_cce_out(d, in, out, count, work);
  if (count <= 0) return 0;
  return with_buffer([&](Buffer& buf) -> int32_t {
  if (staged) {
    if (!buf.take(2 * h, count)) return ZEB_DFT_NO_MEMORY;
    for (int64_t t = 0; t < count; ++t) gather(buf.p + t * 2 * h, in + t * id, n, is);
  } else if (!buf.take(2 * h)) {
    return ZEB_DFT_NO_MEMORY;
  }
  for (int64_t t = 0; t < count; ++t) {
    double* row = staged ? buf.p + t * 2 * h : buf.p;
    if (!staged) gather(row, in + t * id, n, is);
    int32_t s = d->plan.real_node_forward(row, row, d, work);
    if (s != 0) return s;
    scatter_complex(out + 2 * t * od, row, h, os);
  }
  return 0;
  });
}

int32_t backward_cce_in(dfti_descriptor* d, double* in, double* out, int64_t count, void* work) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_bwd_zd_batch)(d, in, out, count, work);
  const int64_t n = d->length, h = half(d), is = d->input_stride, os = d->output_stride;
  const int64_t id = d->input_distance, od = d->output_distance;
  const zeb_dft_row_side values = {id, is, h, 2}, reals = {od, os, n, 1};
  const bool staged = zeb_dft_rows_reach_later(in - out, values, reals, count);
  if (!staged && in == out && is == 1 && os == 1 && same_rows(values, reals))
    return backward_cce_out(d, in, out, count, work);
  return with_buffer([&](Buffer& buf) -> int32_t {
  if (staged) {
    if (!buf.take(2 * h, count > 0 ? count : 1)) return ZEB_DFT_NO_MEMORY;
    for (int64_t t = 0; t < count; ++t) gather_complex(buf.p + t * 2 * h, in + 2 * t * id, h, is);
  } else if (count <= 0) {
    return 0;
  } else if (!buf.take(2 * h)) {
    return ZEB_DFT_NO_MEMORY;
  }
  for (int64_t t = 0; t < count; ++t) {
    double* row = staged ? buf.p + t * 2 * h : buf.p;
    if (!staged) gather_complex(row, in + 2 * t * id, h, is);
    int32_t s = d->plan.real_node_backward(row, row, d, work);
    if (s != 0) return s;
    scatter(out + t * od, row, n, os);
  }
  return 0;
  });
}

}  // namespace

// Packed formats, out of place: real rows of N doubles and packed rows of L.
int32_t packed_out(dfti_descriptor* d, double* in, double* out, int64_t count, void* work, bool forward) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_d_batch)(d, in, out, count, forward ? 0 : 1, work);
  zeb_dft_kernel k = forward ? d->plan.real_node_forward : d->plan.real_node_backward;
  if (interleaved(d))
    return ZEB_SFX(zeb_dft_rmd_d_multi)(d, in, out, k, forward ? 0 : 1, count, work);
  if (count <= 0) return 0;
  const int64_t n = d->length, l = packed_length(d), is = d->input_stride, os = d->output_stride;
  const int64_t read = forward ? n : l, written = forward ? l : n;
  return with_buffer([&](Buffer& row) -> int32_t {
  for (int64_t t = 0; t < count; ++t) {
    double* x = in + t * d->input_distance;
    double* y = out + t * d->output_distance;
    int32_t s;
    if (is == 1 && os == 1) {
      s = k(x, y, d, work);
    } else if (os == 1 && forward) {
      gather(y, x, n, is);
      s = k(y, y, d, work);
    } else {
      if (!row.take(l > n ? l : n)) return ZEB_DFT_NO_MEMORY;
      gather(row.p, x, read, is);
      if (os == 1) {
        s = k(row.p, y, d, work);
      } else {
        s = k(row.p, row.p, d, work);
        if (s == 0) scatter(y, row.p, written, os);
      }
    }
    if (s != 0) return s;
  }
  return 0;
  });
}

// Packed formats in place: each row lives in L doubles at the input stride.
int32_t packed_in(dfti_descriptor* d, double* data, int64_t count, void* work, bool forward) {
  if (d->normalised_rank > 1) return ZEB_SFX(zeb_dft_rmd_d_batch)(d, data, data, count, forward ? 0 : 1, work);
  zeb_dft_kernel k = forward ? d->plan.real_node_forward : d->plan.real_node_backward;
  if (d->length != 1 && d->input_distance == 1)
    return ZEB_SFX(zeb_dft_rmd_d_multi)(d, data, data, k, forward ? 0 : 1, count, work);
  if (count <= 0) return 0;
  const int64_t l = packed_length(d), is = d->input_stride;
  return with_buffer([&](Buffer& row) -> int32_t {
  for (int64_t t = 0; t < count; ++t) {
    double* x = data + t * d->input_distance;
    int32_t s;
    if (is == 1) {
      s = k(x, x, d, work);
    } else {
      if (!row.take(l)) return ZEB_DFT_NO_MEMORY;
      gather(row.p, x, l, is);
      s = k(row.p, row.p, d, work);
      if (s == 0) scatter(x, row.p, l, is);
    }
    if (s != 0) return s;
  }
  return 0;
  });
}

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_compute_forward_dz_out)(dfti_descriptor* d, double* in, double* out,
                                                           int64_t count, void* work) {
  return forward_cce_out(d, in, out, count, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_compute_backward_zd_out)(dfti_descriptor* d, double* in, double* out,
                                                            int64_t count, void* work) {
  return backward_cce_out(d, in, out, count, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_compute_forward_dz)(dfti_descriptor* d, double* in, double* out,
                                                       int64_t count, void* work) {
  return forward_cce_in(d, in, out, count, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_compute_backward_zd)(dfti_descriptor* d, double* in, double* out,
                                                        int64_t count, void* work) {
  return backward_cce_in(d, in, out, count, work);
}
