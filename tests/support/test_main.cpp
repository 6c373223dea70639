// Test main: a process forced onto a processor class this machine cannot run
// is skipped (exit 77) rather than failed, and so is one where every case
// that ran skipped itself (one case that passed makes it pass); failed
// checks print the plans of the test's descriptors; a test fails where a
// lent slice could not hold a request (lent_misses.h); freed memory is kept
// mapped.
#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>

#include "tests/support/lent_misses.h"
#include "tests/support/plan_trace.h"
#include "tests/support/reference_dft.h"

int main(int argc, char** argv) {
  const int cls = zeb_test::forced_class();
  if (cls >= 0 && cls <= 5 && !zeb_test::machine_supports_class(cls)) {
    std::printf("processor class %d is not supported on this machine: skipped\n", cls);
    return 77;
  }
  // Freed memory stays with the process: the large transforms and their
  // checks would otherwise spend most of their time faulting in fresh pages
  // for arrays of a size they freed a moment before.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  ::testing::InitGoogleTest(&argc, argv);
  zeb_test::print_plans_on_failure();
  zeb_test::fail_on_lent_misses();
  const int status = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (status == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return 77;
  return status;
}
