// Throughput of the service layer's zero fills and copy against the C
// library's memset and memcpy, over sizes from in-cache to far beyond it.
// Usage: service_fill_bench [bytes...]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <vector>

#include "service/service.h"

namespace {

// Seconds per call, from enough repetitions to move about 1 GiB.
double seconds_per_call(const std::function<void()>& call, size_t bytes) {
  const size_t reps = bytes >= (size_t)1 << 30 ? 1 : ((size_t)1 << 30) / bytes;
  call();  // warm up
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < reps; ++i) call();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (double)reps;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> sizes = {4096, 65536, 1 << 20, 4 << 20, 64 << 20};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(strtoull(argv[i], nullptr, 0));
  }
  __builtin_cpu_init();
  const bool avx = __builtin_cpu_supports("avx"), sse42 = __builtin_cpu_supports("sse4.2");
  printf("%12s %-32s %10s\n", "bytes", "routine", "GB/s");
  for (size_t n : sizes) {
    // One byte past alignment, as callers' arrays often are.
    std::vector<unsigned char> a(n + 64, 1), b(n + 64, 2);
    unsigned char* src = a.data() + 1;
    unsigned char* dst = b.data() + 1;
    const int32_t len = (int32_t)n;
    const struct {
      const char* name;
      bool available;
      std::function<void()> call;
    } routines[] = {
        {"memset", true, [&] { memset(dst, 0, n); }},
        {"zeb_serv_zero_avx", avx, [&] { zeb_serv_zero_avx(dst, len); }},
        {"zeb_serv_zero_nt_avx", avx, [&] { zeb_serv_zero_nt_avx(dst, len); }},
        {"zeb_serv_zero_cachecheck_sse42", sse42, [&] { zeb_serv_zero_cachecheck_sse42(dst, len); }},
        {"memcpy", true, [&] { memcpy(dst, src, n); }},
        {"zeb_serv_move_avx", avx, [&] { zeb_serv_move_avx(src, dst, len); }},
    };
    for (const auto& r : routines) {
      if (!r.available) continue;
      const double s = seconds_per_call(r.call, n);
      printf("%12zu %-32s %10.2f\n", n, r.name, (double)n / s / 1e9);
    }
  }
  return 0;
}
