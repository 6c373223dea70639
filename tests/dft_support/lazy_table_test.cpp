// Tables made on first use: every caller gets the one table, and a child
// forked while another thread was making it makes it itself instead of
// waiting for a maker the fork did not copy.
#define ZEB_BUILD_CLASS 0
#include "dft/support/lazy_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/service/child.h"

namespace {

using ZEB_BUILD_NS::made_once;

std::atomic<int> makes{0};

struct Counted {
  int value;
  Counted() : value(++makes) {}
};

// Made by the thread that asks first, which stops half way until told to go on.
std::atomic<bool> started{false}, go_on{false};
std::thread::id stopping_thread;

struct Stopping {
  int value;
  Stopping() {
    if (std::this_thread::get_id() == stopping_thread) {
      started = true;
      while (!go_on.load()) std::this_thread::yield();
    }
    value = 42;
  }
};

TEST(LazyTable, EveryCallerGetsTheOneTable) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      if (made_once<Counted>().value != 1) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(makes.load(), 1);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(&made_once<Counted>(), &made_once<Counted>());
}

TEST(LazyTable, AChildForkedWhileAnotherThreadMakesItMakesItItself) {
  std::atomic<int> made_value{0};
  std::thread maker([&] {
    stopping_thread = std::this_thread::get_id();
    made_value = made_once<Stopping>().value;
  });
  while (!started.load()) std::this_thread::yield();
  const int code = zeb_test::run_in_child([] { return made_once<Stopping>().value == 42 ? 0 : 1; }, 5).exit_code;
  go_on = true;
  maker.join();
  EXPECT_EQ(code, 0) << "-1: the child waited for the maker";
  EXPECT_EQ(made_value.load(), 42);
}

}  // namespace
