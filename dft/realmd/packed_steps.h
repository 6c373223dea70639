// The steps of a 2-D real transform in a packed format (54, 55, 56) that
// the serial entries run over the whole plane and the threads of a team
// over their share of rows: the forward row pass and the two real columns
// (the backward row pass is the conjugate-even one, plane::backward_rows).
// Included inside a build namespace, after dft/realmd/plane_steps.h.
// With format 54 the slot after an odd-length half spectrum (row place
// N+1, column place M+1) is written as zero, so that no row or column
// leaves an undefined double behind.
#ifndef ZEB_DFT_REALMD_PACKED_STEPS_H
#define ZEB_DFT_REALMD_PACKED_STEPS_H

namespace packed {

using plane::gather_reals;
using plane::scatter_reals;

// Where a packed 1-D spectrum of length n keeps its terms: first pair
// place p, Nyquist place q (even n), and the values it spans.
struct Layout {
  int64_t p, q, width;
};

inline Layout layout(int32_t format, int64_t n) {
  switch (format) {
    case DFTI_PACKING_HALF_SPECTRUM: return {2, n, n + 2};
    case DFTI_PACKING_REAL_PAIRS: return {1, n - 1, n};
    default: return {n % 2 == 0 ? 2 : 1, 1, n};
  }
}

inline bool half_spectrum(const dfti_descriptor* d) { return d->packing_format == DFTI_PACKING_HALF_SPECTRUM; }

// Out of place a half-spectrum backward keeps N doubles per output row, so
// its column results (and the real columns it hands to the kernels) are in
// the Nyquist-second order there.
inline Layout backward_out_layout(const dfti_descriptor* d, bool reorder) {
  return layout(reorder ? DFTI_PACKING_NYQUIST_SECOND : d->packing_format, d->length);
}

// A forward half spectrum of odd length ends one place before its slot.
inline void close_half_spectrum(const dfti_descriptor* d, double* x, int64_t n) {
  if (half_spectrum(d) && n % 2 == 1) x[n + 1] = 0.0;
}

// A half spectrum of length n (stride in doubles) as the Nyquist-second
// row R0, R(n/2), R1, I1, ... in n doubles of w.
inline void nyquist_second(double* w, const double* x, int64_t n, int64_t stride) {
  const int64_t first = n % 2 == 0 ? 2 : 1;
  w[0] = x[0];
  if (n % 2 == 0) w[1] = x[n * stride];
  for (int64_t j = first; j < n; ++j) w[j] = x[(j - first + 2) * stride];
}

// Forward rows: `rows` real rows (in0, in1) through the head's real
// forward kernel into packed rows of the output (out0, out1); in place the
// caller passes one array and its strides twice.  w holds N + 2 doubles.
inline int32_t forward_rows(double* in, double* out, int64_t in0, int64_t in1, int64_t out0, int64_t out1,
                            int64_t rows, zeb_dft_kernel kernel, dfti_descriptor* d, double* w, void* work) {
  const int64_t n = d->length, width = layout(d->packing_format, n).width;
  for (int64_t i = 0; i < rows; ++i) {
    double* x = in + i * in1;
    double* y = out + i * out1;
    double* r = out0 == 1 ? y : w;
    int32_t s;
    if (out0 == 1 && (x == y || in0 == 1)) {
      s = kernel(x, y, d, work);
    } else {
      gather_reals(r, x, n, in0);
      s = kernel(r, r, d, work);
    }
    if (s) return s;
    close_half_spectrum(d, r, n);
    if (r == w) scatter_reals(y, w, width, out0);
  }
  return 0;
}

// A real column (stride `dist`) through the next node's real forward kernel
// into its packed column spectrum of `width` values.
inline int32_t forward_real_column(double* col, int64_t dist, int64_t width, dfti_descriptor* next, double* w,
                                   void* work) {
  const int64_t m = next->length;
  gather_reals(w, col, m, dist);
  if (int32_t s = next->plan.real_node_forward(w, w, next, work)) return s;
  close_half_spectrum(next, w, m);
  scatter_reals(col, w, width, dist);
  return 0;
}

// A packed real column of the input through the next node's real backward
// kernel into M values of an output column.
inline int32_t backward_real_column(const double* x, int64_t in_dist, int64_t width, double* y, int64_t out_dist,
                                    bool reorder, dfti_descriptor* next, double* w, void* work) {
  const int64_t m = next->length;
  if (reorder) nyquist_second(w, x, m, in_dist);
  else gather_reals(w, x, width, in_dist);
  if (int32_t s = next->plan.real_node_backward(w, w, next, work)) return s;
  scatter_reals(y, w, m, out_dist);
  return 0;
}

// The zero-frequency column and (even N) the Nyquist column of a plane
// whose rows are done, in place in the output (forward).
inline int32_t forward_real_columns(double* out, int64_t out0, int64_t out1, dfti_descriptor* d, double* w,
                                    void* work) {
  const int64_t width = layout(d->packing_format, d->next->length).width;
  if (int32_t s = forward_real_column(out, out1, width, d->next, w, work)) return s;
  if (d->length % 2 != 0) return 0;
  return forward_real_column(out + layout(d->packing_format, d->length).q * out0, out1, width, d->next, w, work);
}

// The same backward, from the input's real columns into the output's.
inline int32_t backward_real_columns(const double* in, double* out, int64_t in0, int64_t in1, int64_t out0,
                                     int64_t out1, bool reorder, dfti_descriptor* d, double* w, void* work) {
  const int64_t width = layout(d->packing_format, d->next->length).width;
  if (int32_t s = backward_real_column(in, in1, width, out, out1, reorder, d->next, w, work)) return s;
  if (d->length % 2 != 0) return 0;
  const int64_t q_in = layout(d->packing_format, d->length).q, q_out = backward_out_layout(d, reorder).q;
  return backward_real_column(in + q_in * in0, in1, width, out + q_out * out0, out1, reorder, d->next, w, work);
}

}  // namespace packed

#endif
