// Time per call of the small codelets of every build this processor runs,
// against a plain double loop over a precomputed twiddle table.
// usage: bench_codelets [lengths...]   (default 4 5 8 13 16)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/timing.h"
#include "dft/primitive/codelets.h"

namespace {

// Indexed by the class number that runs() tests and that picks the codelet tables in main, so all
// of them must keep the same order.
const char* kNames[6] = {"sse2", "sse3", "ssse3", "sse42", "avx", "avx2"};

// Class 0 takes the default, since SSE2 belongs to every x86-64 processor. A class that fails here
// must be skipped: its codelets could stop the program with an illegal instruction.
bool runs(int cls) {
  switch (cls) {
    case 1: return __builtin_cpu_supports("sse3");
    case 2: return __builtin_cpu_supports("ssse3");
    case 3: return __builtin_cpu_supports("sse4.2");
    case 4: return __builtin_cpu_supports("avx");
    case 5: return __builtin_cpu_supports("avx2");
    default: return true;
  }
}

struct LoopDft {
  int n;
  std::vector<double> c, s;
  explicit LoopDft(int n_) : n(n_), c(n_), s(n_) {
    for (int m = 0; m < n; ++m) {
      c[m] = std::cos(2 * M_PI * m / n);
      s[m] = std::sin(2 * M_PI * m / n);
    }
  }
  void operator()(const double* in, double* out) const {
    for (int k = 0; k < n; ++k) {
      double re = 0, im = 0;
      // m is j * k mod n, kept by addition, so one period of the table is enough: n = 5, k = 3
      // visits 0, 3, 1, 4, 2.
      for (int j = 0, m = 0; j < n; ++j, m = (m + k) % n) {
        // The input times cos - i sin, which is the forward sign.
        re += in[2 * j] * c[m] + in[2 * j + 1] * s[m];
        im += in[2 * j + 1] * c[m] - in[2 * j] * s[m];
      }
      out[2 * k] = re;
      out[2 * k + 1] = im;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
  if (lengths.empty()) lengths = {4, 5, 8, 13, 16};
  alignas(32) static double in[32], out[32], re[16], im[16], ore[16], oim[16];
  for (int j = 0; j < 32; ++j) in[j] = std::sin(j + 1.0);
  for (int j = 0; j < 16; ++j) re[j] = in[2 * j], im[j] = in[2 * j + 1];
  std::printf("%-4s %-6s %12s %12s %12s %12s\n", "N", "build", "cplx ns", "split ns", "loop ns", "5NlogN Mflop/s");
  for (int n : lengths) {
    // The arrays hold 16 complex points. Text that atoi reads as 0 is dropped here too.
    if (n < 1 || n > 16) continue;
    LoopDft loop(n);
    // Volatile, so the stores of results, and the work behind them, cannot be optimized away.
    volatile double sink = 0;
    const double t_loop = zeb_bench::ns_per_call([&] { loop(in, out); sink = out[0]; }).min_ns;
    for (int cls = 0; cls < 6; ++cls) {
      if (!runs(cls)) continue;
      const auto& c = zeb_dft_small_cplx_tables[cls]->slot[ZEB_SMALL_SLOT(ZEB_SMALL_FWD, n)];
      const auto& s = zeb_dft_small_split_tables[cls]->slot[ZEB_SMALL_SLOT(ZEB_SMALL_FWD, n)];
      const double t_c = zeb_bench::ns_per_call([&] { c.cplx(in, out, nullptr, nullptr); sink = out[0]; }).min_ns;
      const double t_s = zeb_bench::ns_per_call([&] { s.split(re, im, ore, oim); sink = ore[0]; }).min_ns;
      const double flops = n > 1 ? 5.0 * n * std::log2((double)n) : 0.0;
      // Operations per ns times 1000 are Mflop/s: n = 8 counts 5 * 8 * 3 = 120, so 10 ns would
      // show 12000. The rate is the interleaved codelet's only.
      std::printf("%-4d %-6s %12.2f %12.2f %12.2f %12.0f\n", n, kNames[cls], t_c, t_s, t_loop, flops / t_c * 1e3);
    }
  }
  return 0;
}
