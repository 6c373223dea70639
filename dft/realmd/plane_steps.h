// The steps of a real 2-D plane that a serial plane worker runs over the
// whole plane and a thread of a team over its share of rows or columns:
// the forward rows, and the backward real columns and rows.  Included
// inside a build namespace, after dft/support/block_copy.h.
#ifndef ZEB_DFT_REALMD_PLANE_STEPS_H
#define ZEB_DFT_REALMD_PLANE_STEPS_H

namespace plane {

inline void gather_reals(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j] = src[j * stride];
}
inline void scatter_reals(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j * stride] = src[j];
}

// count complex values from src (stride in doubles) to dst as pairs.
inline void copy_pairs(double* dst, const double* src, int64_t count, int64_t stride) {
  for (int64_t k = 0; k < count; ++k) {
    dst[2 * k] = src[k * stride];
    dst[2 * k + 1] = src[k * stride + 1];
  }
}

// The stored half of a conjugate-even sequence of length len (values at a
// stride in complex values) laid out for a real backward kernel in `w`:
// X0 ... X(len/2) as pairs (in place), or R0, R(len/2) (even len), X1, X2,
// ... in len doubles (out of place).
inline void conjugate_even_row(double* w, const double* x, int64_t len, int64_t stride, bool in_place) {
  if (in_place) {
    copy_pairs(w, x, len / 2 + 1, 2 * stride);
    return;
  }
  const bool even = len % 2 == 0;
  w[0] = x[0];
  if (even) w[1] = x[2 * (len / 2) * stride];
  copy_pairs(w + (even ? 2 : 1), x + 2 * stride, (len - 1) / 2, 2 * stride);
}

// A conjugate-even column of dimension 1 (column 0, or the Nyquist column
// of even N; M values at stride is1 in complex values) through the next
// node's real backward kernel in w (M + 2 doubles), its M reals written
// down dst at a distance of `row` doubles.
inline int32_t backward_real_column(const double* x, int64_t is1, double* dst, int64_t row, dfti_descriptor* next,
                                    double* w, bool in_place, void* work) {
  const int64_t m = next->length;
  conjugate_even_row(w, x, m, is1, in_place);
  if (int32_t s = next->plan.real_node_backward(w, w, next, work)) return s;
  scatter_reals(dst, w, m, row);
  return 0;
}

// Forward rows: `rows` rows of N doubles (element stride is0, row distance
// is1) through the real kernel into half spectra of H complex values
// (os0, os1 in complex values); `buf` holds N + 2 doubles.
inline int32_t forward_rows(dfti_descriptor* d, zeb_dft_kernel kernel, double* in, double* out, int64_t is0,
                            int64_t is1, int64_t os0, int64_t os1, int64_t rows, double* buf, void* work) {
  const int64_t n = d->length, h = n / 2 + 1;
  for (int64_t j = 0; j < rows; ++j) {
    double* x = in + j * is1;
    double* y = out + 2 * j * os1;
    int32_t s;
    if (os0 == 1) {
      // A strided row is gathered into its own output row, which has room.
      if (is0 != 1) gather_reals(y, x, n, is0);
      s = kernel(is0 == 1 ? x : y, y, d, work);
    } else {
      if (is0 != 1) gather_reals(buf, x, n, is0);
      s = kernel(is0 == 1 ? x : buf, buf, d, work);
      if (s == 0) ZEB_SFX(zeb_dft_block_scatter)(h, 1, buf, 0, y, os0, 0);
    }
    if (s) return s;
  }
  return 0;
}

// Backward rows in place: `rows` rows of the output (element stride os0,
// row distance os1, doubles), each holding `width` doubles of a half
// spectrum in the layout the real kernel reads, become N reals; `w` holds
// `width` doubles.
inline int32_t backward_rows(dfti_descriptor* d, zeb_dft_kernel kernel, double* out, int64_t os0, int64_t os1,
                             int64_t rows, int64_t width, double* w, void* work) {
  const int64_t n = d->length;
  for (int64_t j = 0; j < rows; ++j) {
    double* row = out + j * os1;
    if (os0 == 1) {
      if (int32_t s = kernel(row, row, d, work)) return s;
      continue;
    }
    gather_reals(w, row, width, os0);
    if (int32_t s = kernel(w, w, d, work)) return s;
    scatter_reals(row, w, n, os0);
  }
  return 0;
}

}  // namespace plane

#endif
