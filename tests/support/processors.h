// Processors a test needs for real, not only to plan: where the machine has
// fewer than a check needs, the case reports itself skipped, saying what it
// left out, rather than failing or passing without testing.  (A case that
// needs processors only to plan shows the library's probe them instead:
// tests/service/fake_machine.h.)
#ifndef ZEB_TESTS_SUPPORT_PROCESSORS_H
#define ZEB_TESTS_SUPPORT_PROCESSORS_H

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <string>

#include "service/team_service.h"

namespace zeb_test {

inline int64_t processors() { return zeb_serv_team_processors(); }

// Whether the machine has `wanted` processors.
inline bool has_processors(int64_t wanted) { return processors() >= wanted; }

// What a check left out needs: the skip message of a case.
inline std::string needs_processors(int64_t wanted, const std::string& check) {
  return "needs " + std::to_string(wanted) + " processors, the machine has " + std::to_string(processors()) +
         ": " + check;
}

}  // namespace zeb_test

// From a case's body (or SetUp): skips it where the machine has fewer than
// `wanted` processors for `check`.
#define ZEB_SKIP_WITHOUT_PROCESSORS(wanted, check) \
  if (::zeb_test::has_processors(wanted)) {                                                  \
  } else                                                                                      \
    GTEST_SKIP() << ::zeb_test::needs_processors((wanted), (check))

namespace zeb_test {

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
