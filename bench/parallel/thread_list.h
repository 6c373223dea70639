// The leading `--threads N[,N...]` of the parallel benchmarks' command
// lines: the thread counts (1 without it), and the index of the first
// argument after it.  A count that is not a positive number ends the list.
#ifndef ZEB_BENCH_PARALLEL_THREAD_LIST_H
#define ZEB_BENCH_PARALLEL_THREAD_LIST_H

#include <stdlib.h>
#include <string.h>

#include <vector>

inline std::vector<int> thread_list(int argc, char** argv, int* next) {
  *next = 1;
  if (argc < 3 || strcmp(argv[1], "--threads") != 0) return {1};
  std::vector<int> threads;
  for (const char* p = argv[2]; *p;) {
    char* end = nullptr;
    const long n = strtol(p, &end, 10);
    if (end == p || n < 1) break;
    threads.push_back(static_cast<int>(n));
    p = *end == ',' ? end + 1 : end;
  }
  *next = 3;
  if (threads.empty()) threads.push_back(1);
  return threads;
}

#endif
