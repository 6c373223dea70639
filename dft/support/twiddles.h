/* The twiddle factors' roots, in the named forms the tables are made with.
 * A form fixes how the angle is rounded before cos and sin see it, and that
 * decides the last bits of every factor, so each table keeps its own form:
 *   by_step      a = index * step, step a rounded 2 pi/n (or pi/n): the
 *                mixed-radix, pass-kernel, quarter-wave, two-pass and large
 *                chirp tables;
 *   by_quotient  the rounded quotient q = e/N, then cos(2 pi q) and
 *                sin(-2 pi q): each factor depends on e/N alone;
 *   by_long      an angle formed in long double and rounded once;
 *   by_fraction_of_pi  a = (l/n) pi, both parts from one sincos: the
 *                Bluestein chirp.
 * Plain functions of internal linkage: baseline and per-build code alike;
 * the named cos(pi x) and sin(pi x) of the engine's twiddle nodes are
 * compiled once (twiddles.cpp). */
#ifndef ZEB_DFT_SUPPORT_TWIDDLES_H
#define ZEB_DFT_SUPPORT_TWIDDLES_H

#include <math.h>

struct zeb_tw_root {
  double c, s; /* cos a, sin a */
};

static constexpr double zeb_tw_two_pi = 6.283185307179586;
static constexpr double zeb_tw_pi = 3.141592653589793;

/* 2 pi/n rounded. */
static inline double zeb_tw_step(double n) { return zeb_tw_two_pi / n; }
static inline double zeb_tw_angle_by_step(double index, double step) { return index * step; }
static inline zeb_tw_root zeb_tw_by_step(double index, double step) {
  const double a = zeb_tw_angle_by_step(index, step);
  return {cos(a), sin(a)};
}
static inline zeb_tw_root zeb_tw_by_quotient(double q) {
  return {cos(zeb_tw_two_pi * q), sin(q * -zeb_tw_two_pi)};
}
static inline zeb_tw_root zeb_tw_by_long(long double angle) {
  const double a = static_cast<double>(angle);
  return {cos(a), sin(a)};
}
static inline zeb_tw_root zeb_tw_by_fraction_of_pi(double l, double n) {
  zeb_tw_root r;
  sincos((l / n) * zeb_tw_pi, &r.s, &r.c);
  return r;
}

/* cos(pi x) and sin(pi x): the by_step form with the step pi, x times the
 * double nearest to pi, rounded, then the C library's cos or sin. */
extern "C" double zeb_dft_cospi(double x);
extern "C" double zeb_dft_sinpi(double x);

#endif
