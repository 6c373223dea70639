// 2-D real transforms whose half spectrum is held in a packed real array
// (formats 54, 55 and 56).  Forward: every row through the head's real
// kernel, then the zero-frequency column and (even N) the Nyquist column
// through the next node's real kernel, each into its own 1-D packed column
// spectrum, and the pair columns through the packed column worker.
// Backward: the pair columns first, then the real columns, the rows last.
// Out of place the half-spectrum backward has only N doubles per output
// row, so the column results go there in the Nyquist-second order, which is
// what the real backward kernels read on such a node.
// With format 54 the slot after an odd-length half spectrum (row place N+1,
// column place M+1) is written as zero, so that no row or column leaves an
// undefined double behind.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Where a packed 1-D spectrum of length n keeps its terms: first pair
// place p, Nyquist place q (even n), and the values it spans.
struct Packed {
  int64_t p, q, width;
};

Packed packed(int32_t format, int64_t n) {
  switch (format) {
    case DFTI_PACKING_HALF_SPECTRUM: return {2, n, n + 2};
    case DFTI_PACKING_REAL_PAIRS: return {1, n - 1, n};
    default: return {n % 2 == 0 ? 2 : 1, 1, n};
  }
}

bool half_spectrum(const dfti_descriptor* d) { return d->packing_format == DFTI_PACKING_HALF_SPECTRUM; }

void gather(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j] = src[j * stride];
}
void scatter(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j * stride] = src[j];
}

// A forward half spectrum of odd length ends one place before its slot.
void close_half_spectrum(const dfti_descriptor* d, double* x, int64_t n) {
  if (half_spectrum(d) && n % 2 == 1) x[n + 1] = 0.0;
}

// A half spectrum of length n (stride in doubles) as the Nyquist-second
// row R0, R(n/2), R1, I1, ... in n doubles of w.
void nyquist_second(double* w, const double* x, int64_t n, int64_t stride) {
  const int64_t first = n % 2 == 0 ? 2 : 1;
  w[0] = x[0];
  if (n % 2 == 0) w[1] = x[n * stride];
  for (int64_t j = first; j < n; ++j) w[j] = x[(j - first + 2) * stride];
}

// A real column (stride `dist`) through the next node's real forward kernel
// into its packed column spectrum of `width` values.
int32_t forward_real_column(double* col, int64_t dist, int64_t width, dfti_descriptor* next, double* w, void* work) {
  const int64_t m = next->length;
  gather(w, col, m, dist);
  if (int32_t s = next->real_node_forward(w, w, next, work)) return s;
  close_half_spectrum(next, w, m);
  scatter(col, w, width, dist);
  return 0;
}

// A packed real column of the input through the next node's real backward
// kernel into M values of an output column.
int32_t backward_real_column(const double* x, int64_t in_dist, int64_t width, double* y, int64_t out_dist,
                             bool reorder, dfti_descriptor* next, double* w, void* work) {
  const int64_t m = next->length;
  if (reorder) nyquist_second(w, x, m, in_dist);
  else gather(w, x, width, in_dist);
  if (int32_t s = next->real_node_backward(w, w, next, work)) return s;
  scatter(y, w, m, out_dist);
  return 0;
}

int32_t forward(double* in, double* out, int64_t in0, int64_t in1, int64_t out0, int64_t out1, dfti_descriptor* d,
                double* w, void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length;
  const Packed row = packed(d->packing_format, n), col = packed(d->packing_format, m);
  for (int64_t i = 0; i < m; ++i) {
    double* x = in + i * in1;
    double* y = out + i * out1;
    double* r = out0 == 1 ? y : w;
    int32_t s;
    if (out0 == 1 && (x == y || in0 == 1)) {
      s = d->real_node_forward(x, y, d, work);
    } else {
      gather(r, x, n, in0);
      s = d->real_node_forward(r, r, d, work);
    }
    if (s) return s;
    close_half_spectrum(d, r, n);
    if (r == w) scatter(y, w, row.width, out0);
  }
  if (m <= 1) return 0;
  if (int32_t s = forward_real_column(out, out1, col.width, next, w, work)) return s;
  if (n % 2 == 0)
    if (int32_t s = forward_real_column(out + row.q * out0, out1, col.width, next, w, work)) return s;
  if (n <= 2) return 0;
  return ZEB_SFX(zeb_dft_rmd_d_cols)(out, out, &out0, &out1, &out0, &out1, d, next->node_forward, w, work, row.p,
                                     row.p, (n - 1) / 2);
}

