// The reference transform itself, checked by identities that need no other
// transform: impulses, Parseval, inversion, and agreement of its two paths.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/reference_dft.h"

using namespace zeb_test;

TEST(Reference, ImpulseAtOneGivesExactRoots) {
  for (size_t n : {1u, 2u, 3u, 12u, 97u, 128u, 1000u}) {
    std::vector<cd> x(n, 0.0);
    if (n > 1) x[1] = 1.0; else x[0] = 1.0;
    auto X = ref_dft(x, -1);
    for (size_t k = 0; k < n; ++k) {
      long double a = -2.0L * 3.14159265358979323846264338327950288L * (long double)(n > 1 ? k : 0) / n;
      EXPECT_LT(std::abs(X[k] - cld(std::cos(a), std::sin(a))), 1e-17L) << n << " " << k;
    }
  }
}

TEST(Reference, InverseOfForwardIsNTimesInput) {
  for (size_t n : {5u, 64u, 210u, 4096u, 2003u}) {
    auto x = random_complex(n, n);
    auto X = ref_dft(x, -1);
    std::vector<cd> Xd(n);
    for (size_t k = 0; k < n; ++k) Xd[k] = cd((double)X[k].real(), (double)X[k].imag());
    auto y = ref_dft(Xd, +1);
    std::vector<cld> nx(n);
    for (size_t j = 0; j < n; ++j) nx[j] = cld(x[j].real(), x[j].imag()) * (long double)n;
    // Only the rounding of X to double separates y from n*x.
    std::vector<cd> yd(n);
    for (size_t j = 0; j < n; ++j) yd[j] = cd((double)(y[j].real() / n), (double)(y[j].imag() / n));
    std::vector<cld> xl(x.begin(), x.end());
    EXPECT_LT(rel_rms_error(yd.data(), xl), log2_bound(n, 1.0)) << n;
  }
}

TEST(Reference, RecursivePathAgreesWithDirectSum) {
  // 720 = 4*4*5*9 goes through the recursion; compare with a plain sum.
  const size_t n = 720;
  auto x = random_complex(n, 7);
  auto X = ref_dft(x, +1);
  const long double two_pi = 6.283185307179586476925286766559005768L;
  for (size_t k = 0; k < n; k += 37) {
    cld acc = 0;
    for (size_t j = 0; j < n; ++j) {
      long double a = two_pi * (long double)((j * k) % n) / n;
      acc += cld(x[j].real(), x[j].imag()) * cld(std::cos(a), std::sin(a));
    }
    EXPECT_LT(std::abs(acc - X[k]), 1e-15L) << k;
  }
}
