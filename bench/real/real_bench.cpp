// Times real forward and backward transforms (out of place, complex-complex
// storage) through the public interface, side by side with the complex
// transform of the same length and, when built with FFTW 3, with FFTW's real
// transforms planned with FFTW_MEASURE.  Prints nanoseconds per transform
// and ratios; asserts nothing.
//   real_bench [N ...]      default: 6 64 1000 1024 6000 65536 1048576
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dfti/dfti.h"
#include "service/service.h"
#include "bench/support/timing.h"
#ifdef ZEB_BENCH_WITH_FFTW
#include <fftw3.h>
#endif

namespace {

using zeb_bench::ns_per_call;

// Measures one length at a time in three ways and prints them in a row. Each timing function
// returns a pair that starts as NaN, and a time is replaced only once its transform has been set
// up. A failed setup, or a build without FFTW, therefore shows as nan in its columns and in the
// ratios drawn from them, and the run continues with the next length.
struct Times {
  double fwd = NAN, bwd = NAN;
};

// The forward timing must come first: it leaves in y the spectrum that the backward timing reads.
// The backward calls then write over x.
Times time_real(int64_t n, std::vector<double>& x, std::vector<double>& y) {
  Times t;
  dfti_descriptor* d = nullptr;
  // The chain stops at the first nonzero status, and the commit comes last because it has to see
  // the placement and storage settings.
  if (dfti_create_descriptor_1d_double(&d, DFTI_REAL, n) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE) == 0 &&
      dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX) == 0 && dfti_commit_descriptor(d) == 0) {
    t.fwd = ns_per_call([&] { dfti_compute_forward(d, x.data(), y.data()); });
    t.bwd = ns_per_call([&] { dfti_compute_backward(d, y.data(), x.data()); });
  }
  dfti_free_descriptor(&d);
  return t;
}

Times time_complex(int64_t n) {
  Times t;
  // A complex point takes two doubles, so n = 6 needs 12 in each array.
  std::vector<double> a(2 * n, 0.5), b(2 * n);
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE) == 0 && dfti_commit_descriptor(d) == 0) {
    t.fwd = ns_per_call([&] { dfti_compute_forward(d, a.data(), b.data()); });
    t.bwd = ns_per_call([&] { dfti_compute_backward(d, b.data(), a.data()); });
  }
  if (d) dfti_free_descriptor(&d);
  return t;
}

Times time_fftw(int64_t n) {
  Times t;
#ifdef ZEB_BENCH_WITH_FFTW
  double* x = fftw_alloc_real(n);
  fftw_complex* y = fftw_alloc_complex(n / 2 + 1);
  fftw_plan f = fftw_plan_dft_r2c_1d((int)n, x, y, FFTW_MEASURE);
  fftw_plan b = fftw_plan_dft_c2r_1d((int)n, y, x, FFTW_MEASURE);
  // Planning with FFTW_MEASURE overwrites the arrays, so the input is filled only after both plans
  // exist.
  for (int64_t j = 0; j < n; ++j) x[j] = std::sin(0.1 * j);
  t.fwd = ns_per_call([&] { fftw_execute(f); });
  t.bwd = ns_per_call([&] { fftw_execute(b); });
  fftw_destroy_plan(f);
  fftw_destroy_plan(b);
  fftw_free(x);
  fftw_free(y);
#else
  (void)n;
#endif
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> lengths = {6, 64, 1000, 1024, 6000, 65536, 1 << 20};
  if (argc > 1) {
    lengths.clear();
    for (int i = 1; i < argc; ++i) lengths.push_back(std::atoll(argv[i]));
  }
  std::printf("processor class %d; times in ns per transform; ratios real/complex and real/FFTW\n",
              zeb_serv_cpu_type());
  std::printf("%9s %11s %11s %11s %11s %11s %11s %7s %7s %7s %7s\n", "N", "real fwd", "real bwd", "cplx fwd",
              "cplx bwd", "fftw r2c", "fftw c2r", "fwd/cx", "bwd/cx", "fwd/fw", "bwd/fw");
  for (int64_t n : lengths) {
    // The spectrum of n reals has n / 2 + 1 complex points: n = 6 gives 4 points, or 8 doubles.
    std::vector<double> x(n), y(2 * (n / 2 + 1));
    for (int64_t j = 0; j < n; ++j) x[j] = std::sin(0.1 * j);
    Times r = time_real(n, x, y), c = time_complex(n), f = time_fftw(n);
    // Ratios are time over time, so a value below 1 means the real transform was the faster one.
    std::printf("%9lld %11.1f %11.1f %11.1f %11.1f %11.1f %11.1f %7.2f %7.2f %7.2f %7.2f\n", (long long)n, r.fwd,
                r.bwd, c.fwd, c.bwd, f.fwd, f.bwd, r.fwd / c.fwd, r.bwd / c.bwd, r.fwd / f.fwd, r.bwd / f.bwd);
  }
  return 0;
}
