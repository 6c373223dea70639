// Time per call for the benchmark programs: the call repeated in blocks of
// at least 5 ms (one call at least), each block giving one time per call;
// the minimum and the median over the blocks.  The clock is read only at
// the ends of a block: on some virtual machines one reading costs tens of
// nanoseconds, as much as a short transform.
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
  const auto seconds = [&f](long calls) {
    const auto t0 = clock::now();
    for (long i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(clock::now() - t0).count();
  };
  f();  // touches the arrays and warms the caches
  // Calls per block: doubled until a block lasts 5 ms.
  long calls = 1;
  while (seconds(calls) < 0.005) calls *= 2;
  std::vector<double> per_call;
  for (int b = 0; b < blocks; ++b) per_call.push_back(seconds(calls) * 1e9 / static_cast<double>(calls));
  std::sort(per_call.begin(), per_call.end());
  return {per_call.front(), per_call[per_call.size() / 2]};
}

}  // namespace zeb_bench

#endif
