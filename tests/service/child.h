// Runs part of a test in a forked child, for behaviour decided once per
// process (processor class, environment) or that ends the process.
#ifndef ZEB_TESTS_SERVICE_CHILD_H
#define ZEB_TESTS_SERVICE_CHILD_H

#include <functional>
#include <string>

namespace zeb_test {

struct ChildResult {
  int exit_code;       // -1 when the child did not exit normally
  std::string output;  // what the child wrote to standard output
};

// Runs body() in a child process; its return value is the exit code.  With
// `seconds` above 0 a child not done by then is killed (exit code -1).
ChildResult run_in_child(const std::function<int()>& body, double seconds = 0);

}  // namespace zeb_test

#endif
