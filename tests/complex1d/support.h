// Helpers of the complex descriptor tests: guarded arrays, public-interface
// round trips, error measures against the long-double reference, and the
// plan of a descriptor for failure messages.
#ifndef ZEB_TESTS_COMPLEX1D_SUPPORT_H
#define ZEB_TESTS_COMPLEX1D_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dfti/dfti.h"
#include "tests/support/plan_trace.h"
#include "tests/support/reference_dft.h"

namespace z1d_test {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::plan_of;

// An array of doubles with a guard band of kGuard values on each side, all
// set to a pattern that no transform writes.
class Guarded {
 public:
  static constexpr size_t kGuard = 16;
  explicit Guarded(size_t n) : v_(n + 2 * kGuard) { fill_guards(); }
  double* data() { return v_.data() + kGuard; }
  size_t size() const { return v_.size() - 2 * kGuard; }
  bool guards_intact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (!is_guard(v_[i]) || !is_guard(v_[v_.size() - 1 - i])) return false;
    return true;
  }

 private:
  static double guard() {
    const uint64_t bits = 0x7ff4dead0000beefULL;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  static bool is_guard(double x) {
    const double g = guard();
    return std::memcmp(&x, &g, sizeof x) == 0;
  }
  void fill_guards() {
    for (double& x : v_) x = guard();
  }
  std::vector<double> v_;
};

// Relative RMS error of the values get(k), k < ref.size(), against ref * scale.
template <class Get>
double rel_rms(const std::vector<cld>& ref, long double scale, Get get) {
  long double num = 0, den = 0;
  for (size_t k = 0; k < ref.size(); ++k) {
    const long double re = ref[k].real() * scale, im = ref[k].imag() * scale;
    const cd v = get(k);
    num += (v.real() - re) * (v.real() - re) + (v.imag() - im) * (v.imag() - im);
    den += re * re + im * im;
  }
  if (den == 0) return num == 0 ? 0.0 : 1.0;
  return static_cast<double>(std::sqrt(num / den));
}

// The bound of the complex descriptor tests: 5 log2(N) 2^-52.
inline double bound(size_t n) { return zeb_test::log2_bound(n, 5.0); }

// An uncommitted descriptor of `count` out-of-place transforms of length n,
// each at distance n on both sides; null when a step fails.
inline dfti_descriptor* packed_batch_out(int64_t n, int64_t count) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) != 0) return nullptr;
  if (dfti_set_value(d, DFTI_TRANSFORM_COUNT, count) == 0 && dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n) == 0 &&
      dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, n) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE) == 0)
    return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

}  // namespace z1d_test

#endif
