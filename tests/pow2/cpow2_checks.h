// Checks the interleaved and the split power-of-two tests share: a plan
// record of the class's build for either layout, the scale-once check over
// the methods' orders, and arrays placed on or off a 32-byte boundary.
#ifndef ZEB_TESTS_POW2_CPOW2_CHECKS_H
#define ZEB_TESTS_POW2_CPOW2_CHECKS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/pow2/cpow2_api.h"

namespace zeb_test {

// A record of order k with a scale type, for interleaved or split data.
struct Pow2Plan {
  cpow2_api api = cpow2_this_build();
  bool split;
  void* h = nullptr;
  Pow2Plan(int k, int32_t scale_type, bool split_data) : split(split_data) {
    EXPECT_EQ((split ? api.split_create : api.create)(&h, k, scale_type, 0), 0) << "order " << k;
  }
  ~Pow2Plan() {
    if (h) (split ? api.split_free : api.free)(h);
  }
  Pow2Plan(const Pow2Plan&) = delete;
  Pow2Plan& operator=(const Pow2Plan&) = delete;
};

// Scale types 1, 2 and 4 at each order: the scaled direction matches the
// reference times its factor, the other the plain reference, so a factor
// applied twice or not at all shows.  run(plan, fwd, x, y, n) computes y
// from x of n points and returns the status.
template <class Run>
void expect_scaled_once(std::initializer_list<int> orders, bool split, uint64_t seed, Run run) {
  for (int k : orders) {
    const size_t n = size_t(1) << k;
    const std::vector<cd> x = random_complex(n, seed + k);
    const std::vector<cld> refs[2] = {ref_dft(x, 1), ref_dft(x, -1)};
    for (int32_t type : {1, 2, 4}) {
      const Pow2Plan pl(k, type, split);
      for (int fwd = 0; fwd < 2; ++fwd) {
        const bool scaled = type == 4 || (type == 1) == (fwd == 1);
        const double f = !scaled ? 1.0 : type == 4 ? 1.0 / std::sqrt(double(n)) : 1.0 / double(n);
        std::vector<cld> ref = refs[fwd];
        for (cld& r : ref) r *= (long double)f;
        std::vector<cd> y(n);
        ASSERT_EQ(run(pl, fwd == 1, x.data(), y.data(), n), 0);
        EXPECT_LE(rel_rms_error(y.data(), ref), log2_bound(n, 3.0))
            << "order " << k << " scale type " << type << (fwd ? " forward" : " backward");
      }
    }
  }
}

// The first 32-byte boundary in v, moved on by `off` doubles.
inline double* at_boundary(std::vector<double>& v, int off) {
  return reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(v.data()) + 31) & ~uintptr_t(31)) + off;
}

}  // namespace zeb_test

#endif
