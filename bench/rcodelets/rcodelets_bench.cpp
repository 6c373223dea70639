// Time per call of the real codelets against a plain loop DFT of the same
// length writing the same packed order.  Prints; asserts nothing.
// Usage: rcodelets_bench [calls]   (ZEB_DEBUG_CPU_TYPE=k picks the class)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dft/real1d/rcodelets.h"
#include "service/service.h"

namespace {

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

template <class F>
double ns_per_call(long calls, F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) f();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 2000000;
  const int cls = zeb_serv_cpu_type();
  const zeb_dft_rdft_codelet_table& t = *zeb_dft_rdft_codelet_tables[cls];
  std::printf("real codelets, processor class %d, %ld calls each, ns per call\n", cls, calls);
  std::printf("%4s %10s %10s %10s %10s\n", "N", "forward", "scaled", "backward", "loop DFT");
  for (int n : {2, 4, 6, 8, 9, 12, 13, 15, 16}) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(0.3 * i + 0.1);
    // Each call depends on the one before through x[0], as in a chain of transforms.
    const double fwd = ns_per_call(calls, [&] {
      t.fwd[n - 1](x.data(), y.data(), nullptr, nullptr);
      x[0] = y[0] * 1e-3;
    });
    const double scaled = ns_per_call(calls, [&] {
      t.fwd_scaled[n - 1](x.data(), y.data(), 1.0 / n, nullptr);
      x[0] = y[0] * 1e-3;
    });
    const double bwd = ns_per_call(calls, [&] {
      t.bwd[n - 1](x.data(), y.data(), nullptr, nullptr);
      x[0] = y[0] * 1e-3;
    });
    LoopDft loop(n);
    const double plain = ns_per_call(calls / 10, [&] {
      loop.run(x.data(), y.data());
      x[0] = y[0] * 1e-3;
    });
    std::printf("%4d %10.2f %10.2f %10.2f %10.2f\n", n, fwd, scaled, bwd, plain);
  }
  return 0;
}
