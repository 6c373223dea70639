/* Reading a forward factor exp(-2 pi i x/d) out of a quarter-wave table:
 * both parts are single entries chosen by the quadrant of x, never products
 * of other factors, so a factor has the same bits wherever it is stored.  A
 * negated entry is 0 - entry: a zero entry gives +0.  Per-build sources. */
#ifndef ZEB_DFT_SUPPORT_TWIDDLE_READ_H
#define ZEB_DFT_SUPPORT_TWIDDLE_READ_H

#include <stdint.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace twiddle {

/* The quarter-wave table of order a: T/4 + 1 sines of 2 pi i/T, T = 2^a. */
struct Quarter {
  const double* q;
  int a;
};

/* (cos, -sin) of 2 pi x/d for a power of two d <= T and 0 <= x < d. */
inline void factor(Quarter w, int64_t x, int64_t d, double* re, double* im) {
  const int64_t t = int64_t{1} << w.a;
  const int64_t y = x * (t / d);
  const double* q = w.q;
  if (4 * x <= d) {
    *re = q[t / 4 - y];
    *im = 0.0 - q[y];
  } else if (2 * x <= d) {
    *re = 0.0 - q[y - t / 4];
    *im = 0.0 - q[t / 2 - y];
  } else if (4 * x <= 3 * d) {
    *re = 0.0 - q[3 * t / 4 - y];
    *im = q[y - t / 2];
  } else {
    *re = q[y - 3 * t / 4];
    *im = q[t - y];
  }
}

/* count interleaved factors exp(-2 pi i t/n), t = 0 .. count - 1, from dst;
 * returns the end. */
inline double* interleaved(Quarter w, int64_t count, int64_t n, double* dst) {
  for (int64_t t = 0; t < count; ++t, dst += 2) factor(w, t, n, dst, dst + 1);
  return dst;
}

/* The radix-4 triples (w^j, w^2j, w^3j), w = exp(-2 pi i/n), j = 0 .. n/4,
 * interleaved from dst; returns the end. */
inline double* triples(Quarter w, int64_t n, double* dst) {
  for (int64_t j = 0; j <= n / 4; ++j)
    for (int pw = 1; pw <= 3; ++pw, dst += 2) factor(w, pw * j, n, dst, dst + 1);
  return dst;
}

}  // namespace twiddle
ZEB_BUILD_NS_END

#endif
