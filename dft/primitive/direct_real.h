/* Direct evaluation of an odd real length N from the definition, by the
 * symmetric pairs (k, N - k), both directions: the pairs into the work
 * array (in_k + in_N-k and in_k - in_N-k forward, 2 R_k and 2 I_k
 * backward), output 0 as x_0 plus their sum, then output j from x_0 and
 * the pair sums of exponent j k, which the caller adds (sums(j, a, b)): the
 * packed half spectrum R0, R1, I1, ... forward, the values j and N - j
 * backward, unnormalised.  The input is read whole before the first store,
 * so it may be the output.  Per-build code. */
#ifndef ZEB_DFT_PRIMITIVE_DIRECT_REAL_H
#define ZEB_DFT_PRIMITIVE_DIRECT_REAL_H

#include <stdint.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
template <bool fwd, class Sums>
inline void direct_real(const double* in, double* out, int32_t n, double* pairs, Sums sums) {
  const int32_t m = (n - 1) / 2;
  const double x0 = in[0];
  double s0 = x0;
  for (int32_t k = 1; k <= m; ++k) {
    if constexpr (fwd) {
      pairs[2 * (k - 1)] = in[k] + in[n - k];
      pairs[2 * (k - 1) + 1] = in[k] - in[n - k];
    } else {
      pairs[2 * (k - 1)] = 2.0 * in[2 * k - 1];
      pairs[2 * (k - 1) + 1] = 2.0 * in[2 * k];
    }
    s0 += pairs[2 * (k - 1)];
  }
  out[0] = s0;
  for (int32_t j = 1; j <= m; ++j) {
    double a = x0, b = 0.0;
    sums(j, a, b);
    if constexpr (fwd) {
      out[2 * j - 1] = a;
      out[2 * j] = b;
    } else {
      out[j] = a + b;
      out[n - j] = a - b;
    }
  }
}
ZEB_BUILD_NS_END

#endif
