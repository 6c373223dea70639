// Computes right after the program's own OpenMP regions, while the
// runtime's threads still spin, give the result of a compute without them,
// bit for bit, and none of their members runs on the runtime's threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "service/thread_team.h"
#include "tests/support/processors.h"

namespace {

std::atomic<int> g_members{0}, g_on_runtime{0};

void watch(int64_t, int64_t) {
  ++g_members;
  if (omp_in_parallel()) ++g_on_runtime;
}

// The program's region on both processors of the calling thread.
double region() {
  double sum = 0;
#pragma omp parallel for reduction(+ : sum) num_threads(2)
  for (int i = 0; i < 200000; ++i) sum += i * 0.5;
  return sum;
}

// One problem on a thread held to two processors: the first compute on the
// helpers, then computes right after regions, each compared with it.
void compare(const std::string& text, int* differing, int* on_runtime) {
  std::thread([&] {
    ASSERT_TRUE(zeb_test::hold_to_two_processors());
    zeb_bench::Problem p;
    std::string reason;
    ASSERT_TRUE(zeb_bench::parse_problem(text, &p, &reason)) << reason;
    zeb_bench::ZebRun run(p, 2);
    ASSERT_EQ(run.status(), 0) << text;
    const int64_t doubles = p.count * std::max(p.input_doubles(), p.output_doubles()) + 8;
    std::vector<double> in(static_cast<size_t>(doubles)), out(in.size()), first;
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<double>((i * 7919) % 1000) / 1000.0 - 0.5;
    const std::vector<double> input = in;
    double sink = 0;
    g_on_runtime = 0;
    for (int call = 0; call < 60; ++call) {
      if (call > 0) sink += region();
      in = input;
      ASSERT_EQ(run.run(in.data(), out.data()), 0) << text;
      if (call == 0) first = out;
      else if (std::memcmp(first.data(), out.data(), out.size() * sizeof(double)) != 0) ++*differing;
    }
    *on_runtime += g_on_runtime.load();
    EXPECT_GT(sink, 0);
  }).join();
}

TEST(RuntimeThreads, AfterTheProgramsRegionsResultsAndThreadsStay) {
  ZEB_SKIP_WITHOUT_PROCESSORS(2, "results beside the runtime's threads");
  zeb_serv_team_watch = watch;
  int differing = 0, on_runtime = 0;
  for (const char* text : {"icf262144", "ocf1048576", "orf1048576", "osf262144", "ocf64*2000", "orb100*2000"}) {
    compare(text, &differing, &on_runtime);
    EXPECT_EQ(differing, 0) << text;
  }
  zeb_serv_team_watch = nullptr;
  EXPECT_GT(g_members.load(), 0);
  EXPECT_EQ(on_runtime, 0);
}

}  // namespace
