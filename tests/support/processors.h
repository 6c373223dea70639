// Teams a test can have on the machine it runs on.  The library never
// commits more threads than there are processors, so a test that wants a
// team of n gets min(n, processors); where a check needs more processors
// than the machine has, the test says so in its output rather than failing
// or passing without a word.
#ifndef ZEB_TESTS_SUPPORT_PROCESSORS_H
#define ZEB_TESTS_SUPPORT_PROCESSORS_H

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "service/team_service.h"

namespace zeb_test {

inline int64_t processors() { return zeb_serv_team_processors(); }

// The team a commit that asks for `wanted` threads can have here.
inline int64_t team_within(int64_t wanted) { return std::min(wanted, processors()); }

// Whether the machine has `wanted` processors; when it has not, a line in
// the test's output names the check that is left out.
inline bool has_processors(int64_t wanted, const char* check) {
  if (processors() >= wanted) return true;
  // Once for each check, however often a table asks.
  static std::set<std::string> noted;
  if (noted.insert(check).second)
    std::printf("[  NOTE    ] not checked (needs %lld processors, the machine has %lld): %s\n",
                static_cast<long long>(wanted), static_cast<long long>(processors()), check);
  return false;
}

// Holds the calling thread to the first two processors it may use (the
// threads it starts then inherit that); whether it could.
inline bool hold_to_two_processors() {
  cpu_set_t all, two;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  CPU_ZERO(&two);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &two), ++n;
  return CPU_COUNT(&two) == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

}  // namespace zeb_test

#endif
