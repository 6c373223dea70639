/*
 * Works out the row a call should write from the row it read, and measures how far the actual row
 * is from it. Complex input goes straight through the reference DFT. A forward real row is
 * transformed, scaled and then packed by spectral_row, while a backward row is first widened by
 * full_spectrum to all N values.
 */
#include "tests/fuzz/oracle.h"

#include <cmath>

#include "tests/support/reference_dft.h"

namespace zeb_fuzz {
namespace {

using zeb_test::cd;
using zeb_test::cld;

// The independent half X_0 .. X_N/2 written in a conjugate-even row format.
ExpectedRow spectral_row(RowFormat f, int64_t n, const std::vector<cld>& x) {
  ExpectedRow r;
  auto put = [&](long double v, bool zero) {
    r.values.push_back(v);
    r.exact_zero.push_back(zero);
  };
  const int64_t h = n / 2;  // index of the last independent value
  const bool even = n % 2 == 0;
  if (f == RowFormat::kHalfSpectrum) {
    for (int64_t k = 0; k <= h; ++k) {
      put(x[k].real(), false);
      put(x[k].imag(), k == 0 || (even && k == h));
    }
    return r;
  }
  put(x[0].real(), false);
  if (n == 1) return r;
  // Pairs 1 .. m-1 for even N (R_N/2 goes first or last), 1 .. m for odd N.
  const int64_t pairs_end = even ? h : h + 1;
  // For N = 4 real pairs are R0 R1 I1 R2 and Nyquist second is R0 R2 R1 I1; for N = 5 both are R0
  // R1 I1 R2 I2.
  if (even && f == RowFormat::kNyquistSecond) put(x[h].real(), false);
  for (int64_t k = 1; k < pairs_end; ++k) {
    put(x[k].real(), false);
    put(x[k].imag(), false);
  }
  if (even && f == RowFormat::kRealPairs) put(x[h].real(), false);
  return r;
}

// The full conjugate-even spectrum a row stands for; the imaginary parts of
// X_0 and X_N/2 are not part of it.
std::vector<cd> full_spectrum(RowFormat f, int64_t n, const double* row) {
  std::vector<cd> x(n);
  const int64_t h = n / 2;
  const bool even = n % 2 == 0;
  // Also writes the conjugate at N - k; 0 and N/2 are their own mirrors and are written once.
  auto set = [&](int64_t k, double re, double im) {
    x[k] = cd(re, im);
    if (k != 0 && n - k != k) x[n - k] = cd(re, -im);
  };
  if (f == RowFormat::kHalfSpectrum) {
    for (int64_t k = 0; k <= h; ++k) set(k, row[2 * k], k == 0 || (even && k == h) ? 0.0 : row[2 * k + 1]);
    return x;
  }
  set(0, row[0], 0.0);
  if (n == 1) return x;
  const int64_t pairs_end = even ? h : h + 1;
  // Where pair 1 starts in the row: after R_0, or after R_0 and R_N/2.
  const int64_t first_pair = even && f == RowFormat::kNyquistSecond ? 2 : 1;
  for (int64_t k = 1; k < pairs_end; ++k) set(k, row[first_pair + 2 * (k - 1)], row[first_pair + 2 * (k - 1) + 1]);
  if (even) set(h, f == RowFormat::kNyquistSecond ? row[1] : row[n - 1], 0.0);
  return x;
}

int64_t largest_prime_factor(int64_t n) {
  int64_t p = 1;
  for (int64_t f = 2; f * f <= n; ++f)
    while (n % f == 0) {
      p = f;
      n /= f;
    }
  // What is left above 1 is itself prime: 12 leaves p = 2 and n = 3, so the answer is 3.
  return n > 1 ? (n > p ? n : p) : p;
}

}  // namespace

ExpectedRow expected_row(const CallLayout& l, int64_t n, long double scale, const double* in) {
  const int sign = l.forward ? -1 : 1;
  ExpectedRow r;
  if (l.in.format == RowFormat::kComplex) {
    std::vector<cd> x(n);
    for (int64_t j = 0; j < n; ++j) x[j] = cd(in[2 * j], in[2 * j + 1]);
    for (const cld& v : zeb_test::ref_dft(x, sign)) {
      r.values.push_back(v.real() * scale);
      r.values.push_back(v.imag() * scale);
    }
    r.exact_zero.assign(r.values.size(), 0);
    return r;
  }
  if (l.forward) {
    std::vector<cld> x = zeb_test::ref_dft_real(in, n, -1);
    for (cld& v : x) v *= scale;
    return spectral_row(l.out.format, n, x);
  }
  // The widened spectrum is conjugate-even, so its transform is real and the imaginary parts can
  // be dropped.
  for (const cld& v : zeb_test::ref_dft(full_spectrum(l.in.format, n, in), 1)) r.values.push_back(v.real() * scale);
  r.exact_zero.assign(r.values.size(), 0);
  return r;
}

double relative_error(const double* got, const std::vector<long double>& want) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const long double d = (long double)got[i] - want[i];
    num += d * d;
    den += want[i] * want[i];
  }
  // Nothing to divide by: any difference from an all-zero row counts as infinite.
  if (den == 0) return num == 0 ? 0.0 : INFINITY;
  // A NaN in the result becomes an error above every finite bound.
  if (std::isnan((double)num)) return INFINITY;
  return (double)std::sqrt(num / den);
}

// The product limits lengths with a large prime factor: 359 passes with 128881, the prime 367
// fails with 134689.
bool reference_affordable(int64_t n) { return n <= 4096 && n * largest_prime_factor(n) <= (1 << 17); }

double error_bound(int64_t n, bool round_trip) { return zeb_test::log2_bound((size_t)n, round_trip ? 16.0 : 8.0); }

}  // namespace zeb_fuzz
