// The generic-radix pass kernels of the general plan's mixed-radix drivers:
// every odd radix without a butterfly of its own (above 13, above 5 in the
// SSE2 build), evaluated directly with the inputs j and r - j paired, so
// that each root serves two outputs.  The pair sums and differences go
// through the caller's work area, (r - 1) complex doubles, which every
// output pair reads.  The build whose instance serves several builds defines
// it (plan_params.h).
#include <stddef.h>
#include <stdint.h>

#include "dft/plan/mixed_radix.h"
#include "dft/plan/plan_params.h"

ZEB_BUILD_NS_BEGIN
#include "dft/plan/pass_loops.h"

namespace {

/* One butterfly: points at, at + step, ..., at + (r - 1) step.  With row
 * (the group's r twiddles, power 0 first) the forward butterfly twiddles
 * its inputs and the backward one its outputs 1..r-1, conjugated; without
 * row neither does.  The roots table[t] = exp(-2 pi i t/r) are indexed by
 * j k mod r, kept by addition.  The accumulation order (pairs in increasing
 * j, A from x_0, B from zero) is fixed, so all builds give the same bits. */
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
  for (int32_t k = 1; k <= h; ++k) {
    cplx a = x0, b = {0.0, 0.0};
    int32_t t = k;
    for (int32_t j = 1; j <= h; ++j) {
      const double* p = work + 4 * (j - 1);
      const double c = table[2 * t], s = table[2 * t + 1];
      a = {a.re + c * p[0], a.im + c * p[1]};
      b = {b.re + s * p[2], b.im + s * p[3]};
      t += k;
      if (t >= r) t -= r;
    }
    const cplx minus = {a.re - b.im, a.im + b.re}, plus = {a.re + b.im, a.im - b.re};
    cplx yk = Fwd ? minus : plus, yr = Fwd ? plus : minus;
    if (!Fwd && row) {
      yk = times_conj(yk, load(row, k));
      yr = times_conj(yr, load(row, r - k));
    }
    store(dst, at + k * step, yk);
    store(dst, at + (r - k) * step, yr);
  }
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

#if ZEB_BUILD_DEFINES(ZEB_MR_GEN_FIRST_FWD_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_mixed_radix_first_gen_fwd)(const double* src, double* dst, int32_t r, int32_t a,
                                                           const double* table, double* work) {
  ZEB_BUILD_NS::generic_first<true>(src, dst, r, a, table, work);
}
#endif
#if ZEB_BUILD_DEFINES(ZEB_MR_GEN_FIRST_BWD_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_mixed_radix_first_gen_bwd)(const double* src, double* dst, int32_t r, int32_t a,
                                                           const double* table, double* work) {
  ZEB_BUILD_NS::generic_first<false>(src, dst, r, a, table, work);
}
#endif
#if ZEB_BUILD_DEFINES(ZEB_MR_GEN_TWIDDLE_FWD_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_mixed_radix_twiddle_gen_fwd)(const double* src, double* dst, int32_t r, int32_t l,
                                                             int32_t g, const double* table, const double* tw,
                                                             double* work) {
  ZEB_BUILD_NS::generic_twiddle<true>(src, dst, r, l, g, table, tw, work);
}
#endif
#if ZEB_BUILD_DEFINES(ZEB_MR_GEN_TWIDDLE_BWD_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_mixed_radix_twiddle_gen_bwd)(const double* src, double* dst, int32_t r, int32_t l,
                                                             int32_t g, const double* table, const double* tw,
                                                             double* work) {
  ZEB_BUILD_NS::generic_twiddle<false>(src, dst, r, l, g, table, tw, work);
}
#endif
