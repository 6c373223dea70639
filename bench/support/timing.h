// Time per call for the benchmark programs: the call repeated in blocks of
// at least 5 ms (one call at least), each block giving one time per call;
// the minimum and the median over the blocks.
#ifndef ZEB_BENCH_SUPPORT_TIMING_H
#define ZEB_BENCH_SUPPORT_TIMING_H

#include <algorithm>
#include <chrono>
#include <vector>

namespace zeb_bench {

struct CallTimes {
  double min_ns;
  double median_ns;
};

template <class F>
CallTimes ns_per_call(F f, int blocks = 15) {
  using clock = std::chrono::steady_clock;
  f();  // touches the arrays and warms the caches
  std::vector<double> per_call;
  for (int b = 0; b < blocks; ++b) {
    long calls = 0;
    double elapsed = 0;
    const auto t0 = clock::now();
    do {
      f();
      ++calls;
      elapsed = std::chrono::duration<double>(clock::now() - t0).count();
    } while (elapsed < 0.005);
    per_call.push_back(elapsed * 1e9 / static_cast<double>(calls));
  }
  std::sort(per_call.begin(), per_call.end());
  return {per_call.front(), per_call[per_call.size() / 2]};
}

}  // namespace zeb_bench

#endif
