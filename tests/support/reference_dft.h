// Independent oracles for the numerical tests: a long-double DFT whose
// twiddles are taken at exact angle indices (j*k mod N), error measures and
// the bound they are held to, and deterministic test data.
#ifndef ZEB_TESTS_SUPPORT_REFERENCE_DFT_H
#define ZEB_TESTS_SUPPORT_REFERENCE_DFT_H

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeb_test {

using cd = std::complex<double>;
using cld = std::complex<long double>;

// Unscaled DFT of n values: out_k = sum_j x_j exp(sign * 2 pi i j k / n),
// sign -1 forward, +1 backward.  Exact for small n (direct sum with index
// reduction); for larger n a long-double mixed-radix recursion over the same
// exact twiddle table, accurate far beyond double precision.
std::vector<cld> ref_dft(const cd* x, size_t n, int sign);
inline std::vector<cld> ref_dft(const std::vector<cd>& x, int sign) {
  return ref_dft(x.data(), x.size(), sign);
}
// A dense multi-dimensional array, lengths innermost first: 1-D reference
// transforms along every dimension in turn, rounded to double between
// dimensions (far below any bound the tests hold errors to).
std::vector<cld> ref_dft_nd(const std::vector<cd>& x, const std::vector<int64_t>& lengths, int sign);
// Real input: the full complex spectrum of n real values.
std::vector<cld> ref_dft_real(const double* x, size_t n, int sign);

// exp(sign * 2 pi i m / n), m reduced modulo n first and the angle taken in
// (-pi, pi], as accurate as long double allows.
cld unit_root(uint64_t m, uint64_t n, int sign);

// max_k |got_k - ref_k|
double max_abs_error(const cd* got, const std::vector<cld>& ref);
// sqrt(sum |got - ref|^2 / sum |ref|^2); 0 when ref is all zero and got matches.
double rel_rms_error(const cd* got, const std::vector<cld>& ref);
double sum_abs(const cd* x, size_t n);

// factor * max(1, log2 n) * 2^-52: the bound numerical tests hold errors to.
double log2_bound(size_t n, double factor);

// Deterministic pseudo-random data in [-1, 1) (and the same for real data).
std::vector<cd> random_complex(size_t n, uint64_t seed);
std::vector<double> random_real(size_t n, uint64_t seed);

// Processor classes: whether this machine can run class k (0 SSE2 .. 5 AVX2),
// and the class forced on this test process through ZEB_DEBUG_CPU_TYPE (-1 if none).
bool machine_supports_class(int k);
int forced_class();
// Whether this run holds large sizes to the long-double reference: the run
// of the lowest class (or one without a forced class).  The runs of the
// other classes check those sizes by the O(N log N) self-check, so the
// O(N^2) reference is computed once per test and not once per class.
bool reference_class();

}  // namespace zeb_test

#endif
