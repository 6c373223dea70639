// Four program threads computing at once on one committed descriptor, for
// every driver that runs a team: each of their results is the result one
// caller alone gets, bit for bit, and that result is held to the
// long-double reference.  A call may instead be refused with 8, computing
// nothing, where the descriptor (declared for one user thread) has scratch
// its calls share.  The program runs on three processors (held from
// before the library's first call, which probes them), so that the callers
// and their teams of up to three overlap and the processor budget runs
// fewer members than the plans hold: a driver whose shares follow the
// members that run, rather than its plan, gives other bits.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/driver/accuracy.h"
#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "dfti/dispatch_rows.h"
#include "service/thread_team.h"
#include "tests/complex1d/internals.h"
#include "tests/support/processors.h"
#include "tests/support/reference_dft.h"

namespace {

constexpr int kCallers = 4;
constexpr int64_t kProcessors = 3;

bool hold_to_processors(int64_t wanted) {
  cpu_set_t all, some;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  CPU_ZERO(&some);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < wanted; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &some), ++n;
  return sched_setaffinity(0, sizeof some, &some) == 0;
}
const bool g_held = hold_to_processors(kProcessors);

// 64-byte aligned doubles, as the square transposition's team needs.
struct Doubles {
  explicit Doubles(size_t n) : p(static_cast<double*>(std::aligned_alloc(64, (n * 8 + 63) / 64 * 64))) {}
  ~Doubles() { std::free(p); }
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
  double* p;
};

// What a row computes: one call on arrays the caller owns (`in` holds the
// input and, in place, receives the result), the input, and the error of a
// result against the reference.
struct Subject {
  std::string plan;
  std::vector<double> input;
  size_t out_doubles = 0;  // the output array's size; 0 in place
  std::function<int64_t(double* in, double* out)> call;
  std::function<double(const double* result)> error;
  double bound = 0;
  std::shared_ptr<void> keep;  // what the call needs alive
};

// A descriptor of a benchmark problem whose plan, at the largest cap up to
// the processors that plans it, names `marker` and runs a team; with
// `bluestein` the descriptor is recommitted with the Bluestein candidate
// alone.  False where no cap plans it on this class, the plans seen in `why`.
struct DescriptorRow {
  const char* problem;
  const char* marker;
  int user_threads;
  bool bluestein;
};

bool make_descriptor(const DescriptorRow& r, Subject* s, std::string* why) {
  zeb_bench::Problem p;
  if (!zeb_bench::parse_problem(r.problem, &p, why)) return false;
  static const zeb_dft_commit_candidate* bluestein_only[2];
  for (int cap = kProcessors; cap >= 2; --cap) {
    auto run = std::make_shared<zeb_bench::ZebRun>(p, cap);
    dfti_descriptor* d = run->descriptor();
    if (run->status() != 0) continue;
    if (r.bluestein) {
      bluestein_only[0] = z1d_test::build().bluestein;
      d->candidate_list = bluestein_only;
    }
    if ((r.user_threads > 1 && dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{r.user_threads}) != 0) ||
        ((r.bluestein || r.user_threads > 1) && dfti_commit_descriptor(d) != 0))
      continue;
    const std::string plan = run->plan();
    const bool team = run->plan_threads() >= 2 || r.user_threads > 1;
    if (plan.find(r.marker) == std::string::npos || !team) {
      *why += "cap " + std::to_string(cap) + ": " + plan + "; ";
      continue;
    }
    s->plan = plan;
    s->input = zeb_bench::random_input(p);
    const size_t in_doubles = static_cast<size_t>(p.count * std::max(p.input_doubles(), p.output_doubles()));
    s->input.resize(in_doubles, 0.0);
    s->out_doubles = p.in_place ? 0 : static_cast<size_t>(p.count * p.output_doubles());
    s->call = [run](double* in, double* out) { return run->run(in, out); };
    const std::vector<double> input = s->input;
    s->error = [p, input](const double* result) { return zeb_bench::relative_error(p, input, result); };
    s->bound = zeb_test::log2_bound(static_cast<size_t>(p.points()), 5.0);
    s->keep = run;
    return true;
  }
  return false;
}

// The square transposition in place on a team of the processors, each
// caller on its own matrix: the reference is the exact transpose.
void make_transposition(uint64_t n, Subject* s) {
  s->plan = "square transposition " + std::to_string(n) + " on " + std::to_string(kProcessors);
  const std::vector<double> values = zeb_test::random_real(2 * n * n, 5);
  s->input = values;
  s->call = [n](double* in, double*) {
    const double one[2] = {1.0, 0.0};
    zeb_trans_zimatcopy_dispatch('R', 'T', n, n, one, in, n, n, kProcessors);
    return int64_t{0};
  };
  s->error = [n, values](const double* result) {
    for (uint64_t i = 0; i < n; ++i)
      for (uint64_t j = 0; j < n; ++j)
        if (std::memcmp(result + 2 * (i * n + j), values.data() + 2 * (j * n + i), 16) != 0) return 1.0;
    return 0.0;
  };
}