int32_t backward(double* in, double* out, int64_t in0, int64_t in1, int64_t out0, int64_t out1, dfti_descriptor* d,
                 double* w, void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length;
  const Packed row = packed(d->packing_format, n), col = packed(d->packing_format, m);
  // Out of place, a half spectrum is rearranged into the Nyquist-second
  // order of N doubles: the intermediate rows and the real columns.
  const bool reorder = half_spectrum(d) && in != out;
  const Packed mid = reorder ? packed(DFTI_PACKING_NYQUIST_SECOND, n) : row;
  const int64_t width = reorder ? n : row.width;
  if (m > 1) {
    if (int32_t s = ZEB_SFX(zeb_dft_rmd_d_cols)(in, out, &in0, &in1, &out0, &out1, d, next->node_backward, w, work,
                                                row.p, mid.p, (n - 1) / 2))
      return s;
    if (int32_t s = backward_real_column(in, in1, col.width, out, out1, reorder, next, w, work)) return s;
    if (n % 2 == 0)
      if (int32_t s = backward_real_column(in + row.q * in0, in1, col.width, out + mid.q * out0, out1, reorder, next,
                                           w, work))
        return s;
    for (int64_t i = 0; i < m && n > 1; ++i) {
      double* y = out + i * out1;
      if (out0 == 1) {
        if (int32_t s = d->real_node_backward(y, y, d, work)) return s;
        continue;
      }
      gather(w, y, width, out0);
      if (int32_t s = d->real_node_backward(w, w, d, work)) return s;
      scatter(y, w, n, out0);
    }
    return 0;
  }
  double* r = out0 == 1 ? out : w;
  if (reorder) {
    nyquist_second(r, in, n, in0);
  } else if (out0 == 1 && in0 == 1) {
    return d->real_node_backward(in, out, d, work);
  } else {
    gather(r, in, row.width, in0);
  }
  if (int32_t s = d->real_node_backward(r, r, d, work)) return s;
  if (r == w) scatter(out, w, n, out0);
  return 0;
}

// One work block for a row or real column (up to L + 2 doubles) and eight
// complex columns of M values.
double* take_block(const dfti_descriptor* d) {
  const int64_t l = d->max_length + (half_spectrum(d) ? 2 : 0), m8 = 8 * d->next->length;
  return zeb_rmd_take(l > m8 ? l : m8, 0);
}

using Entry = int32_t (*)(double*, double*, int64_t, int64_t, int64_t, int64_t, dfti_descriptor*, double*, void*);

int32_t entry(Entry e, double* in, double* out, const int64_t* in0, const int64_t* in1, const int64_t* out0,
              const int64_t* out1, dfti_descriptor* d, void* work) {
  double* w = take_block(d);
  if (!w) return 1;
  const int32_t s = e(in, out, *in0, *in1, *out0, *out1, d, w, work);
  zeb_rmd_give(w);
  return s;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_fwd_entry)(double* in, double* out, const int64_t* in0, const int64_t* in1,
                                                    const int64_t* out0, const int64_t* out1, dfti_descriptor* d,
                                                    void* work) {
  return entry(forward, in, out, in0, in1, out0, out1, d, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_bwd_entry)(double* in, double* out, const int64_t* in0, const int64_t* in1,
                                                    const int64_t* out0, const int64_t* out1, dfti_descriptor* d,
                                                    void* work) {
  return entry(backward, in, out, in0, in1, out0, out1, d, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_batch)(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                int32_t direction, void* work) {
  if (d->normalised_rank != 2) return ZEB_DFT_NOT_IMPLEMENTED;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t in0 = d->input_stride, in1 = d->next->input_stride;
  const int64_t out0 = in_place ? in0 : d->output_stride, out1 = in_place ? in1 : d->next->output_stride;
  const int64_t od = in_place ? d->input_distance : d->output_distance;
  if (in_place) out = in;
  auto e = direction == 0 ? ZEB_SFX(zeb_dft_rmd_d_fwd_entry) : ZEB_SFX(zeb_dft_rmd_d_bwd_entry);
  for (int64_t t = 0; t < count; ++t)
    if (int32_t s = e(in + t * d->input_distance, out + t * od, &in0, &in1, &out0, &out1, d, work)) return s;
  return 0;
}
