// Time per call of the real power-of-two path's split step at the lengths
// given (default 64 1024 65536), for the processor class ZEB_DEBUG_CPU_TYPE
// picks: forward in place after the half-length transform, backward from a
// half spectrum into another array, element 0 included, beside the whole
// forward and backward transforms of the same sub-object.  Prints; asserts
// nothing.
// Usage: split_step_bench [lengths...]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/timing.h"
#include "dft/real1d/real1d.h"
#include "service/service.h"

namespace {

struct Build {
  const char* name;
  int (*create)(void**, int32_t, int32_t, int32_t);
  int (*fwd)(const double*, double*, const void*, void*);
  int (*bwd)(const double*, double*, const void*, void*);
  void (*post)(double*, const void*);
  void (*pre)(const double*, double*, const void*);
};

#define ZEB_BENCH_BUILD(b)                                                                            \
  Build{#b, zeb_dft_rdft_pow2_create_##b, zeb_dft_rdft_pow2_fwd_##b, zeb_dft_rdft_pow2_bwd_##b,     \
        zeb_dft_rdft_pow2_halfspec_post_##b, zeb_dft_rdft_pow2_halfspec_pre_##b}
// The builds of the real plan object by class: AVX serves AVX2.
const Build kBuilds[] = {ZEB_BENCH_BUILD(sse2), ZEB_BENCH_BUILD(sse3), ZEB_BENCH_BUILD(ssse3),
                         ZEB_BENCH_BUILD(sse42), ZEB_BENCH_BUILD(avx), ZEB_BENCH_BUILD(avx)};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
  if (lengths.empty()) lengths = {64, 1024, 65536};
  const int cls = zeb_serv_cpu_type();
  const Build& b = kBuilds[cls];
  std::printf("split step of the real power-of-two path, class %d (%s build), ns per call, min / median\n", cls,
              b.name);
  std::printf("%8s %17s %17s %17s %17s\n", "N", "split forward", "split backward", "whole forward",
              "whole backward");
  for (int n : lengths) {
    const int order = static_cast<int>(std::lround(std::log2(n)));
    void* sub = nullptr;  // unscaled (8) in both directions
    if (order < 6 || (1 << order) != n || b.create(&sub, order, 8, 0) != 0) {
      std::printf("%8d not a length with a split step in this build\n", n);
      continue;
    }
    std::vector<double> x(n + 2), y(n + 2), z(n + 2), work(4 * n + 64);
    for (int i = 0; i < n + 2; ++i) x[i] = std::sin(0.37 * i + 0.1);
    // Forward runs on its own output call after call: its values grow to
    // infinities and NaNs, which cost no more than other values here.
    const auto fwd = zeb_bench::ns_per_call([&] { b.post(y.data(), sub); });
    const auto bwd = zeb_bench::ns_per_call([&] { b.pre(x.data(), z.data(), sub); });
    const auto whole_f = zeb_bench::ns_per_call([&] { b.fwd(x.data(), y.data(), sub, work.data()); });
    const auto whole_b = zeb_bench::ns_per_call([&] { b.bwd(x.data(), z.data(), sub, work.data()); });
    std::printf("%8d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", n, fwd.min_ns, fwd.median_ns, bwd.min_ns,
                bwd.median_ns, whole_f.min_ns, whole_f.median_ns, whole_b.min_ns, whole_b.median_ns);
  }
  return 0;
}