struct Row {
  const char* name;
  DescriptorRow descriptor;
  uint64_t transposition;  // the order of a square transposition row, else 0
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Row kRows[] = {
    {"complex blocked team, in place", {"icf262144", "blocked team", 1, false}, 0},
    {"complex blocked team, out of place", {"ocf262144", "blocked team", 1, false}, 0},
    {"real blocked team, in place", {"irf524288", "blocked team", 1, false}, 0},
    {"four-step, in place", {"icf49152", "four-step", 1, false}, 0},
    {"four-step, out of place", {"ocf49152", "four-step", 1, false}, 0},
    {"split storage on a team", {"osf65536", ", team ", 1, false}, 0},
    {"large real team", {"orf786432", "parallel real", 1, false}, 0},
    {"complex batch", {"ocf1024*48", "batch 48", 1, false}, 0},
    {"96-point batch, four user threads", {"ocf96*3", "fixed(96)", 4, false}, 0},
    {"two dimensions in place, a batch", {"icf64x64*16", "batch 16", 1, false}, 0},
    {"Bluestein", {"ocf5000", "bluestein(5000)", 1, true}, 0},
    {"parallel power of two", {"ocf262144", "parallel pow2", 1, false}, 0},
    {"square transposition in place", {}, 512},
};

class ConcurrentCallers : public testing::TestWithParam<Row> {};

TEST_P(ConcurrentCallers, EveryResultIsOneCallersBits) {
  ASSERT_TRUE(g_held);
  if (!zeb_test::has_processors(2, "callers on one descriptor beside their teams")) return;
  const Row& row = GetParam();
  Subject s;
  std::string why;
  if (row.transposition) make_transposition(row.transposition, &s);
  else if (!make_descriptor(row.descriptor, &s, &why)) {
    std::printf("[  NOTE    ] not planned on this class: %s\n", why.c_str());
    return;
  }
  SCOPED_TRACE(s.plan);
  const size_t result_doubles = s.out_doubles ? s.out_doubles : s.input.size();
  std::vector<double> alone;
  {
    Doubles in(s.input.size()), out(s.out_doubles + 1);
    std::copy(s.input.begin(), s.input.end(), in.p);
    ASSERT_EQ(s.call(in.p, out.p), 0);
    const double* result = s.out_doubles ? out.p : in.p;
    alone.assign(result, result + result_doubles);
  }
  EXPECT_LE(s.error(alone.data()), s.bound);

  // Small problems take many calls, so that the overlaps that show a fault
  // come often enough.
  const int calls = static_cast<int>(std::clamp<size_t>((size_t{1} << 21) / result_doubles, 8, 2000));
  std::atomic<int> ready{0};
  std::atomic<int64_t> failed{0}, refused{0}, differing{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t)
    callers.emplace_back([&] {
      Doubles in(s.input.size()), out(s.out_doubles + 1);
      ready.fetch_add(1);
      while (ready.load() < kCallers) std::this_thread::yield();
      for (int c = 0; c < calls; ++c) {
        std::copy(s.input.begin(), s.input.end(), in.p);
        const int64_t status = s.call(in.p, out.p);
        if (status == ZEB_DFT_NO_USER_THREAD_SLOT) ++refused;
        else if (status != 0) ++failed;
        else if (std::memcmp(s.out_doubles ? out.p : in.p, alone.data(), result_doubles * 8) != 0) ++differing;
      }
    });
  for (std::thread& c : callers) c.join();
  if (refused.load() > 0)
    std::printf("[  NOTE    ] %lld of %d calls refused (scratch shared by the calls)\n",
                static_cast<long long>(refused.load()), kCallers * calls);
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(differing.load(), 0) << "of " << kCallers * calls - refused.load() << " results (" << refused.load()
                                 << " calls refused)";
}

std::string row_name(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(TeamDrivers, ConcurrentCallers, testing::ValuesIn(kRows), row_name);

std::atomic<int64_t> g_largest_team{0};

// The Bluestein passes run the team the plan holds, which the count read
// back names, below the transform domain's count at the call.
TEST(BluesteinTeam, ThePassesRunThePlansTeam) {
  ASSERT_TRUE(g_held);
  if (!zeb_test::has_processors(kProcessors, "a Bluestein team below the domain's count")) return;
  Subject s;
  std::string why;
  ASSERT_TRUE(make_descriptor({"ocf5000", "bluestein(5000)", 1, true}, &s, &why)) << why;
  auto* run = static_cast<zeb_bench::ZebRun*>(s.keep.get());
  ASSERT_EQ(dfti_set_value(run->descriptor(), DFTI_THREAD_CAP, int64_t{2}), 0);
  ASSERT_EQ(dfti_commit_descriptor(run->descriptor()), 0);
  int64_t read_back = 0;
  ASSERT_EQ(dfti_get_value(run->descriptor(), DFTI_THREAD_CAP, &read_back), 0);
  EXPECT_EQ(read_back, 2) << run->plan();
  Doubles in(s.input.size()), out(s.out_doubles + 1);
  std::copy(s.input.begin(), s.input.end(), in.p);
  zeb_serv_team_watch = [](int64_t, int64_t nthr) {
    for (int64_t seen = g_largest_team.load(); nthr > seen && !g_largest_team.compare_exchange_weak(seen, nthr);) {
    }
  };
  const int64_t status = s.call(in.p, out.p);
  zeb_serv_team_watch = nullptr;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(g_largest_team.load(), read_back) << run->plan();
  EXPECT_LE(s.error(out.p), s.bound);
}

}  // namespace
