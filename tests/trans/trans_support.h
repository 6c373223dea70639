// What the matrix copy tests share: the class under test, the plain loops
// that say what every operation must produce, and bit comparisons.
#ifndef ZEB_TESTS_TRANS_TRANS_SUPPORT_H
#define ZEB_TESTS_TRANS_TRANS_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/reference_dft.h"
#include "trans/trans.h"

namespace zeb_trans_test {

inline int class_under_test() {
  int cls = zeb_test::forced_class();
  if (cls < 0)
    for (int k = 0; k <= 5; ++k)
      if (zeb_test::machine_supports_class(k)) cls = k;
  return cls;
}

inline uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

// Equal bits, or both NaN (a product's NaN takes its payload from whichever
// operand the processor picks).
inline bool same(double x, double y) { return bits(x) == bits(y) || (std::isnan(x) && std::isnan(y)); }

inline bool unit(const double* alpha) { return alpha[0] == 1.0 && alpha[1] == 0.0; }

// What one element becomes: a move at scale 1 (conjugation as 0 - im), else
// the product, with one fused multiply-add per component on AVX2.
inline void expect_element(double* d, const double* s, const double* alpha, bool conj) {
  const double xr = s[0], xi = conj ? 0.0 - s[1] : s[1];
  if (unit(alpha)) {
    std::memcpy(d, s, 8);
    d[1] = xi;
    if (!conj) std::memcpy(d + 1, s + 1, 8);
    return;
  }
  const double ar = alpha[0], ai = alpha[1];
  if (class_under_test() == 5) {
    d[0] = std::fma(xr, ar, -(xi * ai));
    d[1] = std::fma(xr, ai, xi * ar);
  } else {
    d[0] = xr * ar - xi * ai;
    d[1] = xr * ai + xi * ar;
  }
}

inline void expect_real(double* d, const double* s, double alpha) {
  if (alpha == 1.0)
    std::memcpy(d, s, 8);
  else
    *d = alpha * *s;
}

// What destinations hold before a call: any write shows.
inline double sentinel() { return -12345.0; }

// Random doubles with a few exact zeros of both signs.
inline std::vector<double> values(size_t n, uint64_t seed) {
  std::vector<double> v = zeb_test::random_real(n, seed);
  for (size_t i = 0; i < n; i += 7) v[i] = (i / 7) % 2 ? -0.0 : 0.0;
  return v;
}

// Indices of doubles where got and want differ, at most a few.
inline std::vector<size_t> differences(const std::vector<double>& got, const std::vector<double>& want) {
  std::vector<size_t> d;
  for (size_t i = 0; i < got.size() && d.size() < 4; ++i)
    if (!same(got[i], want[i])) d.push_back(i);
  return d;
}

}  // namespace zeb_trans_test

#endif
