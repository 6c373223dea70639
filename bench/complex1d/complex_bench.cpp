// Times complex forward transforms through the public interface: one
// transform and a batch of 64, in place and out of place, side by side with
// FFTW 3's transforms of the same problems (FFTW_MEASURE) when built with it.
// Prints nanoseconds per transform, 5 N log2 N Mflop/s and the ratio to
// FFTW; asserts nothing.  The processor class is the library's (set
// ZEB_DEBUG_CPU_TYPE to choose one).
//   complex_bench [N ...]      default: 16 64 100 1000 1024 4096 10007 65536
#include <algorithm>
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

struct Problem {
  const char* name;
  int64_t count;
  bool in_place;
};

const Problem kProblems[] = {{"single in place", 1, true},
                             {"single out of place", 1, false},
                             {"batch of 64 in place", 64, true},
                             {"batch of 64 out of place", 64, false}};

double time_zeb(int64_t n, const Problem& p, std::vector<double>& a, std::vector<double>& b) {
  dfti_descriptor* d = nullptr;
  double t = NAN;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) == 0 &&
      dfti_set_value(d, DFTI_TRANSFORM_COUNT, p.count) == 0 &&
      dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n) == 0 &&
      dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, n) == 0 &&
      dfti_set_value(d, DFTI_PLACEMENT, p.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
      dfti_commit_descriptor(d) == 0) {
    t = p.in_place ? ns_per_call([&] { dfti_compute_forward(d, a.data()); })
                   : ns_per_call([&] { dfti_compute_forward(d, a.data(), b.data()); });
  }
  dfti_free_descriptor(&d);
  return t / static_cast<double>(p.count);
}

#ifdef ZEB_BENCH_WITH_FFTW
double time_fftw(int64_t n, const Problem& p) {
  const size_t size = static_cast<size_t>(n * p.count);
  fftw_complex* a = fftw_alloc_complex(size);
  fftw_complex* b = p.in_place ? a : fftw_alloc_complex(size);
  int len = static_cast<int>(n);
  fftw_plan plan = fftw_plan_many_dft(1, &len, static_cast<int>(p.count), a, nullptr, 1, len, b, nullptr, 1, len,
                                      FFTW_FORWARD, FFTW_MEASURE);
  for (size_t i = 0; i < size; ++i) a[i][0] = a[i][1] = 0.5;
  const double t = ns_per_call([&] { fftw_execute(plan); });
  fftw_destroy_plan(plan);
  if (b != a) fftw_free(b);
  fftw_free(a);
  return t / static_cast<double>(p.count);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoll(argv[i]));
  if (lengths.empty()) lengths = {16, 64, 100, 1000, 1024, 4096, 10007, 65536};
  std::printf("processor class %d\n", zeb_serv_cpu_type());
  std::printf("%8s  %-26s %12s %10s", "N", "problem", "zeb ns", "Mflop/s");
#ifdef ZEB_BENCH_WITH_FFTW
  std::printf(" %12s %10s", "fftw ns", "zeb/fftw");
#endif
  std::printf("\n");
  for (int64_t n : lengths) {
    for (const Problem& p : kProblems) {
      std::vector<double> a(static_cast<size_t>(2 * n * p.count), 0.5), b(a.size());
      const double t = time_zeb(n, p, a, b);
      const double mflops = 5.0 * n * std::log2(static_cast<double>(n)) / t * 1e3;
      std::printf("%8lld  %-26s %12.1f %10.0f", static_cast<long long>(n), p.name, t, mflops);
#ifdef ZEB_BENCH_WITH_FFTW
      const double f = time_fftw(n, p);
      std::printf(" %12.1f %10.2f", f, t / f);
#endif
      std::printf("\n");
    }
  }
  return 0;
}
