// Backward conjugate-even-to-real transform of one plane, columns first.
// Column 0 and (even N) the Nyquist column are conjugate-even along
// dimension 1 and go through the next node's real backward kernel; the
// complex columns 1 ... (N-1)/2 through its complex kernel, up to eight at a
// time.  Every column leaves its results in its own slots of an
// intermediate plane, whose rows are then half spectra of length N for the
// head's real backward kernel.  Out of place the intermediate plane is the
// output in the order the row kernel reads there (R0, R(N/2), Re X1, Im X1,
// ...); in place it is the caller's array only when each result slot is the
// input element it came from (unit strides, output rows twice the input
// rows, one address), and otherwise a zeroed temporary plane.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Where the column results go: row j starts at d + j * row (doubles); the
// real part of complex column k (1 <= k <= c) lies at first + (k - 1) * step,
// its imaginary part `im` further on; the Nyquist column's value at nyq.
struct Plane {
  double* d;
  int64_t row, first, step, im, nyq;
};

// count complex values from src (stride in doubles) to dst as pairs.
void copy_pairs(double* dst, const double* src, int64_t count, int64_t stride) {
  for (int64_t k = 0; k < count; ++k) {
    dst[2 * k] = src[k * stride];
    dst[2 * k + 1] = src[k * stride + 1];
  }
}

void gather_reals(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j] = src[j * stride];
}
void scatter_reals(double* dst, const double* src, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) dst[j * stride] = src[j];
}

// The stored half of a conjugate-even sequence of length len (values at a
// stride in complex values) laid out for a real backward kernel in `w`:
// X0 ... X(len/2) as pairs (in place), or R0, R(len/2) (even len), X1, X2,
// ... in len doubles (out of place).
void conjugate_even_row(double* w, const double* x, int64_t len, int64_t stride, bool in_place) {
  if (in_place) {
    copy_pairs(w, x, len / 2 + 1, 2 * stride);
    return;
  }
  const bool even = len % 2 == 0;
  w[0] = x[0];
  if (even) w[1] = x[2 * (len / 2) * stride];
  copy_pairs(w + (even ? 2 : 1), x + 2 * stride, (len - 1) / 2, 2 * stride);
}

// A real column of dimension 1 (column 0 or the Nyquist column) through the
// next node's real kernel into slot `slot` of every intermediate row.
int32_t real_column(const double* x, int64_t is1, const Plane& p, int64_t slot, dfti_descriptor* next, double* w,
                    bool in_place, void* work) {
  const int64_t m = next->length;
  conjugate_even_row(w, x, m, is1, in_place);
  if (int32_t s = next->real_node_backward(w, w, next, work)) return s;
  scatter_reals(p.d + slot, w, m, p.row);
  return 0;
}

// Complex columns 1 ... c through the next node's complex kernel, eight at
// a time in w.
int32_t complex_columns(const double* in, int64_t is0, int64_t is1, int64_t c, const Plane& p,
                        dfti_descriptor* next, double* w, void* work) {
  const int64_t m = next->length;
  for (int64_t k = 1; k <= c; k += 8) {
    const int64_t v = c - k + 1 < 8 ? c - k + 1 : 8;
    ZEB_SFX(zeb_dft_block_gather)(m, v, w, m, in + 2 * k * is0, is1, is0);
    for (int64_t j = 0; j < v; ++j)
      if (int32_t s = next->node_backward(w + 2 * j * m, w + 2 * j * m, next, work)) return s;
    // Row by row, so that each row of the plane takes the block's values
    // in one run instead of one cache line per value.
    double* slots = p.d + p.first + (k - 1) * p.step;
    for (int64_t r = 0; r < m; ++r) {
      double* row = slots + r * p.row;
      for (int64_t j = 0; j < v; ++j) {
        row[j * p.step] = w[2 * (j * m + r)];
        row[j * p.step + p.im] = w[2 * (j * m + r) + 1];
      }
    }
  }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_plane)(double* in, double* out, const int64_t* is0_, const int64_t* is1_,
                                                     const int64_t* os0_, const int64_t* os1_, dfti_descriptor* d,
                                                     void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length, h = n / 2, c = (n - 1) / 2, l = d->max_length;
  const int64_t is0 = *is0_, is1 = *is1_, os0 = *os0_, os1 = *os1_;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t wide = m * (n < 8 ? n : 8);
  double* w = zeb_rmd_take(wide > l + 2 ? wide : l + 2, 0);
  if (!w) return 1;
  double* t = nullptr;
  Plane p = {out, os1, 0, 0, 0, 0};
  if (!in_place) {
    p = {out, os1, (n % 2 == 0 ? 2 : 1) * os0, 2 * os0, os0, os0};
  } else if (os0 == 1 && is0 == 1 && os1 == 2 * is1 && in == out) {
    p = {out, os1, 2, 2, 1, 2 * h};
  } else if (n > 1 && m > 1) {
    t = zeb_rmd_take((h + 1) * m, 1);
    if (!t) {
      zeb_rmd_give(w);
      return 1;
    }
    p = {t, 2 * h + 2, 2, 2, 1, 2 * h};
  }
  int32_t s = 0;
  if (m > 1) {
    s = real_column(in, is1, p, 0, next, w, in_place, work);
    if (s == 0 && c > 0) s = complex_columns(in, is0, is1, c, p, next, w, work);
    if (s == 0 && n % 2 == 0) s = real_column(in + 2 * h * is0, is1, p, p.nyq, next, w, in_place, work);
    const bool direct = os0 == 1 && p.d == out;
    for (int64_t j = 0; j < m && s == 0 && n > 1; ++j) {
      double* row = p.d + j * p.row;
      if (direct) {
        s = d->real_node_backward(row, out + j * os1, d, work);
        continue;
      }
      if (in_place) copy_pairs(w, row, h + 1, 2);
      else gather_reals(w, row, n, os0);
      s = d->real_node_backward(w, w, d, work);
      if (s == 0) scatter_reals(out + j * os1, w, n, os0);
    }
  } else {
    double* r = os0 == 1 ? out : w;
    conjugate_even_row(r, in, n, is0, in_place);
    s = d->real_node_backward(r, r, d, work);
    if (s == 0 && r != out) scatter_reals(out, w, n, os0);
  }
  zeb_rmd_give(t);
  zeb_rmd_give(w);
  return s;
}
