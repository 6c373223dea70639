// The example program's exact output, on the processor class this process is
// forced onto (the child inherits the environment), and its failure report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "dfti/dfti.h"

namespace {

// Runs example programs as child processes and compares what they print with a list built here.
// Each test calls run() for the child's lines and exit code, then builds its list from version(),
// the shared kHeader and the steps that program should reach. The passing run is compared line by
// line because its error figures vary, while the failing runs must match as whole vectors.
struct Output {
  std::vector<std::string> lines;
  int exit_code;
};

// exit_code stays -1 if popen fails or the command does not exit normally, so neither can pass for
// a real status. Only standard output is captured.
Output run(const char* program) {
  Output r{{}, -1};
  FILE* p = popen(program, "r");
  if (!p) return r;
  std::string all;
  char buf[512];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, got);
  // The loop above has read to end of file, so the child cannot block on a full pipe while pclose
  // waits for it.
  int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(all);
  // getline drops the newline and keeps blank lines, so those count in the comparisons too.
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

std::string version() {
  char v[256] = {0};
  EXPECT_EQ(dfti_get_value(nullptr, DFTI_LIBRARY_VERSION, v), 0);
  return v;
}

const std::vector<std::string> kHeader = {
    "Example vorlakin",
    "Forward-Backward double-precision real-to-complex out-of-place 1D transform",
    "Configuration parameters:",
    " DFTI_PRECISION                = DFTI_DOUBLE",
    " DFTI_FORWARD_DOMAIN           = DFTI_REAL",
    " DFTI_DIMENSION                = 1",
    " DFTI_LENGTHS                  = {6}",
    " DFTI_PLACEMENT                = DFTI_NOT_INPLACE",
    " DFTI_CONJUGATE_EVEN_STORAGE   = DFTI_COMPLEX_COMPLEX",
    "Create DFTI descriptor",
};

// " Verified,  maximum error was <e>" with e below the threshold.
void expect_verified(const std::string& line) {
  const std::string prefix = " Verified,  maximum error was ";
  // substr clamps to a short line, and a mismatch returns here, before the offset below could pass
  // the end of the text.
  ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
  double e = std::strtod(line.c_str() + prefix.size(), nullptr);
  // A NaN fails this comparison as well as a negative value.
  EXPECT_GE(e, 0.0);
  EXPECT_LT(e, 1.43e-15);
}

}  // namespace

TEST(ExampleProgram, PrintsEveryStepAndPasses) {
  Output r = run(ZEB_EXAMPLE_PROGRAM);
  ASSERT_EQ(r.exit_code, 0);
  std::vector<std::string> want = {version()};
  want.insert(want.end(), kHeader.begin(), kHeader.end());
  // "*" marks a line holding a measured error, which goes to expect_verified instead of an exact
  // match.
  for (const char* s : {"Set configuration: out-of-place", "Set configuration: CCE storage", "Commit the  descriptor",
                        "Allocate data arrays", "Initialize data for real-to-complex FFT", "Compute forward transform",
                        "Verify the result", " Check if err is below errthr 1.43e-15", "*",
                        "Initialize data for complex-to-real FFT", "Compute backward transform", "Verify the result",
                        " Check if err is below errthr 1.43e-15", "*", "Free DFTI descriptor", "Free data arrays",
                        "TEST PASSED"})
    want.push_back(s);
  // Must be fatal, since the loop indexes r.lines by want's size: 1 + 10 + 17 = 28 lines.
  ASSERT_EQ(r.lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == "*")
      expect_verified(r.lines[i]);
    else
      EXPECT_EQ(r.lines[i], want[i]) << "line " << i;
  }
}

// The error follows the header's last line directly, so no configuration step may print, yet both
// free steps still must.
TEST(ExampleProgram, ReportsAFailingStep) {
  Output r = run(ZEB_EXAMPLE_FAILING_PROGRAM);
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> want = {version()};
  want.insert(want.end(), kHeader.begin(), kHeader.end());
  for (const char* s : {" ERROR, status = 1", "Free DFTI descriptor", "Free data arrays", "TEST FAILED"}) want.push_back(s);
  EXPECT_EQ(r.lines, want);
}

// Here the failure comes after the commit, at the array step.
TEST(ExampleProgram, ReportsArraysItCannotAllocateAsNotEnoughMemory) {
  Output r = run(ZEB_EXAMPLE_NO_ARRAYS_PROGRAM);
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> want = {version()};
  want.insert(want.end(), kHeader.begin(), kHeader.end());
  for (const char* s : {"Set configuration: out-of-place", "Set configuration: CCE storage", "Commit the  descriptor",
                        "Allocate data arrays", " ERROR, status = 1", "Free DFTI descriptor", "Free data arrays",
                        "TEST FAILED"})
    want.push_back(s);
  EXPECT_EQ(r.lines, want);
}
