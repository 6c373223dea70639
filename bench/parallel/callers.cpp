// Several program threads computing at once, each on a descriptor of its
// own: for each problem and cap, every caller computes without pause for
// the time given; the transforms per second of all callers together, the
// worst call, and the library's busiest moment as the threads of this
// process on the processors show it.  The processor budget shows here: k
// callers on k processors with the default count should deliver at least
// those of cap 1.
// Usage: parallel_callers [--callers K] [--caps A,B,...] [--seconds S] problem ...
//   (problems as zeb_bench writes them; defaults: 3 callers, caps 0 (the
//   library's own count) and 1, 1 second a run, three runs; pin it with
//   taskset to the processors it may use)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int callers = 3, runs = 3;
  std::vector<int> caps{0, 1};
  double seconds = 1.0;
  std::vector<std::string> problems;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!strcmp(argv[i], "--callers") && has_value) {
      o->callers = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--seconds") && has_value) {
      o->seconds = atof(argv[++i]);
    } else if (!strcmp(argv[i], "--runs") && has_value) {
      o->runs = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--caps") && has_value) {
      o->caps.clear();
      for (char* s = argv[++i]; *s;) {
        o->caps.push_back(static_cast<int>(strtol(s, &s, 10)));
        if (*s == ',') ++s;
        else if (*s) return false;
      }
    } else if (argv[i][0] == '-') {
      return false;
    } else {
      o->problems.push_back(argv[i]);
    }
  }
  return o->callers >= 1 && o->runs >= 1 && !o->problems.empty() && !o->caps.empty();
}

struct Result {
  double per_second, worst_ms;
  int committed;
};

// One run: every caller commits, then all compute for `seconds`.
Result run_once(const zeb_bench::Problem& p, int cap, int callers, double seconds) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<long> calls(static_cast<size_t>(callers));
  std::vector<double> worst(static_cast<size_t>(callers));
  std::vector<int> committed(static_cast<size_t>(callers));
  std::vector<std::thread> threads;
  for (int k = 0; k < callers; ++k)
    threads.emplace_back([&, k] {
      zeb_bench::ZebRun run(p, cap);
      committed[k] = run.status() == 0 ? run.plan_threads() : -1;
      const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
      std::vector<double> in(static_cast<size_t>(doubles), 0.5), out(static_cast<size_t>(doubles));
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      const Clock::time_point end =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      long n = 0;
      double w = 0;
      for (Clock::time_point t = Clock::now(); t < end; ++n) {
        if (run.status() != 0 || run.run(in.data(), out.data()) != 0) break;
        const Clock::time_point next = Clock::now();
        w = std::max(w, std::chrono::duration<double, std::milli>(next - t).count());
        t = next;
      }
      calls[k] = n;
      worst[k] = w;
    });
  while (ready.load() < callers) std::this_thread::yield();
  go.store(true);
  for (std::thread& t : threads) t.join();
  long total = 0;
  for (long c : calls) total += c;
  return {static_cast<double>(total) / seconds, *std::max_element(worst.begin(), worst.end()),
          *std::max_element(committed.begin(), committed.end())};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o)) {
    fprintf(stderr, "usage: parallel_callers [--callers K] [--caps A,B] [--seconds S] [--runs R] problem ...\n");
    return 2;
  }
  printf("%d callers, %g s a run, %d runs: transforms per second of all callers (min, median), worst call\n",
         o.callers, o.seconds, o.runs);
  printf("%-14s %4s %8s %12s %12s %10s\n", "problem", "cap", "threads", "min/s", "median/s", "worst ms");
  for (const std::string& text : o.problems) {
    zeb_bench::Problem p;
    std::string reason;
    if (!zeb_bench::parse_problem(text, &p, &reason)) {
      fprintf(stderr, "%s: %s\n", text.c_str(), reason.c_str());
      return 2;
    }
    for (int cap : o.caps) {
      std::vector<Result> r;
      for (int i = 0; i < o.runs; ++i) r.push_back(run_once(p, cap, o.callers, o.seconds));
      std::sort(r.begin(), r.end(), [](const Result& a, const Result& b) { return a.per_second < b.per_second; });
      double worst = 0;
      for (const Result& x : r) worst = std::max(worst, x.worst_ms);
      printf("%-14s %4d %8d %12.1f %12.1f %10.2f\n", text.c_str(), cap, r[0].committed, r[0].per_second,
             r[r.size() / 2].per_second, worst);
    }
  }
  return 0;
}
