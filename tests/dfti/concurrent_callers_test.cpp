// Four program threads computing at once, for every driver that runs a
// team: on one committed descriptor, or where a row says so on one
// descriptor each of the same plan, every result is the result one caller
// alone gets, bit for bit, and that result is held to the long-double
// reference.  A call may instead be refused with 8, computing nothing,
// where the descriptor (declared for one user thread) has scratch its calls
// share.  The program runs on four processors: held to them from before
// the library's first call, which probes them, or, on a machine with fewer,
// with the probe shown four, so that the callers and their teams of up to
// four overlap and the processor budget runs fewer members than the plans
// hold: a driver whose shares follow the members that run, rather than its
// plan, gives other bits.  Each row names the driver its plan text must
// show with a team; a row whose problem does not plan it at this class
// reports itself skipped.
// Threads that make and free their own descriptors at once get the
// reference's results too.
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
#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"
#include "tests/complex1d/internals.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"

namespace {

constexpr int kCallers = 4;
constexpr int kProcessors = 4;

bool hold_to_processors(int wanted) {
  cpu_set_t all, some;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  CPU_ZERO(&some);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < wanted; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &some), ++n;
  return sched_setaffinity(0, sizeof some, &some) == 0;
}
const bool g_held = hold_to_processors(kProcessors);
const bool g_fake = zeb_test::ensure_processors(kProcessors);

// 64-byte aligned doubles, as the square transposition's team needs.
struct Doubles {
  explicit Doubles(size_t n) : p(static_cast<double*>(std::aligned_alloc(64, (n * 8 + 63) / 64 * 64))) {}
  ~Doubles() { std::free(p); }
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
  double* p;
};

// What a row computes: caller t's call on arrays it owns (`in` holds the
// input and, in place, receives the result), the input, and the error of
// a result against the reference.
struct Subject {
  std::string plan;
  std::vector<double> input;
  size_t out_doubles = 0;  // the output array's size; 0 in place
  std::function<int64_t(int caller, double* in, double* out)> call;
  std::function<double(const double* result)> error;
  double bound = 0;
  std::vector<std::shared_ptr<zeb_bench::ZebRun>> runs;  // what the calls compute on
};

// A benchmark problem (bench/driver/problem.h) committed at `cap`, whose plan
// must name `driver` and run a team; with `bluestein` the descriptor is
// recommitted with the Bluestein candidate alone.
struct Row {
  const char* name;
  const char* problem;
  const char* driver;
  int cap;
  int user_threads;
  bool descriptor_each;  // one descriptor a caller, of the same plan
  bool bluestein;
  uint64_t transposition;  // the order of a square transposition row instead, else 0
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// The committed descriptors of a row; false with the reason where the
// problem does not plan its driver on a team at this class.
bool make_descriptors(const Row& r, Subject* s, std::string* why) {
  zeb_bench::Problem p;
  if (!zeb_bench::parse_problem(r.problem, &p, why)) return false;
  static const zeb_dft_commit_candidate* bluestein_only[2];
  for (int k = 0; k < (r.descriptor_each ? kCallers : 1); ++k) {
    auto run = std::make_shared<zeb_bench::ZebRun>(p, r.cap);
    dfti_descriptor* d = run->descriptor();
    if (run->status() != 0) return *why = "commit answered " + std::to_string(run->status()), false;
    if (r.bluestein) {
      bluestein_only[0] = z1d_test::build().bluestein;
      d->candidate_list = bluestein_only;
    }
    if ((r.user_threads > 1 && dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{r.user_threads}) != 0) ||
        ((r.bluestein || r.user_threads > 1) && dfti_commit_descriptor(d) != 0))
      return *why = "the recommit failed", false;
    s->runs.push_back(run);
  }
  s->plan = s->runs[0]->plan();
  if (s->plan.find(r.driver) == std::string::npos || s->runs[0]->plan_threads() < 2)
    return *why = "not planned on a team at this class: " + s->plan, false;
  s->input = zeb_bench::random_input(p);
  const size_t in_doubles = static_cast<size_t>(p.count * std::max(p.input_doubles(), p.output_doubles()));
  s->input.resize(in_doubles, 0.0);
  s->out_doubles = p.in_place ? 0 : static_cast<size_t>(p.count * p.output_doubles());
  const auto runs = s->runs;
  s->call = [runs](int caller, double* in, double* out) { return runs[caller % runs.size()]->run(in, out); };
  const std::vector<double> input = s->input;
  s->error = [p, input](const double* result) { return zeb_bench::relative_error(p, input, result); };
  s->bound = zeb_test::log2_bound(static_cast<size_t>(p.points()), 5.0);
  return true;
}

