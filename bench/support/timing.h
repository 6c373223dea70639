// Time per call for the benchmark programs: the call repeated in blocks of
// at least 5 ms (one call at least), each block giving one time per call;
// the minimum and the median over the blocks.  The clock is read only at
// the ends of a block: on some virtual machines one reading costs tens of
// nanoseconds, as much as a short transform.
#ifndef ZEB_BENCH_SUPPORT_TIMING_H
#define ZEB_BENCH_SUPPORT_TIMING_H

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zeb_bench {

struct CallTimes {
  double min_ns;
  double median_ns;
};

// One block's time per call, and the calls that make a block last 5 ms.
template <class F>
double block_ns(F& f, long calls) {
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  for (long i = 0; i < calls; ++i) f();
  return std::chrono::duration<double, std::nano>(clock::now() - t0).count() / static_cast<double>(calls);
}
template <class F>
long calls_per_block(F& f) {
  f();  // touches the arrays and warms the caches
  long calls = 1;
  while (block_ns(f, calls) * static_cast<double>(calls) < 5e6) calls *= 2;
  return calls;
}
inline CallTimes min_and_median(std::vector<double> per_call) {
  std::sort(per_call.begin(), per_call.end());
  return {per_call.front(), per_call[per_call.size() / 2]};
}

template <class F>
CallTimes ns_per_call(F f, int blocks = 15) {
  const long calls = calls_per_block(f);
  std::vector<double> per_call;
  for (int b = 0; b < blocks; ++b) per_call.push_back(block_ns(f, calls));
  return min_and_median(per_call);
}

// Two calls' times with their blocks taken in turn, each block after one
// untimed call that brings its tables back into the caches.  The virtual
// machines we measure on change their cores' clock by a sixth for tens of
// milliseconds at a time; timed one after the other, each side's minimum
// can fall in a different clock state and their ratio moves by as much.
// Before each block the caller sleeps until the other side's idle team
// threads have stopped spinning (the OpenMP runtime's spin for a few
// milliseconds after each region): a block then runs on processors no
// thread of the other library holds.
constexpr int kSettleMs = 20;
template <class F, class G>
void ns_per_call_in_turn(F f, G g, CallTimes* f_times, CallTimes* g_times, int blocks = 15) {
  const long f_calls = calls_per_block(f), g_calls = calls_per_block(g);
  std::vector<double> f_per_call, g_per_call;
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs)); };
  for (int b = 0; b < blocks; ++b) {
    settle();
    f();
    f_per_call.push_back(block_ns(f, f_calls));
    settle();
    g();
    g_per_call.push_back(block_ns(g, g_calls));
  }
  *f_times = min_and_median(f_per_call);
  *g_times = min_and_median(g_per_call);
}

}  // namespace zeb_bench

#endif
