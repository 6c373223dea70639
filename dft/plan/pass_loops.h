/* The loops of the dedicated pass kernels around a butterfly B of radix R
 * (the generated mixed_butterflies.h, on one complex value per lane in
 * scalar doubles): the first pass without twiddles, and the twiddled pass
 * over a range of groups, whose row of R - 1 twiddles serves all l
 * butterflies of the group.  Every butterfly loads all its inputs before it
 * stores an output, to the same positions, so a pass may run in place.
 * Included inside a build namespace by per-build sources only, after
 * <stddef.h> and <stdint.h>. */
#ifndef ZEB_DFT_PLAN_PASS_LOOPS_H
#define ZEB_DFT_PLAN_PASS_LOOPS_H

struct cplx {
  double re, im;
};

/* The lane operations the generated butterflies are written in, part by
 * part with one rounding each. */
__attribute__((always_inline)) inline cplx bf_add(cplx a, cplx b) { return {a.re + b.re, a.im + b.im}; }
__attribute__((always_inline)) inline cplx bf_sub(cplx a, cplx b) { return {a.re - b.re, a.im - b.im}; }
__attribute__((always_inline)) inline cplx bf_mulc(cplx a, double c) { return {a.re * c, a.im * c}; }
__attribute__((always_inline)) inline cplx bf_mi(cplx a) { return {a.im, -a.re}; }
__attribute__((always_inline)) inline cplx bf_xmul(cplx a, double p, double q) { return {a.im * p, a.re * q}; }

#include "dft/passes/mixed_butterflies.h"

/* A butterfly: y = the unnormalised R-point DFT of x, minus sign forward. */
using butterfly = void (*)(const cplx* x, cplx* y);

__attribute__((always_inline)) inline cplx load(const double* a, ptrdiff_t i) { return {a[2 * i], a[2 * i + 1]}; }

__attribute__((always_inline)) inline void store(double* a, ptrdiff_t i, cplx v) {
  a[2 * i] = v.re;
  a[2 * i + 1] = v.im;
}

/* x w, forward twiddles on the inputs. */
__attribute__((always_inline)) inline cplx times(cplx x, cplx w) {
  return {x.re * w.re - x.im * w.im, x.im * w.re + x.re * w.im};
}

/* u conj(w), backward twiddles on the outputs. */
__attribute__((always_inline)) inline cplx times_conj(cplx u, cplx w) {
  return {u.re * w.re + u.im * w.im, u.im * w.re - u.re * w.im};
}

/* Butterfly i < a takes x_j = src[i + j a] and writes y_k to dst[i + k a]. */
template <int R, butterfly B>
void first_pass(const double* src, double* dst, int32_t a) {
  for (ptrdiff_t i = 0; i < a; ++i) {
    cplx x[R], y[R];
#pragma GCC unroll 16
    for (int j = 0; j < R; ++j) x[j] = load(src, i + j * ptrdiff_t{a});
    B(x, y);
#pragma GCC unroll 16
    for (int k = 0; k < R; ++k) store(dst, i + k * ptrdiff_t{a}, y[k]);
  }
}

/* One butterfly of a twiddled pass: points at, at + l, ..., with the group's
 * twiddles t_1..t_(R-1) in t[0..R-2]; forward on the inputs, backward
 * (conjugated) on the outputs. */
template <int R, bool Fwd, butterfly B>
__attribute__((always_inline)) inline void twiddled_butterfly(const double* src, double* dst, ptrdiff_t at,
                                                              ptrdiff_t l, const cplx* t) {
  cplx x[R], y[R];
#pragma GCC unroll 16
  for (int k = 0; k < R; ++k) {
    const cplx v = load(src, at + k * l);
    x[k] = Fwd && k > 0 ? times(v, t[k - 1]) : v;
  }
  B(x, y);
#pragma GCC unroll 16
  for (int k = 0; k < R; ++k) store(dst, at + k * l, !Fwd && k > 0 ? times_conj(y[k], t[k - 1]) : y[k]);
}

/* The row of group g: its R - 1 twiddles, from twiddle (R - 1) g. */
template <int R>
__attribute__((always_inline)) inline void group_row(const double* tw, ptrdiff_t g, cplx* t) {
#pragma GCC unroll 16
  for (int k = 0; k < R - 1; ++k) t[k] = load(tw, (R - 1) * g + k);
}

/* Groups g0..g0+n-1 of R l points, group g from point g R l.  Record 0's
 * pass (l = 1, one butterfly per group) has a flat loop of its own without
 * the inner loop's set-up; both give the same bits. */
template <int R, bool Fwd, butterfly B>
void twiddle_pass(const double* src, double* dst, int32_t l, int32_t g0, int32_t n, const double* tw) {
  const ptrdiff_t end = ptrdiff_t{g0} + n;
  cplx t[R - 1];
  if (l == 1) {
    for (ptrdiff_t g = g0; g < end; ++g) {
      group_row<R>(tw, g, t);
      twiddled_butterfly<R, Fwd, B>(src, dst, R * g, 1, t);
    }
    return;
  }
  for (ptrdiff_t g = g0; g < end && l > 0; ++g) {
    group_row<R>(tw, g, t);
    const ptrdiff_t base = R * g * l;
    for (ptrdiff_t i = 0; i < l; ++i) twiddled_butterfly<R, Fwd, B>(src, dst, base + i, l, t);
  }
}

#endif
