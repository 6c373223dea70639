// The thread life mark: another thread's sleep on a word ends when the word
// is woken while the holder lives, and when the holder ends, whether it
// lets the mark go or ends holding it; the mark then reads as ended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "service/thread_life.h"
#include "service/thread_platform.h"

namespace {

constexpr int kSleepers = 3;

// Whether `count` reaches `n` within two seconds.
bool reaches(const std::atomic<int>& count, int n) {
  for (int ms = 0; ms < 2000 && count.load() < n; ++ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return count.load() == n;
}

TEST(ThreadLife, SleepersWakeOnTheWordAndAtTheHoldersEnd) {
  for (const bool lets_go : {true, false}) {
    SCOPED_TRACE(lets_go ? "the holder lets the mark go" : "the holder ends holding the mark");
    zeb_serv_life life;
    int32_t word = 0;
    std::atomic<int> made{0};  // 1 held, -1 not made
    std::atomic<bool> end{false}, abandon{false};
    std::atomic<int> woken{0}, returned{0};
    std::thread holder([&] {
      made = zeb_serv_life_hold(&life) == 0 ? 1 : -1;
      while (made > 0 && !end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (made > 0 && lets_go) zeb_serv_life_end(&life);
    });
    while (made == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (made < 0) holder.join();
    ASSERT_EQ(made.load(), 1) << "no mark made";
    EXPECT_EQ(zeb_serv_life_ended(&life), 0);
    std::vector<std::thread> sleepers;
    for (int k = 0; k < kSleepers; ++k)
      sleepers.emplace_back([&] {
        while (__atomic_load_n(&word, __ATOMIC_ACQUIRE) == 0) zeb_serv_life_wait(&life, &word, 0);
        ++woken;
        while (!zeb_serv_life_ended(&life) && !abandon) zeb_serv_life_wait(&life, &word, 1);
        ++returned;
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(woken.load(), 0);
    __atomic_store_n(&word, 1, __ATOMIC_RELEASE);
    zeb_serv_plat_wake_all(&word);
    EXPECT_TRUE(reaches(woken, kSleepers)) << "a wake of the word left a sleeper asleep";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(returned.load(), 0);
    end = true;
    holder.join();
    EXPECT_TRUE(reaches(returned, kSleepers)) << "the holder's end left a sleeper asleep";
    EXPECT_NE(zeb_serv_life_ended(&life), 0);
    // Frees a sleeper the end did not wake, so that the case ends.
    abandon = true;
    __atomic_store_n(&word, 2, __ATOMIC_RELEASE);
    zeb_serv_plat_wake_all(&word);
    for (std::thread& s : sleepers) s.join();
    if (!lets_go) zeb_serv_life_destroy(&life);
  }
}

}  // namespace
