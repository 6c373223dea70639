// The process's resident memory (VmRSS), for programs that watch it grow or
// stay where it was.
#ifndef ZEB_BENCH_SUPPORT_RESIDENT_MEMORY_H
#define ZEB_BENCH_SUPPORT_RESIDENT_MEMORY_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace zeb_bench {

// In KiB, as /proc/self/status has it; -1 where it cannot be read.
inline long resident_kib() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, "VmRSS:", 6)) kib = atol(line + 6);
  fclose(f);
  return kib;
}

}  // namespace zeb_bench

#endif