// The square transposition in place on a team of the processors, each
// caller on its own matrix: the reference is the exact transpose.
void make_transposition(uint64_t n, Subject* s) {
  s->plan = "square transposition " + std::to_string(n) + " on " + std::to_string(kProcessors);
  const std::vector<double> values = zeb_test::random_real(2 * n * n, 5);
  s->input = values;
  s->call = [n](int, double* in, double*) {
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

// The four-step plans a team in place at every class from 98304 points on
// three or four members, out of place at 49152 on three and 98304 on four;
// the parallel power-of-two drivers serve 2, 4 and 8 members out of place
// at the SSE classes only, where the AVX classes plan the blocked team or
// one thread; the fixed lengths' kernels are the AVX classes' (the
// reference lists the rules).
const Row kRows[] = {
    {"complex blocked team, in place", "icf262144", "blocked team", 3, 1, false, false, 0},
    {"complex blocked team, out of place", "ocf262144", "blocked team", 3, 1, false, false, 0},
    {"real blocked team, in place", "irf524288", "blocked team", 3, 1, false, false, 0},
    {"four-step, in place, 49152 on 3", "icf49152", "four-step", 3, 1, false, false, 0},
    {"four-step, in place, 65536 on 3", "icf65536", "four-step", 3, 1, false, false, 0},
    {"four-step, in place, 98304 on 3", "icf98304", "four-step", 3, 1, false, false, 0},
    {"four-step, in place, 262144 on 4", "icf262144", "four-step", 4, 1, false, false, 0},
    {"four-step, out of place, 49152 on 3", "ocf49152", "four-step", 3, 1, false, false, 0},
    {"four-step, out of place, 98304 on 4", "ocf98304", "four-step", 4, 1, false, false, 0},
    {"parallel power of two, 16384 on 4", "ocf16384", "parallel pow2", 4, 1, false, false, 0},
    {"parallel power of two, 65536 on 4", "ocf65536", "parallel pow2", 4, 1, false, false, 0},
    {"parallel power of two, 262144 on 2", "ocf262144", "parallel pow2", 2, 1, false, false, 0},
    {"parallel power of two, 1048576 on 4", "ocf1048576", "parallel pow2", 4, 1, false, false, 0},
    {"split storage on a team", "osf65536", ", team ", 3, 1, false, false, 0},
    {"large real team, out of place, 786432", "orf786432", "parallel real", 3, 1, false, false, 0},
    {"large real team, out of place, a descriptor each", "orf131072", "parallel real", 4, 1, true, false, 0},
    {"large real team, in place, a descriptor each", "irf1572864", "parallel real", 4, 1, true, false, 0},
    {"complex batch of 48", "ocf1024*48", "batch 48", 3, 1, false, false, 0},
    {"complex batch of 10000", "ocf64*10000", "batch 10000", 4, 1, false, false, 0},
    {"complex batch in place, a descriptor each", "icf1000*300", "batch 300", 4, 1, true, false, 0},
    {"real batch of 10000", "orf64*10000", "batch 10000", 4, 1, false, false, 0},
    {"96-point batch, four user threads", "ocf96*3", "fixed(96)", 3, 4, false, false, 0},
    {"96-point batch in place, four user threads", "icf96*7", "fixed(96)", 4, 4, false, false, 0},
    {"168-point batch", "ocf168*3", "fixed(168)", 3, 1, false, false, 0},
    {"two dimensions in place, a batch", "icf64x64*16", "batch 16", 3, 1, false, false, 0},
    {"Bluestein", "ocf5000", "bluestein(5000)", 3, 1, false, true, 0},
    {"square transposition in place", "", "", 0, 0, false, false, 512},
};

void expect_four_threads() {
  ASSERT_TRUE(g_held);
  ASSERT_EQ(zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT), kProcessors) << "run with ZEB_NUM_THREADS=4";
  ASSERT_EQ(zeb_serv_team_processors(), kProcessors) << (g_fake ? "the probe shown four" : "held to four");
}

class ConcurrentCallers : public testing::TestWithParam<Row> {};

TEST_P(ConcurrentCallers, EveryResultIsOneCallersBits) {
  ASSERT_NO_FATAL_FAILURE(expect_four_threads());
  const Row& row = GetParam();
  Subject s;
  std::string why;
  if (row.transposition) make_transposition(row.transposition, &s);
  else if (!make_descriptors(row, &s, &why)) GTEST_SKIP() << row.problem << ": " << why;
  SCOPED_TRACE(s.plan);
  const size_t result_doubles = s.out_doubles ? s.out_doubles : s.input.size();
  std::vector<double> alone;
  {
    Doubles in(s.input.size()), out(s.out_doubles + 1);
    std::copy(s.input.begin(), s.input.end(), in.p);
    ASSERT_EQ(s.call(0, in.p, out.p), 0);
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
    callers.emplace_back([&, t] {
      Doubles in(s.input.size()), out(s.out_doubles + 1);
      ready.fetch_add(1);
      while (ready.load() < kCallers) std::this_thread::yield();
      for (int c = 0; c < calls; ++c) {
        std::copy(s.input.begin(), s.input.end(), in.p);
        const int64_t status = s.call(t, in.p, out.p);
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
  EXPECT_LT(refused.load(), kCallers * calls) << "every call refused: nothing computed at once";
  EXPECT_EQ(differing.load(), 0) << "of " << kCallers * calls - refused.load() << " results (" << refused.load()
                                 << " calls refused)";
}

std::string row_name(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(TeamDrivers, ConcurrentCallers, testing::ValuesIn(kRows), row_name);

// Descriptors made, committed, computed on and freed by four threads at
// once share the library's records: every result is held to the reference.
TEST(MadeAtOnce, EachCallerMakesItsOwnDescriptors) {
  constexpr int64_t kN = 48;
  const std::vector<zeb_test::cd> x = zeb_test::random_complex(kN, 9);
  const std::vector<zeb_test::cld> ref = zeb_test::ref_dft(x, -1);
  std::atomic<int> ready{0}, failed{0}, wrong{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t)
    callers.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < kCallers) std::this_thread::yield();
      for (int c = 0; c < 200; ++c) {
        std::vector<zeb_test::cd> y = x;
        dfti_descriptor* d = nullptr;
        int64_t status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN);
        if (status == 0) status = dfti_commit_descriptor(d);
        if (status == 0) status = dfti_compute_forward(d, y.data());
        dfti_free_descriptor(&d);
        if (status != 0) ++failed;
        else if (zeb_test::rel_rms_error(y.data(), ref) > zeb_test::log2_bound(kN, 4))
          ++wrong;
      }
    });
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
}

std::atomic<int64_t> g_largest_team{0};

// The Bluestein passes run the team the plan holds, which the count read
// back names, below the transform domain's count at the call.
TEST(BluesteinTeam, ThePassesRunThePlansTeam) {
  ASSERT_NO_FATAL_FAILURE(expect_four_threads());
  Subject s;
  std::string why;
  ASSERT_TRUE(make_descriptors({"Bluestein", "ocf5000", "bluestein(5000)", 3, 1, false, true, 0}, &s, &why)) << why;
  dfti_descriptor* d = s.runs[0]->descriptor();
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{2}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  int64_t read_back = 0;
  ASSERT_EQ(dfti_get_value(d, DFTI_THREAD_CAP, &read_back), 0);
  EXPECT_EQ(read_back, 2) << s.runs[0]->plan();
  Doubles in(s.input.size()), out(s.out_doubles + 1);
  std::copy(s.input.begin(), s.input.end(), in.p);
  zeb_serv_team_watch = [](int64_t, int64_t nthr) {
    for (int64_t seen = g_largest_team.load(); nthr > seen && !g_largest_team.compare_exchange_weak(seen, nthr);) {
    }
  };
  const int64_t status = s.call(0, in.p, out.p);
  zeb_serv_team_watch = nullptr;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(g_largest_team.load(), read_back) << s.runs[0]->plan();
  EXPECT_LE(s.error(out.p), s.bound);
}

}  // namespace
