// The threads of the calling process, as the system lists them, for tests
// that check no helper outlives the thread it served.
#ifndef ZEB_TESTS_SUPPORT_PROCESS_THREADS_H
#define ZEB_TESTS_SUPPORT_PROCESS_THREADS_H

#include <dirent.h>

#include <chrono>
#include <thread>

namespace zeb_test {

inline int process_threads() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// The count once it is `expected`, or after `ms` milliseconds: a thread
// that ended leaves the list a moment after its join returned, and a
// helper that ends itself notices within seconds.
inline int process_threads_settled_at(int expected, int ms) {
  int n = process_threads();
  for (int waited = 0; waited < ms && n != expected; waited += 5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = process_threads();
  }
  return n;
}

}  // namespace zeb_test

#endif
