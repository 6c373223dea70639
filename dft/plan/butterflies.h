/* The butterflies of the dedicated pass kernels: run(x, y) computes the
 * unnormalised R-point DFT y_k = sum_j x_j exp(-+2 pi i jk/R), minus sign
 * forward.  Every product is rounded before it is added and every sum is
 * formed in the order written here, so that all builds agree bit for bit.
 * Included inside a build namespace by per-build sources only. */
#ifndef ZEB_DFT_PLAN_BUTTERFLIES_H
#define ZEB_DFT_PLAN_BUTTERFLIES_H

#include "dft/support/trig_constants.h"

struct cplx {
  double re, im;
};

/* j k mod R folded onto 1..(R - 1)/2: the constant that weighs pair j in
 * output pair k, and whether its sine term is added (angle in the upper
 * half) or subtracted. */
template <int R>
constexpr int folded_index(int j, int k) {
  return j * k % R <= R / 2 ? j * k % R : R - j * k % R;
}
template <int R>
constexpr bool sine_added(int j, int k) {
  return j * k % R <= R / 2;
}

/* Odd R: the (R - 1)/2 symmetric pairs u_j = x_j + x_(R-j), w_j = x_j - x_(R-j)
 * evaluated directly against the constants; no Rader or Winograd reduction.
 *   y_0 = (((u_1 + u_2) + ...) + u_h) + x_0
 *   A_k = (((C u_1 + C u_2) + ...) + C u_h) + x_0        cosines C_f(j,k)
 *   P_k = S Re w_1 +- S Re w_2 +- ... , Q_k over Im w   sines S_f(j,k)
 * forward y_k = (Re A - Q, Im A + P), y_(R-k) = (Re A + Q, Im A - P);
 * backward exchanges outputs k and R - k. */
template <int R, bool Fwd>
struct odd_butterfly {
  static constexpr int h = R / 2;
  using K = odd_radix_constants<R>;

  __attribute__((always_inline)) static inline void run(const cplx* x, cplx* y) {
    cplx u[h + 1], w[h + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= h; ++j) {
      u[j] = {x[j].re + x[R - j].re, x[j].im + x[R - j].im};
      w[j] = {x[j].re - x[R - j].re, x[j].im - x[R - j].im};
    }
    double sr = u[1].re, si = u[1].im;
#pragma GCC unroll 8
    for (int j = 2; j <= h; ++j) {
      sr = sr + u[j].re;
      si = si + u[j].im;
    }
    y[0] = {sr + x[0].re, si + x[0].im};
#pragma GCC unroll 8
    for (int k = 1; k <= h; ++k) {
      const double c1 = K::c[folded_index<R>(1, k) - 1], s1 = K::s[folded_index<R>(1, k) - 1];
      double ar = c1 * u[1].re, ai = c1 * u[1].im;
      double p = s1 * w[1].re, q = s1 * w[1].im;
#pragma GCC unroll 8
      for (int j = 2; j <= h; ++j) {
        const double c = K::c[folded_index<R>(j, k) - 1], s = K::s[folded_index<R>(j, k) - 1];
        ar = ar + c * u[j].re;
        ai = ai + c * u[j].im;
        if (sine_added<R>(j, k)) {
          p = p + s * w[j].re;
          q = q + s * w[j].im;
        } else {
          p = p - s * w[j].re;
          q = q - s * w[j].im;
        }
      }
      ar = ar + x[0].re;
      ai = ai + x[0].im;
      const cplx minus = {ar - q, ai + p}, plus = {ar + q, ai - p};
      y[k] = Fwd ? minus : plus;
      y[R - k] = Fwd ? plus : minus;
    }
  }
};

/* Radix 2, the same in both directions (the twiddles make the difference). */
struct radix2_butterfly {
  __attribute__((always_inline)) static inline void run(const cplx* x, cplx* y) {
    y[0] = {x[0].re + x[1].re, x[0].im + x[1].im};
    y[1] = {x[0].re - x[1].re, x[0].im - x[1].im};
  }
};

/* Radix 4: t0 = x0 + x2, t1 = x0 - x2, t2 = x1 + x3, t3 = x1 - x3;
 * y0 = t0 + t2, y2 = t0 - t2, and t1 -+ i t3 to outputs 1 and 3 (minus
 * forward). */
template <bool Fwd>
struct radix4_butterfly {
  __attribute__((always_inline)) static inline void run(const cplx* x, cplx* y) {
    const cplx t0 = {x[0].re + x[2].re, x[0].im + x[2].im}, t1 = {x[0].re - x[2].re, x[0].im - x[2].im};
    const cplx t2 = {x[1].re + x[3].re, x[1].im + x[3].im}, t3 = {x[1].re - x[3].re, x[1].im - x[3].im};
    y[0] = {t0.re + t2.re, t0.im + t2.im};
    y[2] = {t0.re - t2.re, t0.im - t2.im};
    const cplx minus_i = {t1.re + t3.im, t1.im - t3.re}, plus_i = {t1.re - t3.im, t1.im + t3.re};
    y[1] = Fwd ? minus_i : plus_i;
    y[3] = Fwd ? plus_i : minus_i;
  }
};

#endif
