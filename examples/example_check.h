/* The examples' check of their own results: the DFT sum evaluated directly
 * in long double, with exact angle indices, and the largest distance of a
 * computed array from it, relative to the largest value, against a bound
 * that grows like log2(N) times the unit of double precision. */
#ifndef ZEB_EXAMPLE_CHECK_H
#define ZEB_EXAMPLE_CHECK_H

#include <math.h>
#include <stdint.h>
#include <stdio.h>

/* want[k * want_stride] = scale * sum_j x[j * x_stride] exp(sign 2 pi i j k / n)
 * for k < n, complex values as (real, imaginary) pairs. */
static void example_direct_dft(int64_t n, int sign, double scale, const double* x, int64_t x_stride,
                               long double* want, int64_t want_stride) {
  const long double two_pi = 6.283185307179586476925286766559L;
  for (int64_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (int64_t j = 0; j < n; ++j) {
      const long double t = two_pi * (long double)((j * k) % n) / (long double)n;
      const long double c = cosl(t), s = sign * sinl(t);
      const double* v = x + 2 * j * x_stride;
      re += v[0] * c - v[1] * s;
      im += v[0] * s + v[1] * c;
    }
    want[2 * k * want_stride] = re * scale;
    want[2 * k * want_stride + 1] = im * scale;
  }
}

/* The largest |y_k - want_k| over the n complex values, relative to the
 * largest |want_k| (or to 1 when all are smaller). */
static double example_error(int64_t n, const long double* want, int64_t want_stride, const double* y,
                            int64_t y_stride) {
  long double worst = 0, largest = 1;
  for (int64_t k = 0; k < n; ++k) {
    const long double* w = want + 2 * k * want_stride;
    const double* v = y + 2 * k * y_stride;
    const long double dr = v[0] - w[0], di = v[1] - w[1];
    const long double e = sqrtl(dr * dr + di * di), m = sqrtl(w[0] * w[0] + w[1] * w[1]);
    if (e > worst) worst = e;
    if (m > largest) largest = m;
  }
  return (double)(worst / largest);
}

/* Prints the check of one result of n points and answers whether its error
 * is within the bound. */
static int example_verified(const char* what, int64_t n, double error) {
  const double bound = 8.0 * (log2((double)n) + 1.0) * 2.220446049250313e-16;
  printf(" %s: largest relative error %.3g, bound %.3g%s\n", what, error, bound, error <= bound ? "" : ": WRONG");
  return error <= bound;
}

#endif
