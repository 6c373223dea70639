// The parallel power-of-two drivers behind a descriptor: the commit step
// installs the pair the selector chooses; the compute entries stage
// misaligned and overlapping arrays; concurrent calls on one descriptor
// agree.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "dfti/plan_describe.h"
#include "dft/large/four_step.h"
#include "dfti/dfti.h"
#include "service/team_service.h"
#include "tests/ppow2/drivers.h"
#include "tests/service/fake_machine.h"

using namespace ppow2_test;

namespace {

dfti_descriptor* committed(int64_t n, int64_t threads) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n) != 0) return nullptr;
  dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  dfti_set_value(d, DFTI_THREAD_CAP, threads);
  dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(n));
  if (dfti_commit_descriptor(d) != 0) dfti_free_descriptor(&d);
  return d;
}

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

// A descriptor of n points on a team of 8 with its drivers installed, and
// its forward transform of a random input computed through the entries.
struct Computed {
  explicit Computed(int64_t n) : d(committed(n, 8)), x(zeb_test::random_complex(n, 2)), want(n) {
    if (d && d->plan.large_forward) dfti_compute_forward(d, const_cast<cd*>(x.data()), want.data());
  }
  ~Computed() { dfti_free_descriptor(&d); }
  bool ready() const { return d && d->plan.large_forward; }
  dfti_descriptor* d;
  std::vector<cd> x, want;
};

}  // namespace

TEST_F(DynamicOff, CommitInstallsTheChosenPair) {
  struct Case {
    int64_t n, threads;
    zeb_dft_kernel fwd, inv;
    int parts;
  };
  // Lengths up to 4096 go to the single-kernel candidate first.
  const Case cases[] = {{8192, 8, zeb_dft_dft_8192_8p_fwd, zeb_dft_dft_8192_8p_inv, 8},
                        {131072, 4, zeb_dft_dft_131072_4p_fwd, zeb_dft_dft_131072_4p_inv, 4},
                        {16384, 2, zeb_dft_dft_16384_2p_fwd, zeb_dft_dft_16384_2p_inv, 2},
                        {16384, 1, nullptr, nullptr, 0}};
  // The AVX builds try the two-factor split first, and keep its four-step
  // drivers when it succeeds, as it does at every length here, where the
  // four-step's rule finds a team that pays; elsewhere the one-thread plan
  // stays.
  const bool four_step = zeb_serv_cpu_type() >= 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << ", " << c.threads << " threads");
    dfti_descriptor* d = committed(c.n, c.threads);
    ASSERT_NE(d, nullptr);
    const bool split = four_step && c.fwd != nullptr && zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, c.n, 0, c.threads) > 1;
    const bool pair = !four_step && c.fwd != nullptr;
    EXPECT_EQ(d->plan.large_forward, split ? zeb_dft_step1234_fwd : pair ? c.fwd : nullptr);
    EXPECT_EQ(d->plan.large_backward, split ? zeb_dft_step1234_bwd : pair ? c.inv : nullptr);
    EXPECT_EQ(d->twiddle_buffer != nullptr, pair);
    // The plan line names the drivers and their part count.
    char text[256];
    zeb_dft_describe_plan(d, text, sizeof text);
    const std::string want = split ? "four-step(" + std::to_string(c.n) + " = "
                                   : "parallel pow2(" + std::to_string(c.n) + ") " + std::to_string(c.parts) + " parts: ";
    EXPECT_EQ(std::string(text).find(want) != std::string::npos, split || pair) << text;
    dfti_free_descriptor(&d);
  }
}

// Through the compute entries: a misaligned input, a misaligned output and
// one array for both sides give the aligned result; an output that overlaps
// the input otherwise is refused and nothing is written.
TEST_F(DynamicOff, ComputeEntriesStageMisalignedArraysAndRefuseOverlaps) {
  const int64_t n = 65536;
  Computed c(n);
  // At the AVX classes the four-step's rule plans no team at this length.
  if (!c.ready() && zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, n, 0, 8) < 2)
    GTEST_SKIP() << "no team of 8 serves " << n << " points at this class";
  ASSERT_TRUE(c.ready());
  const std::vector<cd>& x = c.x;
  EXPECT_LE(zeb_test::rel_rms_error(c.want.data(), zeb_test::ref_dft(x, -1)), zeb_test::log2_bound(n, 2.0));

  std::vector<double> arena(4 * n + 8);
  double* base = arena.data() + (reinterpret_cast<uintptr_t>(arena.data()) % 16 ? 1 : 0);  // 16-byte aligned
  struct Case {
    const char* what;
    ptrdiff_t in, out;  // offsets in doubles from base
    int64_t status;
  };
  const Case cases[] = {{"misaligned input", 1, 2 * n + 2, 0},
                        {"misaligned output", 0, 2 * n + 3, 0},
                        {"one array for both", 0, 0, 0},
                        {"output over the input", 0, 6, 3},
                        {"input over the output", 6, 0, 3}};
  for (const Case& k : cases) {
    double* in = base + k.in;
    double* out = base + k.out;
    std::memcpy(in, x.data(), n * sizeof(cd));
    const std::vector<double> before = arena;
    ASSERT_EQ(dfti_compute_forward(c.d, in, out), k.status) << k.what;
    if (k.status != 0) {
      EXPECT_TRUE(arena == before) << k.what << ": a refused call wrote";
      continue;
    }
    std::vector<cd> got(n);
    std::memcpy(static_cast<void*>(got.data()), out, n * sizeof(cd));
    EXPECT_TRUE(same_bits(got, c.want)) << k.what;
  }
}

// Two caller threads on one descriptor share only read-only tables.
TEST_F(DynamicOff, ConcurrentCallsOnOneDescriptorAgree) {
  const int64_t n = 262144;
  Computed c(n);
  ASSERT_TRUE(c.ready());
  int mismatches[2] = {0, 0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 2; ++t)
    callers.emplace_back([&, t] {
      std::vector<cd> y(n);
      for (int i = 0; i < 6; ++i) {
        dfti_compute_forward(c.d, const_cast<cd*>(c.x.data()), y.data());
        if (!same_bits(y, c.want)) ++mismatches[t];
      }
    });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(mismatches[0] + mismatches[1], 0);
}
