// What the thread lifetime tests compute: transforms that commit a team of
// 3 where there are 3 processors, each call held to the long-double
// reference, the teams that ran, and the threads of the process by name.
#ifndef ZEB_TESTS_SERVICE_TEAM_TRANSFORMS_H
#define ZEB_TESTS_SERVICE_TEAM_TRANSFORMS_H

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "service/thread_team.h"
#include "tests/support/reference_dft.h"

namespace zeb_test {

// Set by a test that makes allocations fail: from the `fail_at`-th
// allocation of the process on (0: none).
inline void (*arm_allocation_failure)(int64_t fail_at) = nullptr;

// A transform that commits a team of 3 where there are 3 processors: a
// batch, and single powers of two in and out of place.
struct Case {
  const char* name;
  int64_t n, count;
  bool in_place;
};
const Case kCases[] = {{"ocf64*512", 64, 512, false}, {"icf262144", 262144, 1, true}, {"ocf262144", 262144, 1, false}};

struct Transform {
  const Case* c = nullptr;
  dfti_descriptor* d = nullptr;
  int64_t team = 0;  // the committed team, read back
  std::vector<cd> x;
  std::vector<cld> ref;  // of every transform of the batch, in turn

  explicit Transform(const Case& k) : c(&k) {
    x = random_complex(static_cast<size_t>(k.n * k.count), 5);
    for (int64_t b = 0; b < k.count; ++b) {
      const std::vector<cld> r = ref_dft(x.data() + b * k.n, static_cast<size_t>(k.n), -1);
      ref.insert(ref.end(), r.begin(), r.end());
    }
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, k.n) != 0) return;
    int64_t st = dfti_set_value(d, DFTI_THREAD_CAP, int64_t{3});
    if (st == 0 && k.count > 1) {
      st = dfti_set_value(d, DFTI_TRANSFORM_COUNT, k.count);
      if (st == 0) st = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, k.n);
      if (st == 0) st = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, k.n);
    }
    if (st == 0 && !k.in_place) st = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (st == 0) st = dfti_commit_descriptor(d);
    if (st == 0) st = dfti_get_value(d, DFTI_THREAD_CAP, &team);
    if (st != 0) dfti_free_descriptor(&d);
  }
  ~Transform() { dfti_free_descriptor(&d); }

  // One forward compute, the `fail_at`-th allocation of the call failing
  // where above 0: its status, and whether the values are right (or, for a
  // status other than 0, the output array untouched).
  bool run(int64_t* status, int64_t fail_at = 0) const {
    std::vector<cd> in = x, out(x.size(), cd(7, 7));
    if (fail_at > 0) arm_allocation_failure(fail_at);
    *status = c->in_place ? dfti_compute_forward(d, in.data()) : dfti_compute_forward(d, in.data(), out.data());
    if (fail_at > 0) arm_allocation_failure(0);
    const std::vector<cd>& got = c->in_place ? in : out;
    if (*status != 0) return c->in_place ? got == x : got == std::vector<cd>(x.size(), cd(7, 7));
    return rel_rms_error(got.data(), ref) <= log2_bound(static_cast<size_t>(c->n), 4);
  }
};

// The teams that run while it lives, from any thread: as each member of a
// team of two or more starts, the library's watch notes the team's size.
class TeamsSeen {
 public:
  TeamsSeen() {
    widest_ = 0;
    members_ = 0;
    zeb_serv_team_watch = note;
  }
  ~TeamsSeen() { zeb_serv_team_watch = nullptr; }
  TeamsSeen(const TeamsSeen&) = delete;
  TeamsSeen& operator=(const TeamsSeen&) = delete;
  int64_t widest() const { return widest_.load(); }
  int64_t members() const { return members_.load(); }

 private:
  static void note(int64_t, int64_t nthr) {
    ++members_;
    for (int64_t w = widest_.load(); nthr > w && !widest_.compare_exchange_weak(w, nthr);) {
    }
  }
  static inline std::atomic<int64_t> widest_{0}, members_{0};
};

// That `calls` computes of `t` ran its committed team of 3: every member
// of each started.
inline void expect_teams_of_three(const Transform& t, const TeamsSeen& seen, int64_t calls) {
  EXPECT_EQ(t.team, 3) << "the commit planned no team of 3";
  EXPECT_EQ(seen.widest(), t.team) << "the team that ran";
  EXPECT_GE(seen.members(), calls * t.team) << "members that started in " << calls << " computes";
}

inline int threads_named(bool helpers) {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      char path[300], name[64] = "";
      snprintf(path, sizeof path, "/proc/self/task/%s/comm", e->d_name);
      if (FILE* f = fopen(path, "r")) {
        if (!fgets(name, sizeof name, f)) name[0] = '\0';
        fclose(f);
      }
      n += (strncmp(name, "zeb-team", 8) == 0) == helpers;
    }
    closedir(dir);
  }
  return n;
}
inline int all_threads() { return threads_named(true) + threads_named(false); }

// Waits for threads that ended to leave the process's list (their join
// returned, the list may lag): what count() gives once it is expected, or
// after a second.
template <class Count> int settled(Count count, int expected) {
  int n = count();
  for (int i = 0; i < 200 && n != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = count();
  }
  return n;
}
inline int settled_threads(int expected) { return settled(all_threads, expected); }

// Two threads of the program's own that spin while they live.
struct BusyThreads {
  std::atomic<bool> stop{false};
  std::thread spin[2];
  BusyThreads() {
    for (std::thread& t : spin)
      t = std::thread([this] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyThreads() {
    stop = true;
    for (std::thread& t : spin) t.join();
  }
};

inline std::string case_name(const testing::TestParamInfo<Case>& i) {
  std::string s = i.param.name;
  for (char& ch : s)
    if (ch == '*') ch = 'x';
  return s;
}

}  // namespace zeb_test

#endif
