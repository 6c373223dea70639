// A team call right after the program's own OpenMP region: the median and
// minimum time of a call alone, of a call that follows a `parallel for`
// over the processors at once (the runtime's threads then wait, as
// OMP_WAIT_POLICY says, beside the team), and of the one-thread plan's call
// after the same region; the ratio is the team's median after the region
// over the one-thread plan's.
// Usage: parallel_omp_region [--calls N] problem ...
//   (problems as zeb_bench writes them; default 200 calls each way; pin it
//   with taskset, and set OMP_WAIT_POLICY to compare)
#include <omp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The program's region: a short loop over every thread of the runtime.
double region(std::vector<double>& v) {
  double sum = 0;
#pragma omp parallel for reduction(+ : sum)
  for (long i = 0; i < static_cast<long>(v.size()); ++i) sum += v[static_cast<size_t>(i)] * 0.5;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  int calls = 200;
  std::vector<std::string> problems;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--calls") && i + 1 < argc) calls = atoi(argv[++i]);
    else if (argv[i][0] == '-') return fprintf(stderr, "usage: parallel_omp_region [--calls N] problem ...\n"), 2;
    else problems.push_back(argv[i]);
  }
  if (problems.empty() || calls < 1) return fprintf(stderr, "usage: parallel_omp_region [--calls N] problem ...\n"), 2;
  std::vector<double> v(1 << 16, 1.0);
  const char* policy = getenv("OMP_WAIT_POLICY");
  printf("OMP_WAIT_POLICY %s, %d OpenMP threads: call time in ms (min, median) alone and after a region,\n"
         "and the one-thread plan's after a region\n",
         policy ? policy : "(default)", omp_get_max_threads());
  printf("%-12s %8s %10s %10s %10s %10s %10s %10s %8s\n", "problem", "threads", "alone min", "median", "after min",
         "median", "1-thr min", "median", "ratio");
  double sink = 0;
  for (const std::string& text : problems) {
    zeb_bench::Problem p;
    std::string reason;
    if (!zeb_bench::parse_problem(text, &p, &reason)) return fprintf(stderr, "%s: %s\n", text.c_str(), reason.c_str()), 2;
    zeb_bench::ZebRun run(p, 0), single(p, 1);
    if (run.status() != 0 || single.status() != 0) return fprintf(stderr, "%s: commit failed\n", text.c_str()), 1;
    const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
    std::vector<double> in(static_cast<size_t>(doubles), 0.5), out(static_cast<size_t>(doubles));
    std::vector<double> alone, after, one;
    // Alone: the runtime's threads asleep long since the last region.
    sink += region(v);
    struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    for (int i = 0; i < calls; ++i) {
      const Clock::time_point t = Clock::now();
      run.run(in.data(), out.data());
      alone.push_back(ms_since(t));
    }
    // The team's and the one-thread plan's calls alternate, each after a region.
    for (int i = 0; i < 2 * calls; ++i) {
      sink += region(v);
      zeb_bench::ZebRun& r = i % 2 ? single : run;
      const Clock::time_point t = Clock::now();
      r.run(in.data(), out.data());
      (i % 2 ? one : after).push_back(ms_since(t));
    }
    std::sort(alone.begin(), alone.end());
    std::sort(after.begin(), after.end());
    std::sort(one.begin(), one.end());
    printf("%-12s %8d %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f %8.2f\n", text.c_str(), run.plan_threads(),
           alone[0], alone[alone.size() / 2], after[0], after[after.size() / 2], one[0], one[one.size() / 2],
           after[after.size() / 2] / one[one.size() / 2]);
  }
  return sink == 12345.0 ? 3 : 0;
}
