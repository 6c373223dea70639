/*
 * Computes DFTs in long double to serve as expected values, and supplies the error measures, bound
 * and repeatable random input used to compare results with them. ref_dft builds one table of roots
 * for the full length and hands it to recurse, which reuses it at each depth by striding through
 * it. The real and multi-dimensional versions reduce to ref_dft. The last functions read the
 * processor's features and an environment variable.
 */
#include "tests/support/reference_dft.h"

#include <cmath>
#include <cstdlib>

namespace zeb_test {
namespace {

// exp(sign * 2 pi i m / n) for m = 0..n-1.
std::vector<cld> exact_roots(size_t n, int sign) {
  std::vector<cld> w(n);
  for (size_t m = 0; m < n; ++m) w[m] = unit_root(m, n, sign);
  return w;
}

// Tries 4 before 2, so powers of two split by four where possible; a prime n, and 1, come back as
// n itself.
size_t smallest_factor(size_t n) {
  if (n % 4 == 0) return 4;
  if (n % 2 == 0) return 2;
  for (size_t p = 3; p * p <= n; p += 2)
    if (n % p == 0) return p;
  return n;
}

// Decimation in time: x is read with stride s; w holds the roots of the full
// length N, so the roots of length n are w[(N/n) * m].
void recurse(const cld* x, size_t s, size_t n, cld* out, const std::vector<cld>& w, size_t N) {
  // A prime length cannot be split, so it takes the direct sum whatever its size, at a cost of n *
  // n products.
  if (n <= 64 || smallest_factor(n) == n) {
    const size_t step = N / n;
    for (size_t k = 0; k < n; ++k) {
      cld acc = 0;
      // Reducing j * k modulo n keeps the index inside w: with N = 256, n = 64, j = 3 and k = 30,
      // 90 becomes 26 and the root read is w[104].
      for (size_t j = 0; j < n; ++j) acc += x[j * s] * w[((j * k) % n) * step];
      out[k] = acc;
    }
    return;
  }
  const size_t p = smallest_factor(n), m = n / p;
  std::vector<cld> sub(n);
  // Part r takes every p-th input starting at r and fills its own m values of sub, so the parts
  // never overlap.
  for (size_t r = 0; r < p; ++r) recurse(x + r * s, s * p, m, sub.data() + r * m, w, N);
  const size_t step = N / n;
  for (size_t k = 0; k < n; ++k) {
    cld acc = 0;
    // Each part's spectrum repeats with period m, hence k % m, while the root needs the full k.
    for (size_t r = 0; r < p; ++r) acc += sub[r * m + k % m] * w[((r * k) % n) * step];
    out[k] = acc;
  }
}

}  // namespace

cld unit_root(uint64_t m, uint64_t n, int sign) {
  const long double two_pi = 6.283185307179586476925286766559005768L;
  m %= n;
  // Folds the upper half to negative angles, keeping the argument small: m = 7, n = 8 becomes -1,
  // or -pi/4.
  const long double mm = (2 * m <= n) ? (long double)m : (long double)m - (long double)n;
  const long double a = two_pi * mm / (long double)n;
  return cld(std::cos(a), sign * std::sin(a));
}

std::vector<cld> ref_dft(const cd* x, size_t n, int sign) {
  std::vector<cld> in(x, x + n), out(n);
  if (n == 0) return out;
  const std::vector<cld> w = exact_roots(n, sign);
  recurse(in.data(), 1, n, out.data(), w, n);
  return out;
}

std::vector<cld> ref_dft_nd(const std::vector<cd>& x, const std::vector<int64_t>& lengths, int sign) {
  std::vector<cld> v(x.begin(), x.end());
  int64_t inner = 1;
  for (const int64_t len : lengths) {
    // The lengths must be nonzero and multiply to x.size(). For {4, 3}, inner and outer are 1 and
    // 3, then 4 and 1.
    const int64_t outer = static_cast<int64_t>(x.size()) / (inner * len);
    std::vector<cd> line(static_cast<size_t>(len));
    for (int64_t o = 0; o < outer; ++o)
      for (int64_t i = 0; i < inner; ++i) {
        for (int64_t k = 0; k < len; ++k) {
          const cld& e = v[(o * len + k) * inner + i];
          line[k] = cd(static_cast<double>(e.real()), static_cast<double>(e.imag()));
        }
        const auto r = ref_dft(line, sign);
        for (int64_t k = 0; k < len; ++k) v[(o * len + k) * inner + i] = r[k];
      }
    inner *= len;
  }
  return v;
}

std::vector<cld> ref_dft_real(const double* x, size_t n, int sign) {
  std::vector<cd> c(n);
  for (size_t j = 0; j < n; ++j) c[j] = cd(x[j], 0.0);
  return ref_dft(c.data(), n, sign);
}

double max_abs_error(const cd* got, const std::vector<cld>& ref) {
  long double e = 0;
  for (size_t k = 0; k < ref.size(); ++k)
    e = std::max(e, std::abs(cld(got[k].real(), got[k].imag()) - ref[k]));
  return (double)e;
}

double rel_rms_error(const cd* got, const std::vector<cld>& ref) {
  long double num = 0, den = 0;
  for (size_t k = 0; k < ref.size(); ++k) {
    num += std::norm(cld(got[k].real(), got[k].imag()) - ref[k]);
    den += std::norm(ref[k]);
  }
  // With an all-zero reference the ratio is undefined; infinity makes any mismatch exceed every
  // finite bound.
  if (den == 0) return num == 0 ? 0.0 : INFINITY;
  return (double)std::sqrt(num / den);
}

double sum_abs(const cd* x, size_t n) {
  double s = 0;
  for (size_t j = 0; j < n; ++j) s += std::abs(x[j]);
  return s;
}

double log2_bound(size_t n, double factor) {
  double l = n > 2 ? std::log2((double)n) : 1.0;
  return factor * l * std::ldexp(1.0, -52);
}

namespace {
uint64_t next(uint64_t& s) {  // splitmix64
  uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
// The top 53 bits scaled by 2^-52 lie in [0, 2), so the largest result is 1 - 2^-52.
double unit(uint64_t& s) { return (double)(next(s) >> 11) * 0x1.0p-52 - 1.0; }
}  // namespace

std::vector<cd> random_complex(size_t n, uint64_t seed) {
  std::vector<cd> v(n);
  for (auto& z : v) {
    // Drawn in its own statement because argument evaluation order is unspecified, and the same
    // seed must give the same data.
    double re = unit(seed);
    z = cd(re, unit(seed));
  }
  return v;
}

std::vector<double> random_real(size_t n, uint64_t seed) {
  std::vector<double> v(n);
  for (auto& x : v) x = unit(seed);
  return v;
}

bool machine_supports_class(int k) {
  __builtin_cpu_init();
  switch (k) {
    case 0: return __builtin_cpu_supports("sse2");
    case 1: return __builtin_cpu_supports("sse3");
    case 2: return __builtin_cpu_supports("ssse3");
    case 3: return __builtin_cpu_supports("sse4.2");
    case 4: return __builtin_cpu_supports("avx");
    case 5:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
             __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    default: return false;
  }
}

int forced_class() {
  const char* v = std::getenv("ZEB_DEBUG_CPU_TYPE");
  if (!v || !*v) return -1;
  // Text that is not a number yields 0, which reads as class 0.
  return std::atoi(v);
}

bool reference_class() { return forced_class() <= 0; }

}  // namespace zeb_test
