// The memory of program threads that end: threads one after another, each
// computing once on a team of the library's and ending, and the process's
// VmRSS and the buffer cache's holdings after some of them.  Memory follows
// the threads alive, so both stay where they were after the first few.
// Usage: service_thread_memory [--threads N] [--count K] problem ...
//   (problems as zeb_bench writes them; defaults: a team of 3, 1000 threads;
//   the processor class as ZEB_DEBUG_CPU_TYPE sets it)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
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

}  // namespace

int main(int argc, char** argv) {
  int threads = 3, count = 1000;
  std::vector<std::string> problems;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--threads") && i + 1 < argc) {
      threads = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--count") && i + 1 < argc) {
      count = atoi(argv[++i]);
    } else if (argv[i][0] == '-') {
      problems.clear();
      break;
    } else {
      problems.push_back(argv[i]);
    }
  }
  if (problems.empty() || threads < 1 || count < 1) {
    fprintf(stderr, "usage: %s [--threads N] [--count K] problem ...\n", argv[0]);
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
