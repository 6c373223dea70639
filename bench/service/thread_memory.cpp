// The memory of program threads that end: threads one after another, each
// computing once on a team of the library's and ending, and the process's
// VmRSS and the buffer cache's holdings after some of them.  Memory follows
// the threads alive, so both stay where they were after the first few.
// With --together T, rounds of T threads instead, each committing its own
// descriptor, then all computing once at the same moment and ending: the
// median and worst time of a round, from the common start until the last
// has ended, tell whether ending threads wait on one another.
// Usage: service_thread_memory [--threads N] [--count K] [--together T] problem ...
//   (problems as zeb_bench writes them; defaults: a team of 3, 1000 threads;
//   the processor class as ZEB_DEBUG_CPU_TYPE sets it)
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
#include "bench/support/resident_memory.h"
#include "service/memory_thread_cache.h"

namespace {

void report(int ended) {
  int64_t records;
  uint64_t bytes;
  zeb_serv_thread_buffers_held(&records, &bytes);
  printf("  after %5d threads: VmRSS %8.1f MB, cache %6lld records %8.1f MB\n", ended,
         zeb_bench::resident_kib() / 1024.0, (long long)records, bytes / 1048576.0);
}

bool is_reported(int ended, int count) {
  return ended == 1 || ended == 10 || ended == 100 || ended % 1000 == 0 || ended == count;
}

// Rounds of `together` threads computing at once and ending; 0, or 1 when
// a call failed.
int rounds_together(const zeb_bench::Problem& p, int threads, int count, int together) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  for (int round = 0; round * together < count; ++round) {
    std::atomic<int> ready{0}, failed{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> team;
    for (int t = 0; t < together; ++t)
      team.emplace_back([&] {
        const zeb_bench::ZebRun run(p, threads);
        const int64_t in_doubles = p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles();
        std::vector<double> in(static_cast<size_t>(p.count * in_doubles), 0.25);
        std::vector<double> out(p.in_place ? 1 : static_cast<size_t>(p.count * p.output_doubles()));
        ++ready;
        while (!go.load()) std::this_thread::yield();
        if (run.status() != 0 || run.run(in.data(), out.data()) != 0) ++failed;
      });
    while (ready.load() < together) std::this_thread::yield();
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread& t : team) t.join();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (failed.load()) return printf("  round %d: a call failed\n", round), 1;
  }
  std::sort(ms.begin(), ms.end());
  printf("  %zu rounds of %d threads: median %.2f ms, worst %.2f ms\n", ms.size(), together, ms[ms.size() / 2],
         ms.back());
  report(count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 3, count = 1000, together = 0;
  std::vector<std::string> problems;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--threads") && i + 1 < argc) {
      threads = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--count") && i + 1 < argc) {
      count = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--together") && i + 1 < argc) {
      together = atoi(argv[++i]);
    } else if (argv[i][0] == '-') {
      problems.clear();
      break;
    } else {
      problems.push_back(argv[i]);
    }
  }
  if (problems.empty() || threads < 1 || count < 1 || together < 0) {
    fprintf(stderr, "usage: %s [--threads N] [--count K] [--together T] problem ...\n", argv[0]);
    return 2;
  }
  for (const std::string& text : problems) {
    zeb_bench::Problem p;
    std::string reason;
    if (!zeb_bench::parse_problem(text, &p, &reason)) {
      printf("%s: %s\n", text.c_str(), reason.c_str());
      return 1;
    }
    const zeb_bench::ZebRun run(p, threads);
    if (run.status() != 0) {
      printf("%s: commit answers %lld\n", text.c_str(), (long long)run.status());
      return 1;
    }
    const int64_t in_doubles = p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles();
    std::vector<double> in(static_cast<size_t>(p.count * in_doubles), 0.25);
    std::vector<double> out(p.in_place ? 1 : static_cast<size_t>(p.count * p.output_doubles()));
    if (together > 0) {
      printf("%s on %d threads (%s), %d threads in rounds of %d\n", text.c_str(), run.plan_threads(),
             run.plan().c_str(), count, together);
      if (rounds_together(p, threads, count, together) != 0) return 1;
      continue;
    }
    printf("%s on %d threads (%s), %d threads one after another\n", text.c_str(), run.plan_threads(),
           run.plan().c_str(), count);
    report(0);
    for (int ended = 1; ended <= count; ++ended) {
      int64_t status = 0;
      std::thread([&] { status = run.run(in.data(), out.data()); }).join();
      if (status != 0) {
        printf("  thread %d: compute answers %lld\n", ended, (long long)status);
        return 1;
      }
      if (is_reported(ended, count)) report(ended);
    }
  }
  return 0;
}
