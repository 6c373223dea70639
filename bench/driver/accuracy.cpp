// Accuracy against the long-double reference, one transform at a time.
#include "bench/driver/accuracy.h"

#include <algorithm>
#include <cmath>

#include "tests/support/reference_dft.h"

namespace zeb_bench {

namespace {

using zeb_test::cd;
using zeb_test::cld;

// Operations of the reference's recursion: direct sums below 65 points and
// for primes, one radix step of the smallest factor otherwise.
double reference_cost(int64_t n) {
  if (n <= 64) return static_cast<double>(n) * static_cast<double>(n);
  int64_t p = n;
  for (int64_t f = 2; f * f <= n; ++f)
    if (n % f == 0) {
      p = f;
      break;
    }
  if (p == n) return static_cast<double>(n) * static_cast<double>(n);
  return static_cast<double>(n) * static_cast<double>(p) + static_cast<double>(p) * reference_cost(n / p);
}

// One transform: its input values at `in`, its output at `out`.
double transform_error(const Problem& p, const double* in, const double* out) {
  const int64_t n = p.points(), h = n / 2 + 1;
  const int sign = p.forward ? -1 : 1;
  std::vector<cd> x, got;
  if (!p.real || !p.forward) {
    // Complex input; a backward real one is the half spectrum, completed.
    const int64_t given = p.real ? h : n;
    x.resize(static_cast<size_t>(n));
    for (int64_t k = 0; k < given; ++k)
      x[static_cast<size_t>(k)] = p.split ? cd(in[k], in[n + k]) : cd(in[2 * k], in[2 * k + 1]);
    for (int64_t k = given; k < n; ++k) x[static_cast<size_t>(k)] = std::conj(x[static_cast<size_t>(n - k)]);
  } else {
    for (int64_t j = 0; j < n; ++j) x.emplace_back(in[j], 0.0);
  }
  std::vector<cld> ref = zeb_test::ref_dft_nd(x, std::vector<int64_t>(p.lengths.rbegin(), p.lengths.rend()), sign);
  if (p.real && p.forward) {
    ref.resize(static_cast<size_t>(h));
    for (int64_t k = 0; k < h; ++k) got.emplace_back(out[2 * k], out[2 * k + 1]);
  } else if (p.real) {
    for (cld& r : ref) r = cld(r.real(), 0);
    for (int64_t j = 0; j < n; ++j) got.emplace_back(out[j], 0.0);
  } else if (p.split) {
    for (int64_t k = 0; k < n; ++k) got.emplace_back(out[k], out[n + k]);
  } else {
    for (int64_t k = 0; k < n; ++k) got.emplace_back(out[2 * k], out[2 * k + 1]);
  }
  return zeb_test::rel_rms_error(got.data(), ref);
}

}  // namespace

std::vector<double> random_input(const Problem& p) {
  const int64_t per = p.input_doubles(), n = p.points();
  std::vector<double> v(static_cast<size_t>(per * p.count), 0.0);
  for (int64_t t = 0; t < p.count; ++t) {
    double* x = v.data() + t * per;
    if (p.real && p.forward) {
      const std::vector<double> r = zeb_test::random_real(static_cast<size_t>(n), 7 + t);
      std::copy(r.begin(), r.end(), x);
    } else {
      const int64_t values = per / 2;
      const std::vector<cd> c = zeb_test::random_complex(static_cast<size_t>(values), 7 + t);
      // Split storage: the real parts, then the imaginary parts.
      const int64_t re = p.split ? 1 : 2, im = p.split ? values : 1;
      for (int64_t k = 0; k < values; ++k) {
        x[re * k] = c[static_cast<size_t>(k)].real();
        x[re * k + im] = c[static_cast<size_t>(k)].imag();
      }
      // A real signal's X_0 and (even N) X_(N/2) are real.
      if (p.real) {
        x[1] = 0.0;
        if (n % 2 == 0) x[2 * (n / 2) + 1] = 0.0;
      }
    }
  }
  return v;
}

double relative_error(const Problem& p, const std::vector<double>& input, const double* output) {
  double cost = 0;
  for (int64_t len : p.lengths) cost += reference_cost(len) * static_cast<double>(p.points() / len);
  // The error of a real transform of more dimensions is the tests' business:
  // the measure here reads one-dimensional half spectra.
  if (cost > 4e8 || (p.real && p.lengths.size() > 1)) return NAN;
  double worst = 0;
  for (int64_t t : {int64_t{0}, p.count - 1})
    worst = std::max(worst, transform_error(p, input.data() + t * p.input_doubles(), output + t * p.output_doubles()));
  return worst;
}

}  // namespace zeb_bench
