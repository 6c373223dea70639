// The listener that fails a test in which a lent slice could not hold a
// request.
#include "tests/support/lent_misses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "service/lent_slice.h"

namespace {

std::atomic<bool> allowed{false};

class MissCheck : public testing::EmptyTestEventListener {
  uint64_t before_ = 0;
  void OnTestStart(const testing::TestInfo&) override {
    allowed = false;
    before_ = zeb_serv_lent_misses();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const uint64_t misses = zeb_serv_lent_misses() - before_;
    if (misses != 0 && !allowed)
      ADD_FAILURE() << misses << " thread buffer request(s) a lent slice could not hold went to the allocator";
  }
};

}  // namespace

namespace zeb_test {

void fail_on_lent_misses() { testing::UnitTest::GetInstance()->listeners().Append(new MissCheck); }

void allow_lent_misses() { allowed = true; }

}  // namespace zeb_test
