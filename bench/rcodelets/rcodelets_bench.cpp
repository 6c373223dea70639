// Time per call of the real codelets against a plain loop DFT of the same
// length writing the same packed order, over a block of independent rows
// that stays in the first-level cache.  Prints; asserts nothing.
// Usage: rcodelets_bench [calls]   (ZEB_DEBUG_CPU_TYPE=k picks the class)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dft/real1d/rcodelets.h"
#include "service/service.h"

namespace {

const int kRows = 64;

// Real DFT by the definition, twiddles computed once, into the packed order.
struct LoopDft {
  int n;
  std::vector<double> c, s;
  explicit LoopDft(int n_) : n(n_), c(n_ * n_), s(n_ * n_) {
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j) {
        c[k * n + j] = std::cos(2 * M_PI * ((j * k) % n) / n);
        s[k * n + j] = -std::sin(2 * M_PI * ((j * k) % n) / n);
      }
  }
  void run(const double* x, double* y) const {
    int o = 0;
    auto re = [&](int k) { double a = 0; for (int j = 0; j < n; ++j) a += x[j] * c[k * n + j]; return a; };
    auto im = [&](int k) { double a = 0; for (int j = 0; j < n; ++j) a += x[j] * s[k * n + j]; return a; };
    y[o++] = re(0);
    if (n % 2 == 0 && n > 1) y[o++] = re(n / 2);
    for (int k = 1; k < (n + 1) / 2; ++k) { y[o++] = re(k); y[o++] = im(k); }
  }
};

// ns per row of `row(i)` over kRows rows, repeated until about `calls` rows.
template <class F>
double ns_per_call(long calls, F&& row) {
  const long sweeps = calls / kRows + 1;
  auto t0 = std::chrono::steady_clock::now();
  for (long r = 0; r < sweeps; ++r)
    for (int i = 0; i < kRows; ++i) row(i);
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (sweeps * kRows);
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 4000000;
  const int cls = zeb_serv_cpu_type();
  const zeb_dft_rdft_codelet_table& t = *zeb_dft_rdft_codelet_tables[cls];
  std::printf("real codelets, processor class %d, %d independent rows, ns per call\n", cls, kRows);
  std::printf("%4s %10s %10s %10s %10s\n", "N", "forward", "scaled", "backward", "loop DFT");
  for (int n : {2, 4, 6, 8, 9, 12, 13, 15, 16}) {
    std::vector<double> x(kRows * n), y(kRows * n);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.3 * i + 0.1);
    const double* in = x.data();
    double* out = y.data();
    const double fwd = ns_per_call(calls, [&](int i) { t.fwd[n - 1](in + i * n, out + i * n, nullptr, nullptr); });
    const double scaled =
        ns_per_call(calls, [&](int i) { t.fwd_scaled[n - 1](in + i * n, out + i * n, 1.0 / n, nullptr); });
    const double bwd = ns_per_call(calls, [&](int i) { t.bwd[n - 1](in + i * n, out + i * n, nullptr, nullptr); });
    LoopDft loop(n);
    const double plain = ns_per_call(calls / 8, [&](int i) { loop.run(in + i * n, out + i * n); });
    std::printf("%4d %10.2f %10.2f %10.2f %10.2f\n", n, fwd, scaled, bwd, plain);
  }
  return 0;
}
