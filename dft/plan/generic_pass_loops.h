/* The generic-radix pass kernels of the general plan's mixed-radix drivers:
 * every odd radix without a butterfly of its own (above 13, above 5 in the
 * SSE2 build), evaluated directly with the inputs j and r - j paired, so
 * that each root serves two outputs.  The pair sums and differences go
 * through the caller's work area, (r - 1) complex doubles, which every
 * output pair reads.  The build whose instance serves several builds defines
 * it (plan_params.h), each role and direction in a source of its own.
 * Per-build sources. */
#ifndef ZEB_DFT_PLAN_GENERIC_PASS_LOOPS_H
#define ZEB_DFT_PLAN_GENERIC_PASS_LOOPS_H

#include <stddef.h>
#include <stdint.h>

#include "dft/plan/mixed_radix.h"
#include "dft/plan/plan_params.h"

ZEB_BUILD_NS_BEGIN
#include "dft/plan/pass_loops.h"

namespace {

/* Outputs k0..k0+K-1 and their mirrors r - k of one butterfly from the pair
 * sums and differences in the work area: A = x_0 + sum c_t s_j and B = sum
 * sigma_t d_j over the pairs j in increasing order, t = j k mod r kept by
 * addition.  K outputs at once give K independent chains of sums (the
 * order within each stays as above), so that their latencies overlap. */
template <bool Fwd, int K>
__attribute__((always_inline)) inline void generic_outputs(double* dst, ptrdiff_t at, ptrdiff_t step, int32_t r,
                                                           int32_t k0, cplx x0, const double* table,
                                                           const double* row, const double* work) {
  const int32_t h = (r - 1) / 2;
  cplx a[K], b[K];
  int32_t t[K];
  for (int q = 0; q < K; ++q) {
    a[q] = x0;
    b[q] = {0.0, 0.0};
    t[q] = k0 + q;
  }
  for (int32_t j = 1; j <= h; ++j) {
    const double* p = work + 4 * (j - 1);
    for (int q = 0; q < K; ++q) {
      const double c = table[2 * t[q]], s = table[2 * t[q] + 1];
      a[q] = {a[q].re + c * p[0], a[q].im + c * p[1]};
      b[q] = {b[q].re + s * p[2], b[q].im + s * p[3]};
      t[q] += k0 + q;
      if (t[q] >= r) t[q] -= r;
    }
  }
  for (int q = 0; q < K; ++q) {
    const int32_t k = k0 + q;
    const cplx minus = {a[q].re - b[q].im, a[q].im + b[q].re}, plus = {a[q].re + b[q].im, a[q].im - b[q].re};
    cplx yk = Fwd ? minus : plus, yr = Fwd ? plus : minus;
    if (!Fwd && row) {
      yk = times_conj(yk, load(row, k));
      yr = times_conj(yr, load(row, r - k));
    }
    store(dst, at + k * step, yk);
    store(dst, at + (r - k) * step, yr);
  }
}

/* One butterfly: points at, at + step, ..., at + (r - 1) step.  With row
 * (the group's r twiddles, power 0 first) the forward butterfly twiddles
 * its inputs and the backward one its outputs 1..r-1, conjugated; without
 * row neither does.  The roots table[t] = exp(-2 pi i t/r) are indexed by
 * j k mod r.  The accumulation order (pairs in increasing j, A from x_0, B
 * from zero) is fixed, so all builds give the same bits.  Every input is
 * read before the first output is written. */
template <bool Fwd>
void generic_butterfly(const double* src, double* dst, ptrdiff_t at, ptrdiff_t step, int32_t r, const double* table,
                       const double* row, double* work) {
  const int32_t h = (r - 1) / 2;
  const cplx x0 = load(src, at);
  cplx sum = x0;
  for (int32_t j = 1; j <= h; ++j) {
    cplx a = load(src, at + j * step), b = load(src, at + (r - j) * step);
    if (Fwd && row) {
      a = times(a, load(row, j));
      b = times(b, load(row, r - j));
    }
    double* p = work + 4 * (j - 1);
    p[0] = a.re + b.re;
    p[1] = a.im + b.im;
    p[2] = a.re - b.re;
    p[3] = a.im - b.im;
    sum = {sum.re + p[0], sum.im + p[1]};
  }
  store(dst, at, sum);
  int32_t k = 1;
  for (; k + 3 <= h; k += 4) generic_outputs<Fwd, 4>(dst, at, step, r, k, x0, table, row, work);
  for (; k <= h; ++k) generic_outputs<Fwd, 1>(dst, at, step, r, k, x0, table, row, work);
}

template <bool Fwd>
void generic_first(const double* src, double* dst, int32_t r, int32_t a, const double* table, double* work) {
  for (ptrdiff_t i = 0; i < a; ++i) generic_butterfly<Fwd>(src, dst, i, a, r, table, nullptr, work);
}

/* Group g's twiddles are all 1 for g = 0: the forward pass skips them there,
 * the backward pass multiplies on every group. */
template <bool Fwd>
void generic_twiddle(const double* src, double* dst, int32_t r, int32_t l, int32_t g, const double* table,
                     const double* tw, double* work) {
  const double* row = Fwd && g == 0 ? nullptr : tw + 2 * ptrdiff_t{g} * r;
  const ptrdiff_t base = ptrdiff_t{g} * r * l;
  for (ptrdiff_t j = 0; j < l; ++j) generic_butterfly<Fwd>(src, dst, base + j, l, r, table, row, work);
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_MR_GENERIC_FIRST(dir, fwd)                                                                     \
  extern "C" void ZEB_SFX(zeb_dft_mixed_radix_first_gen_##dir)(const double* src, double* dst, int32_t r,     \
                                                               int32_t a, const double* table, double* work) { \
    ZEB_BUILD_NS::generic_first<fwd>(src, dst, r, a, table, work);                                          \
  }
#define ZEB_MR_GENERIC_TWIDDLE(dir, fwd)                                                                     \
  extern "C" void ZEB_SFX(zeb_dft_mixed_radix_twiddle_gen_##dir)(const double* src, double* dst, int32_t r,     \
                                                                 int32_t l, int32_t g, const double* table,     \
                                                                 const double* tw, double* work) {              \
    ZEB_BUILD_NS::generic_twiddle<fwd>(src, dst, r, l, g, table, tw, work);                                   \
  }

#endif
