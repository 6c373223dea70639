// Time per forward transform of interleaved plan objects, out of place with
// a caller work buffer, for every build this processor runs, beside FFTW 3
// (planned with FFTW_MEASURE) in the same run.
// usage: bench_primitive [lengths...]   (default 16 96 1000 1024 4093 65536)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/timing.h"
#include "dft/primitive/prim.h"
#ifdef ZEB_BENCH_WITH_FFTW
#include <fftw3.h>
#endif

namespace {

// One row of the table main walks. For a length, create stores a plan object through its first
// argument, fwd is timed on it, and release frees it, so the three pointers in a row belong
// together. runs must be tested before any of them is called, since a build's instructions can
// fault on a processor without them.
struct build {
  const char* name;
  bool runs;
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*fwd)(const void*, void*, const zeb_dft_prim_spec*, void*);
  int (*release)(zeb_dft_prim_spec*);
};

// The order of the tests matters: length 16 is a power of two but answers codelet, while 1024 gets
// past the first test and can answer pow2.
const char* algorithm(const zeb_dft_prim_spec* p) {
  if (p->length <= 16) return "codelet";
  if (p->is_pow2) return "pow2";
  if (p->is_mixed) return "mixed";
  if (p->direct_table) return "direct";
  return "bluestein";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
  if (lengths.empty()) lengths = {16, 96, 1000, 1024, 4093, 65536};
  __builtin_cpu_init();
  const build builds[] = {
      {"sse2", true, zeb_dft_prim_cplx_create_sse2, zeb_dft_prim_cplx_fwd_sse2, zeb_dft_prim_cplx_free_sse2},
      {"sse3", (bool)__builtin_cpu_supports("sse3"), zeb_dft_prim_cplx_create_sse3, zeb_dft_prim_cplx_fwd_sse3,
       zeb_dft_prim_cplx_free_avx},
      {"ssse3", (bool)__builtin_cpu_supports("ssse3"), zeb_dft_prim_cplx_create_ssse3,
       zeb_dft_prim_cplx_fwd_ssse3, zeb_dft_prim_cplx_free_avx},
      {"sse42", (bool)__builtin_cpu_supports("sse4.2"), zeb_dft_prim_cplx_create_sse42,
       zeb_dft_prim_cplx_fwd_sse42, zeb_dft_prim_cplx_free_avx},
      {"avx", (bool)__builtin_cpu_supports("avx"), zeb_dft_prim_cplx_create_avx, zeb_dft_prim_cplx_fwd_avx,
       zeb_dft_prim_cplx_free_avx},
  };
  std::printf("%-8s %-6s %-10s %12s %10s %12s %8s\n", "N", "build", "plan", "ns/transform", "Mflop/s",
              "fftw ns", "ratio");
  for (int n : lengths) {
    std::vector<double> x(2 * n), y(2 * n);
    for (int i = 0; i < 2 * n; ++i) x[i] = std::sin(0.37 * i + 1.0);
    // Stays 0 when built without FFTW, and the ratio column then prints 0.00 instead of dividing
    // by zero.
    double fftw_ns = 0;
#ifdef ZEB_BENCH_WITH_FFTW
    {
      fftw_complex* in = fftw_alloc_complex(n);
      fftw_complex* out = fftw_alloc_complex(n);
      fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
      // Filled only after planning, because FFTW_MEASURE overwrites both arrays while it tries out
      // plans.
      for (int i = 0; i < n; ++i) in[i][0] = x[2 * i], in[i][1] = x[2 * i + 1];
      fftw_ns = zeb_bench::ns_per_call([&] { fftw_execute(plan); }).min_ns;
      fftw_destroy_plan(plan);
      fftw_free(in);
      fftw_free(out);
    }
#endif
    // The customary 5 N log2 N operation count: 51200 for N = 1024, so 10000 ns per transform
    // prints as 5120 Mflop/s.
    double flops = 5.0 * n * std::log2((double)n);
    for (const build& b : builds) {
      if (!b.runs) continue;
      zeb_dft_prim_spec* p = nullptr;
      if (b.create(&p, n, 8, 0) != 0) {
        std::printf("%-8d %-6s create failed\n", n, b.name);
        continue;
      }
      // Sized from the created plan and allocated outside the timed call, so the time holds the
      // transform alone.
      std::vector<char> work(p->work_bytes + 32);
      double ns = zeb_bench::ns_per_call([&] { b.fwd(x.data(), y.data(), p, work.data()); }).min_ns;
      std::printf("%-8d %-6s %-10s %12.1f %10.0f %12.1f %8.2f\n", n, b.name, algorithm(p), ns, flops / ns * 1e3,
                  fftw_ns, fftw_ns > 0 ? ns / fftw_ns : 0.0);
      b.release(p);
    }
  }
  return 0;
}
