// Teams a test can have on the machine it runs on.  The library never
// commits more threads than there are processors, so a test that wants a
// team of n gets min(n, processors); where a check needs more processors
// than the machine has, the case reports itself skipped, saying what it
// left out, rather than failing or passing without testing.
#ifndef ZEB_TESTS_SUPPORT_PROCESSORS_H
#define ZEB_TESTS_SUPPORT_PROCESSORS_H

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "service/team_service.h"

namespace zeb_test {

inline int64_t processors() { return zeb_serv_team_processors(); }

// The team a commit that asks for `wanted` threads can have here.
inline int64_t team_within(int64_t wanted) { return std::min(wanted, processors()); }

// Whether the machine has `wanted` processors.
inline bool has_processors(int64_t wanted) { return processors() >= wanted; }

// What a check left out needs: the skip message of a case.
inline std::string needs_processors(int64_t wanted, const std::string& check) {
  return "needs " + std::to_string(wanted) + " processors, the machine has " + std::to_string(processors()) +
         ": " + check;
}

// The rows of a table that a case leaves out for want of processors: the
// case runs the others, then reports itself skipped where it left any out,
// naming them (a failed check of a row that ran still fails it).
class LeftOut {
 public:
  // Whether the machine has `wanted` processors for `row`; where not, the
  // row is noted.
  bool has(int64_t wanted, const std::string& row) {
    if (has_processors(wanted)) return true;
    rows_ += (rows_.empty() ? "" : "; ") + row + " (needs " + std::to_string(wanted) + ")";
    return false;
  }
  bool any() const { return !rows_.empty(); }
  std::string message() const {
    return "left out on " + std::to_string(processors()) + " processors: " + rows_;
  }

 private:
  std::string rows_;
};

}  // namespace zeb_test

// From a case's body (or SetUp): skips it where the machine has fewer than
// `wanted` processors for `check`.
#define ZEB_SKIP_WITHOUT_PROCESSORS(wanted, check) \
  if (::zeb_test::has_processors(wanted)) {                                                  \
  } else                                                                                      \
    GTEST_SKIP() << ::zeb_test::needs_processors((wanted), (check))

// At the end of a case's body: skips it where `left` (a LeftOut) noted a row.
#define ZEB_SKIP_IF_LEFT_OUT(left) \
  if (!(left).any()) {             \
  } else                           \
    GTEST_SKIP() << (left).message()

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
