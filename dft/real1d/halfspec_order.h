/* The moves between the Nyquist-second order of the real codelets and the
 * half-spectrum layout (dft/real1d/real1d.h draws both). */
#ifndef ZEB_DFT_REAL1D_HALFSPEC_ORDER_H
#define ZEB_DFT_REAL1D_HALFSPEC_ORDER_H

#include <stdint.h>

/* y holds the Nyquist-second order of n values; afterwards the half
 * spectrum (n + 2 doubles for even n, n + 1 for odd n). */
static inline void zeb_halfspec_from_nyquist_second(double* y, int64_t n) {
  if (n % 2 == 0) {
    y[n] = y[1];
    y[n + 1] = 0.0;
  } else {
    for (int64_t j = n - 1; j >= 1; --j) y[j + 1] = y[j];
  }
  y[1] = 0.0;
}

/* The Nyquist-second order of n values into y from the half spectrum x;
 * x may be y. */
static inline void zeb_halfspec_to_nyquist_second(const double* x, double* y, int64_t n) {
  if (n % 2 == 0) {
    /* Whole pairs, each read before it is written, so x may be y; a short
     * loop of pairs where one of single values took aliasing checks and a
     * tail for these few points. */
    for (int64_t j = 0; j < n; j += 2) {
      const double a = x[j], b = x[j + 1];
      y[j] = a;
      y[j + 1] = b;
    }
    y[1] = x[n];
  } else {
    y[0] = x[0];
    for (int64_t j = 1; j < n; ++j) y[j] = x[j + 1];
  }
}

#endif
