// Time per call for the benchmark programs: the best of five rounds, each
// repeating the call for at least 40 ms.
#ifndef ZEB_BENCH_SUPPORT_TIMING_H
#define ZEB_BENCH_SUPPORT_TIMING_H

#include <algorithm>
#include <chrono>

namespace zeb_bench {

template <class F>
double ns_per_call(F f) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    long calls = 0;
    const auto t0 = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
      f();
      ++calls;
      elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } while (elapsed < 0.04);
    best = std::min(best, elapsed * 1e9 / calls);
  }
  return best;
}

}  // namespace zeb_bench

#endif
