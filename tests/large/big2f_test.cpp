// The two-factor split: the planner's choice of n1 x n2, the chirp table,
// the planner's failure paths, and the serial transforms through the public
// interface in both transposition modes and both placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dft/complex1d/candidates.h"
#include "dft/large/big2f.h"
#include "dft/large/four_step.h"
#include "dfti/dfti.h"
#include "dfti/plan_describe.h"
#include "service/service.h"
#include "service/team_rule.h"
#include "service/thread_team.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"
#include "tests/support/self_check.h"

namespace {

using zeb_test::cd;

using Twiddle = decltype(&zeb_dft_big2f_twiddle_kernel5_avx2);
struct Build {
  int32_t (*plan)(dfti_descriptor*, dfti_descriptor*);
  int32_t (*create)(dfti_descriptor**, int64_t);
  decltype(&zeb_dft_big2f_column_pass_avx2) column_pass;
  Twiddle twiddle[5];  // widths 2, 4, 8, any and 16
};
#define BIG2F_TEST_ROW(b)                                                                                  \
  {zeb_dft_big2f_plan_##b, zeb_dft_z1d_create_##b, zeb_dft_big2f_column_pass_##b,                          \
   {zeb_dft_big2f_twiddle_kernel1_##b, zeb_dft_big2f_twiddle_kernel2_##b, zeb_dft_big2f_twiddle_kernel3_##b, \
    zeb_dft_big2f_twiddle_kernel5_##b, zeb_dft_big2f_twiddle_kernel4_##b}},
const Build builds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(BIG2F_TEST_ROW)};
const Build& build() { return builds[zeb_serv_cpu_type()]; }

int64_t floor_log2(int64_t n) {
  int64_t l = 0;
  while ((n >> (l + 1)) != 0) ++l;
  return l;
}

// An uncommitted descriptor of length n, as the planner sees a node.
dfti_descriptor* node_of(int64_t n) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(build().create(&d, n), 0);
  d->length = n;
  d->log2_length = floor_log2(n);
  return d;
}

// Counts raw allocations, and fails the k-th one when armed.
std::atomic<int64_t> g_allocs{0}, g_fail_at{0};
std::atomic<size_t> g_largest{0};
void* counting_malloc(size_t size) {
  const int64_t k = ++g_allocs;
  if (size > g_largest.load()) g_largest = size;
  if (g_fail_at.load() == k) return nullptr;
  return std::malloc(size);
}
struct CountAllocations {
  zeb_serv_alloc_hooks_t saved = zeb_serv_alloc_hooks;
  explicit CountAllocations(int64_t fail_at = 0) {
    g_allocs = 0;
    g_fail_at = fail_at;
    g_largest = 0;
    zeb_serv_alloc_hooks.malloc = counting_malloc;
  }
  ~CountAllocations() { zeb_serv_alloc_hooks = saved; }
};

struct Split {
  int64_t n, n1, n2;
};

TEST(Big2fPlanner, SplitsNearTheSquareRoot) {
  const Split table[] = {{2048, 32, 64},      {4096, 64, 64},     {3000, 50, 60},
                         {15015, 65, 231},    {4106, 2, 2053},    {100000, 250, 400},
                         {(int64_t{1} << 25) + 1, 4051, 8283}};
  for (const Split& s : table) {
    dfti_descriptor* d = node_of(s.n);
    ASSERT_EQ(build().plan(d, d), 0) << s.n;
    const zeb_dft_big2f_plan_record* p = d->hook_data;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->n1, s.n1) << s.n;
    EXPECT_EQ(p->n2, s.n2) << s.n;
    EXPECT_EQ(p->transpose_mode, 0);
    for (const dfti_descriptor* sub : {p->column_desc, p->row_desc}) {
      EXPECT_EQ(sub->thread_limit, 1);
      EXPECT_TRUE(sub->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB);
      EXPECT_TRUE(sub->plan.node_forward && sub->plan.node_backward);
      EXPECT_EQ(sub->workspace, nullptr);
    }
    // One sub-descriptor serves both phases of a square split; freeing the
    // plan destroys it once (the sanitizer build sees a second destroy).
    EXPECT_EQ(p->column_desc == p->row_desc, s.n1 == s.n2) << s.n;
    d->destroy(d);
  }
}

TEST(Big2fPlanner, PrimeLengthAllocatesNothing) {
  dfti_descriptor* d = node_of(2053);
  {
    CountAllocations count;
    EXPECT_EQ(build().plan(d, d), ZEB_DFT_TWO_FACTOR_IMPOSSIBLE);
    EXPECT_EQ(g_allocs.load(), 0);
  }
  EXPECT_EQ(d->hook_data, nullptr);
  d->destroy(d);
}

TEST(Big2fPlanner, PreferredSelectsTheDirectMode) {
  dfti_descriptor* d = node_of(1 << 16);
  d->two_factor_select = DFTI_TWO_FACTOR_PREFERRED;
  ASSERT_EQ(build().plan(d, d), 0);
  EXPECT_EQ(d->hook_data->transpose_mode, 1);
  d->destroy(d);
}

// Every failing allocation of a planning (record, table, the sub-descriptors'
// own) answers a non-zero status, leaves no plan attached and the descriptor
// itself alive and unreleased: its commit decides what to do.
std::atomic<int> g_releases{0};
void counting_release(dfti_descriptor*) { ++g_releases; }

TEST(Big2fPlanner, AllocationFailureLeavesNoPlan) {
  for (int64_t k = 1; k <= 6; ++k) {
    dfti_descriptor* d = node_of(3000);
    const auto release = d->release;
    d->release = counting_release;
    g_releases = 0;
    int32_t st;
    {
      CountAllocations count(k);
      st = build().plan(d, d);
    }
    d->release = release;
    EXPECT_NE(st, 0) << k;
    EXPECT_EQ(d->hook_data, nullptr) << k;
    EXPECT_EQ(d->hook_release, nullptr) << k;
    EXPECT_EQ(d->magic, ZEB_DFT_MAGIC) << k;
    EXPECT_EQ(g_releases.load(), 0) << "the planner released the descriptor, allocation " << k;
    d->destroy(d);
  }
  dfti_descriptor* d = node_of(3000);
  {
    CountAllocations count(1);
    EXPECT_EQ(build().plan(d, d), 1);  // the record itself
  }
  d->destroy(d);
}

TEST(Big2fChirp, EntriesAndMirrorsHoldBitForBit) {
  const int64_t n = 3000;
  dfti_descriptor* d = node_of(n);
  ASSERT_EQ(build().plan(d, d), 0);
  const zeb_dft_big2f_plan_record* p = d->hook_data;
  const double* c = zeb_dft_big2f_chirp(p);
  const double one_zero[2] = {1.0, 0.0};
  EXPECT_EQ(std::memcmp(c, one_zero, 16), 0) << "c[0] must be (1, +0)";
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(std::memcmp(c - 2 * m, c + 2 * m, 16), 0) << m;
  const double s = 6.283185307179586 / (4.0 * static_cast<double>(n));
  for (int64_t m : {1, 2, 59, 109}) {
    const double t = s * static_cast<double>((m * m) % (4 * n));
    EXPECT_EQ(c[2 * m], std::cos(t)) << m;
    EXPECT_EQ(c[2 * m + 1], 0.0 - std::sin(t)) << m;
  }
  // Two entries give every twiddle of the split.
  double worst = 0;
  for (int64_t j = 0; j < p->n1; ++j)
    for (int64_t k = 0; k < p->n2; ++k) {
      const cd a(c[2 * (j + k)], c[2 * (j + k) + 1]);
      const int64_t m = j > k ? j - k : k - j;
      const cd b(c[2 * m], c[2 * m + 1]);
      const zeb_test::cld w = zeb_test::unit_root(static_cast<uint64_t>(j * k % n), n, -1);
      const cd t = a * std::conj(b);
      worst = std::max(worst, static_cast<double>(std::abs(zeb_test::cld(t.real(), t.imag()) - w)));
    }
  EXPECT_LT(worst, 8 * std::ldexp(1.0, -52));
  d->destroy(d);
}

// The chirp-twiddle block kernels against x exp(-/+ 2 pi i r k / N) in long
// double, on a table of 100000 = 250 x 400: full bands on both sides of the
// diagonal and across it, leftover rows, odd widths, and the fixed-width
// members given a width that is not theirs.  Nothing outside the block
// changes.
struct TwiddleCase {
  int member;  // 0: width 2, 1: width 4, 2: width 8, 3: any width, 4: width 16
  int64_t w_arg, width, rows, k0, direction;
};

std::vector<cd> twiddle_block(Twiddle kernel, const TwiddleCase& t, const zeb_dft_big2f_plan_record* p,
                              const std::vector<cd>& x, int64_t sld, int64_t dld, int64_t dst_rows) {
  std::vector<cd> y(static_cast<size_t>(dst_rows * dld), cd(7.0, -7.0));
  kernel(t.w_arg, t.rows, reinterpret_cast<const double*>(x.data()), sld, reinterpret_cast<double*>(y.data()),
         dld, p, 2 * t.k0, t.direction);
  return y;
}

TEST(Big2fTwiddle, BlocksMatchTheTwiddledReference) {
  const int64_t n = 100000;
  dfti_descriptor* d = node_of(n);
  ASSERT_EQ(build().plan(d, d), 0);
  const zeb_dft_big2f_plan_record* p = d->hook_data;
  const TwiddleCase table[] = {
      {2, 8, 8, 250, 392, 1},  {2, 8, 8, 250, 392, -1}, {1, 4, 4, 13, 0, 1},  {1, 5, 4, 13, 0, 0},
      {0, 2, 2, 3, 5, 1},      {0, 9, 2, 3, 5, 2},      {3, 3, 3, 250, 100, 1}, {3, 7, 7, 10, 2, -1},
      {3, 1, 1, 6, 0, 1},      {3, 5, 5, 249, 247, 1},  {3, 6, 6, 17, 9, -1},  {3, 0, 0, 8, 0, 1},
      {2, 8, 0, 0, 8, 1},      {0, 2, 0, -1, 8, -1},    {4, 16, 16, 250, 384, 1}, {4, 16, 16, 250, 240, -1},
      {4, 3, 16, 13, 0, 1},    {4, 16, 16, 6, 2, 1},
  };
  const int64_t sld = 252, dld = 19, dst_rows = 251;
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(16 * sld), 5);
  for (const TwiddleCase& t : table) {
    const std::vector<cd> y = twiddle_block(build().twiddle[t.member], t, p, x, sld, dld, dst_rows);
    double worst = 0;
    for (int64_t r = 0; r < dst_rows; ++r)
      for (int64_t j = 0; j < dld; ++j) {
        const cd got = y[static_cast<size_t>(r * dld + j)];
        if (r >= t.rows || j >= t.width) {
          EXPECT_EQ(got, cd(7.0, -7.0)) << "outside the block: row " << r << " column " << j << " k0 " << t.k0;
          continue;
        }
        const int64_t k = t.k0 + j;
        const zeb_test::cld w = zeb_test::unit_root(static_cast<uint64_t>(r * k % n), n, t.direction == 1 ? -1 : 1);
        const cd v = x[static_cast<size_t>(j * sld + r)];
        const zeb_test::cld want = zeb_test::cld(v.real(), v.imag()) * w;
        worst = std::max(worst, static_cast<double>(std::abs(zeb_test::cld(got.real(), got.imag()) - want)));
      }
    EXPECT_LT(worst, 8 * std::ldexp(1.0, -52)) << "member " << t.member << " width " << t.width << " rows " << t.rows
                                               << " k0 " << t.k0 << " direction " << t.direction;
  }
  d->destroy(d);
}

// The builds without fused multiply-add form every product the same way, so
// their members agree bit for bit; the AVX2 members round differently.
TEST(Big2fTwiddle, RoundedBuildsAgreeBitForBit) {
  const int64_t n = 100000;
  dfti_descriptor* d = node_of(n);
  ASSERT_EQ(build().plan(d, d), 0);
  const int64_t sld = 252, dld = 16;
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(16 * sld), 9);
  const TwiddleCase table[] = {{2, 8, 8, 250, 0, 1}, {1, 4, 4, 250, 133, -1}, {0, 2, 2, 250, 398, 1},
                               {3, 7, 7, 250, 60, -1}, {4, 16, 16, 250, 11, 1}};
  for (const TwiddleCase& t : table) {
    const std::vector<cd> first = twiddle_block(builds[0].twiddle[t.member], t, d->hook_data, x, sld, dld, 250);
    for (int b = 1; b < ZEB_BUILD_COUNT; ++b) {
      if (!zeb_test::machine_supports_class(b)) continue;
      const std::vector<cd> y = twiddle_block(builds[b].twiddle[t.member], t, d->hook_data, x, sld, dld, 250);
      const bool same = std::memcmp(y.data(), first.data(), y.size() * sizeof(cd)) == 0;
      EXPECT_EQ(same, b != ZEB_CLASS_OF_avx2) << "build " << b << " member " << t.member;
    }
  }
  d->destroy(d);
}

// A column kernel failing with status 1 + (its call number mod 2) from the
// second call on; every call is counted.
std::atomic<int> g_calls{0};
int32_t failing_kernel(void*, void*, dfti_descriptor*, void*) {
  const int k = g_calls++;
  return k == 0 ? 0 : 1 + k % 2;
}

// The buffered mode finishes every column and answers the first failing
// status (an OR of 2 and 1 would be 3, which no column answered); the direct
// mode stops at the group of the first failure.
TEST(Big2fColumnPass, FailingColumnsAnswerTheFirstStatus) {
  dfti_descriptor* d = node_of(3000);  // 50 x 60
  ASSERT_EQ(build().plan(d, d), 0);
  zeb_dft_big2f_plan_record* p = d->hook_data;
  d->placement = DFTI_NOT_INPLACE;
  std::vector<cd> x(3000, cd(1, 0)), y(3000);
  auto* in = reinterpret_cast<double*>(x.data());
  auto* out = reinterpret_cast<double*>(y.data());
  std::vector<cd> gathered(static_cast<size_t>(ZEB_BIG2F_GATHER_COLUMNS * p->column_ld));
  auto* block = reinterpret_cast<double*>(gathered.data());
  g_calls = 0;
  p->transpose_mode = 0;
  EXPECT_EQ(build().column_pass(d, 50, 60, in, out, failing_kernel, 60, nullptr, block, p, 0, 1), 2);
  EXPECT_EQ(g_calls.load(), 60);
  g_calls = 0;
  p->transpose_mode = 1;
  EXPECT_EQ(build().column_pass(d, 50, 60, in, out, failing_kernel, 60, nullptr, block, p, 0, 1), 2);
  EXPECT_EQ(g_calls.load(), 2);
  d->destroy(d);
}

// The serial transforms through the public interface.  The buffered mode is
// reached by switching the committed plan's mode: with the default selection
// only lengths above 2^24 take the split.
struct Case {
  int64_t n;
  int placement;
  int mode;
};

class Big2fSerial : public ::testing::TestWithParam<Case> {};

TEST_P(Big2fSerial, MatchesTheSelfCheck) {
  const Case c = GetParam();
  const size_t un = static_cast<size_t>(c.n);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_TWO_FACTOR_SELECT, int32_t{DFTI_TWO_FACTOR_PREFERRED}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{c.placement}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_NE(d->hook_data, nullptr) << "the split was not taken";
  d->hook_data->transpose_mode = c.mode;
  const double bound = zeb_test::log2_bound(un, 4);
  const bool in_place = c.placement == DFTI_IN_PLACE_MODE;
  for (int sign : {-1, +1}) {
    auto r = zeb_test::self_check({un, sign, 1.0, bound}, [&](cd* in, cd* out) -> int64_t {
      if (in_place) {
        std::copy(in, in + un, out);
        return sign < 0 ? dfti_compute_forward(d, out) : dfti_compute_backward(d, out);
      }
      return sign < 0 ? dfti_compute_forward(d, in, out) : dfti_compute_backward(d, in, out);
    });
    EXPECT_TRUE(r.ok()) << "n " << c.n << " sign " << sign << ": " << r;
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// The direct mode works in the caller's array; the buffered one takes a work
// matrix of N values.  The test runs with the thread buffer cache off, so
// every buffer shows as an allocation.
TEST(Big2fSerial, DirectModeTakesNoBufferOfN) {
  const int64_t n = 1 << 16;
  const size_t n_bytes = static_cast<size_t>(n) * 16;
  for (int placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE}) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_TWO_FACTOR_SELECT, int32_t{DFTI_TWO_FACTOR_PREFERRED}), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{placement}), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    ASSERT_NE(d->hook_data, nullptr);
    std::vector<cd> x(static_cast<size_t>(n), cd(1, 0)), y(static_cast<size_t>(n));
    for (int mode : {1, 0}) {
      d->hook_data->transpose_mode = mode;
      CountAllocations count;
      ASSERT_EQ(placement == DFTI_IN_PLACE_MODE ? dfti_compute_forward(d, x.data()) : dfti_compute_forward(d, x.data(), y.data()), 0);
      if (mode == 1)
        EXPECT_LT(g_largest.load(), n_bytes) << placement;
      else
        EXPECT_GE(g_largest.load(), n_bytes) << placement;
    }
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// 2^16 = 256 x 256 (one sub-descriptor); 2 * 65537 (n1 below the group
// width, odd n2); 100000 = 250 x 400.
INSTANTIATE_TEST_SUITE_P(Lengths, Big2fSerial,
                         ::testing::Values(Case{1 << 16, DFTI_NOT_INPLACE, 1}, Case{1 << 16, DFTI_IN_PLACE_MODE, 1},
                                           Case{1 << 16, DFTI_NOT_INPLACE, 0}, Case{1 << 16, DFTI_IN_PLACE_MODE, 0},
                                           Case{2 * 65537, DFTI_NOT_INPLACE, 1}, Case{2 * 65537, DFTI_IN_PLACE_MODE, 1},
                                           Case{2 * 65537, DFTI_NOT_INPLACE, 0}, Case{2 * 65537, DFTI_IN_PLACE_MODE, 0},
                                           Case{100000, DFTI_IN_PLACE_MODE, 1}, Case{100000, DFTI_NOT_INPLACE, 0}));

// The parallel four-step drivers: a single transform on a thread cap of 3 to
// 8 equals the serial two-factor transform (cap 1) bit for bit, in both
// modes and placements, and runs on no more threads than the cap allows.
dfti_descriptor* committed(int64_t n, int placement, int64_t cap) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_TWO_FACTOR_SELECT, int32_t{DFTI_TWO_FACTOR_PREFERRED}), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{placement}), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, cap), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(n)), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_NE(d->hook_data, nullptr);
  return d;
}

std::vector<cd> run(dfti_descriptor* d, const std::vector<cd>& x, bool forward) {
  std::vector<cd> in = x, out(x.size());
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  int64_t st;
  if (forward)
    st = in_place ? dfti_compute_forward(d, in.data()) : dfti_compute_forward(d, in.data(), out.data());
  else
    st = in_place ? dfti_compute_backward(d, in.data()) : dfti_compute_backward(d, in.data(), out.data());
  EXPECT_EQ(st, 0);
  return in_place ? in : out;
}

std::mutex g_seen_lock;
std::set<std::thread::id> g_seen;
zeb_dft_kernel g_inner = nullptr;
int32_t recording_kernel(void* a, void* b, dfti_descriptor* s, void* w) {
  {
    std::lock_guard<std::mutex> hold(g_seen_lock);
    g_seen.insert(std::this_thread::get_id());
  }
  return g_inner(a, b, s, w);
}

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

// The smallest 3 * 2^k whose array the last-level cache cannot hold: there
// the four-step writes its columns, and its rows from a temporary, with
// streaming stores.
int64_t past_the_cache() {
  int64_t n = 3 << 16;
  while (n * 16 <= zeb_serv_cache_size(0)) n *= 2;
  return n;
}

// 3 * 2^16 = 384 x 512 in whole groups; 5 * 7 * 11 * 13 * 17 = 119 x 715, with
// leftover rows under the last band, a partial last group of odd width and
// a last thread with a partial block; a length past the cache.  The
// buffered mode takes the layout of the direct mode with its own twiddles
// (out of place in the output, in place in a temporary): the bits must
// still be the serial ones, at each count from 3 to 8 whose rule plans a
// team.
TEST(Big2fFourStep, EqualsTheSerialTransformBitForBit) {
  int64_t teams = 0;
  for (const int64_t n : {int64_t{3} << 16, int64_t{5 * 7 * 11 * 13 * 17}, past_the_cache()}) {
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 7);
  for (int placement : {DFTI_NOT_INPLACE, DFTI_IN_PLACE_MODE})
    for (int mode : {1, 0}) {
      dfti_descriptor* serial = committed(n, placement, 1);
      serial->hook_data->transpose_mode = mode;
      ASSERT_EQ(serial->plan.large_forward, nullptr);
      const std::vector<cd> want_f = run(serial, x, true), want_b = run(serial, x, false);
      for (int64_t cap = 3; cap <= 8; ++cap) {
        dfti_descriptor* d = committed(n, placement, cap);
        // A count where no team pays keeps the one-thread plan.
        if (d->plan.large_forward == nullptr) {
          dfti_free_descriptor(&d);
          continue;
        }
        ++teams;
        ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
        d->hook_data->transpose_mode = mode;
        dfti_descriptor* col = d->hook_data->column_desc;
        g_inner = col->plan.node_forward;
        col->plan.node_forward = recording_kernel;
        g_seen.clear();
        const std::vector<cd> got_f = run(d, x, true);
        EXPECT_LE(static_cast<int64_t>(g_seen.size()), cap) << "the team outgrew the thread cap";
        col->plan.node_forward = g_inner;
        EXPECT_EQ(std::memcmp(got_f.data(), want_f.data(), want_f.size() * sizeof(cd)), 0)
            << "forward, n " << n << " cap " << cap << " mode " << mode << " placement " << placement;
        const std::vector<cd> got_b = run(d, x, false);
        EXPECT_EQ(std::memcmp(got_b.data(), want_b.data(), want_b.size() * sizeof(cd)), 0)
            << "backward, n " << n << " cap " << cap << " mode " << mode << " placement " << placement;
        EXPECT_EQ(dfti_free_descriptor(&d), 0);
      }
      EXPECT_EQ(dfti_free_descriptor(&serial), 0);
    }
  }
  EXPECT_GT(teams, 0) << "no count planned a team";
}

// With dynamic adjustment on, the runtime may shrink the team but never
// grow it past the descriptor's thread cap, and the bits stay the serial
// ones.
TEST(Big2fFourStep, ThreadCapHoldsWithDynamicAdjustment) {
  const int32_t saved = zeb_serv_get_dynamic();
  zeb_serv_set_dynamic(1);
  const int64_t n = 3 * (1 << 16);
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 3);
  dfti_descriptor* serial = committed(n, DFTI_NOT_INPLACE, 1);
  const std::vector<cd> want = run(serial, x, true);
  for (int64_t cap : {3, 5, 7}) {
    dfti_descriptor* d = committed(n, DFTI_NOT_INPLACE, cap);
    ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
    dfti_descriptor* col = d->hook_data->column_desc;
    g_inner = col->plan.node_forward;
    col->plan.node_forward = recording_kernel;
    g_seen.clear();
    const std::vector<cd> got = run(d, x, true);
    col->plan.node_forward = g_inner;
    EXPECT_GE(g_seen.size(), 1u);
    EXPECT_LE(static_cast<int64_t>(g_seen.size()), cap) << "the team outgrew the thread cap";
    EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(cd)), 0) << "cap " << cap;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
  EXPECT_EQ(dfti_free_descriptor(&serial), 0);
  zeb_serv_set_dynamic(saved);
}

// The third column transform of the call fails, on whichever thread takes
// it (threads take their columns as they come): that thread still passes the
// barrier, and the call answers its status instead of hanging.
std::atomic<int> g_column_calls{0};
int32_t failing_third(void* a, void* b, dfti_descriptor* s, void* w) {
  if (g_column_calls++ == 2) return 5;
  return g_inner(a, b, s, w);
}

TEST(Big2fFourStep, FailingThreadDoesNotHangTheBarrier) {
  const int64_t n = 3 * (1 << 16);
  for (int mode : {1, 0}) {
    dfti_descriptor* d = committed(n, DFTI_NOT_INPLACE, 4);
    d->hook_data->transpose_mode = mode;
    dfti_descriptor* col = d->hook_data->column_desc;
    g_inner = col->plan.node_forward;
    col->plan.node_forward = failing_third;
    g_column_calls = 0;
    std::vector<cd> x(static_cast<size_t>(n), cd(1, 0)), y(x.size());
    EXPECT_EQ(dfti_compute_forward(d, x.data(), y.data()), 5) << mode;
    col->plan.node_forward = g_inner;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// A member held back (the first thread to transform a line stops at its
// first line of each phase until the others have done every line of the
// phase but the unit of 8 it holds) has its lines taken by the others:
// every column and every row is transformed exactly once, the held-back
// thread transforms no more than the unit it holds in each phase, and the
// bits stay the serial ones.  2^17 = 256 x 512: the columns go out two
// stripes to a row unit.  The team is the smallest the processor class's
// table forms at this length, so that the held-back member's run is long.
constexpr int64_t kTeamUnit = 8;
constexpr int kHoldMs = 3000;
std::thread::id g_slow;
std::atomic<int> g_lines{0}, g_slow_lines[2], g_others_lines[2];
bool g_slow_started[2], g_slow_timed_out[2];
int64_t g_phase_lines[2];
zeb_dft_kernel g_inner_row = nullptr;
dfti_descriptor* g_column_sub = nullptr;
int32_t slow_first_thread(void* a, void* b, dfti_descriptor* s, void* w) {
  bool slow;
  {
    std::lock_guard<std::mutex> hold(g_seen_lock);
    if (g_slow == std::thread::id()) g_slow = std::this_thread::get_id();
    slow = g_slow == std::this_thread::get_id();
    g_seen.insert(std::this_thread::get_id());
  }
  const int phase = s == g_column_sub ? 0 : 1;
  ++g_lines;
  if (!slow) {
    ++g_others_lines[phase];
  } else {
    ++g_slow_lines[phase];
    // Bounded, so that a team whose members take no other's lines fails
    // instead of hanging.
    if (!g_slow_started[phase]) {
      int ms = 0;
      for (; ms < kHoldMs && g_others_lines[phase] < g_phase_lines[phase] - kTeamUnit; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      g_slow_timed_out[phase] = ms == kHoldMs;
      g_slow_started[phase] = true;
    }
  }
  return (phase == 0 ? g_inner : g_inner_row)(a, b, s, w);
}

TEST(Big2fFourStep, AHeldBackMemberHasItsLinesTakenByTheOthers) {
  // Not a power of two, which the blocked team would take; a team of 2
  // pays here in place at every class.
  const int64_t n = int64_t{3} << 17;
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 11);
  int64_t team = 2;
  for (;; ++team) {
    ASSERT_LE(team, ZEB_TEAM_RULE_MEMBERS) << "no team forms at " << n << " points in place";
    dfti_descriptor* d = committed(n, DFTI_IN_PLACE_MODE, team);
    const bool formed = d->plan.large_forward == zeb_dft_step1234_fwd;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
    if (formed) break;
  }
  for (int mode : {0, 1}) {
    dfti_descriptor* serial = committed(n, DFTI_IN_PLACE_MODE, 1);
    serial->hook_data->transpose_mode = mode;
    const std::vector<cd> want = run(serial, x, true);
    dfti_descriptor* d = committed(n, DFTI_IN_PLACE_MODE, team);
    ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
    d->hook_data->transpose_mode = mode;
    dfti_descriptor* col = d->hook_data->column_desc;
    dfti_descriptor* row = d->hook_data->row_desc;
    ASSERT_NE(col, row);
    g_column_sub = col;
    g_inner = col->plan.node_forward;
    g_inner_row = row->plan.node_forward;
    col->plan.node_forward = row->plan.node_forward = slow_first_thread;
    g_slow = std::thread::id();
    g_seen.clear();
    g_lines = 0;
    g_phase_lines[0] = d->hook_data->n2;
    g_phase_lines[1] = d->hook_data->n1;
    for (int k : {0, 1}) {
      g_slow_lines[k] = g_others_lines[k] = 0;
      g_slow_started[k] = g_slow_timed_out[k] = false;
    }
    const std::vector<cd> got = run(d, x, true);
    col->plan.node_forward = g_inner;
    row->plan.node_forward = g_inner_row;
    const auto members = static_cast<int64_t>(g_seen.size());
    ASSERT_GE(members, 2) << "mode " << mode << ": the transform ran on one thread";
    EXPECT_LE(members, team) << "mode " << mode;
    for (int k : {0, 1}) {
      const char* phase = k == 0 ? "columns" : "rows";
      EXPECT_EQ(g_slow_lines[k] + g_others_lines[k], g_phase_lines[k]) << "mode " << mode << ", " << phase;
      EXPECT_LE(g_slow_lines[k].load(), kTeamUnit)
          << "mode " << mode << ", " << phase << ": the held-back member's lines were left to it, team " << team;
      EXPECT_FALSE(g_slow_timed_out[k])
          << "mode " << mode << ", " << phase << ": the others left the held-back member's lines, team " << team;
    }
    EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(cd)), 0) << "mode " << mode;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
    EXPECT_EQ(dfti_free_descriptor(&serial), 0);
  }
}

// A member that starts long after the others (its thread woke late, or
// lost its processor) finds its lines done: the others take its runs, the
// columns phase ends without it, and it transforms nothing.
std::atomic<bool> g_late_woke{false};
std::thread::id g_late;
void late_member(int64_t ithr, int64_t) {
  if (ithr != 1) return;
  g_late = std::this_thread::get_id();
  for (int ms = 0; ms < 5000 && !g_late_woke; ++ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Big2fFourStep, ALateMemberHoldsUpNobody) {
  const int64_t n = int64_t{3} << 17, team = 4;  // where 4 members pay in and out of place at every class
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 12);
  for (int placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE})
    for (int mode : {0, 1}) {
      dfti_descriptor* serial = committed(n, placement, 1);
      serial->hook_data->transpose_mode = mode;
      const std::vector<cd> want = run(serial, x, true);
      dfti_descriptor* d = committed(n, placement, team);
      ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
      d->hook_data->transpose_mode = mode;
      dfti_descriptor* col = d->hook_data->column_desc;
      dfti_descriptor* row = d->hook_data->row_desc;
      g_inner = col->plan.node_forward;
      g_inner_row = row->plan.node_forward;
      // The last kernel of the call wakes the late member.
      g_lines = 0;
      const int64_t lines = d->hook_data->n1 + d->hook_data->n2;
      static int64_t s_lines;
      s_lines = lines;
      const auto recording = [](void* a, void* b, dfti_descriptor* s, void* w) -> int32_t {
        {
          std::lock_guard<std::mutex> hold(g_seen_lock);
          g_seen.insert(std::this_thread::get_id());
        }
        const int32_t st = (s == g_column_sub ? g_inner : g_inner_row)(a, b, s, w);
        if (++g_lines == s_lines) g_late_woke = true;
        return st;
      };
      g_column_sub = col;
      col->plan.node_forward = row->plan.node_forward = recording;
      g_seen.clear();
      g_late = std::thread::id();
      g_late_woke = false;
      zeb_serv_team_watch = late_member;
      const std::vector<cd> got = run(d, x, true);
      zeb_serv_team_watch = nullptr;
      col->plan.node_forward = g_inner;
      row->plan.node_forward = g_inner_row;
      EXPECT_EQ(g_lines.load(), lines);
      // The calling thread runs the members no helper took, after its own.
      if (g_late != std::thread::id() && g_late != std::this_thread::get_id()) {
        EXPECT_EQ(g_seen.count(g_late), 0u) << "the late member transformed lines, mode " << mode << " placement " << placement;
      }
      EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(cd)), 0) << "mode " << mode;
      EXPECT_EQ(dfti_free_descriptor(&d), 0);
      EXPECT_EQ(dfti_free_descriptor(&serial), 0);
    }
}

// A split that fails on an allocation leaves the parallel power-of-two pair
// to serve (a cap of 6, a team of 6, tries the split in every build): the
// commit keeps no plan, and the entries call that pair with its own arguments.
TEST(Big2fFourStep, FailedSplitLeavesThePowerOfTwoPair) {
  const int64_t n = 131072;  // where the rules plan a four-step team on 6 threads at every class
  const size_t un = static_cast<size_t>(n);
  int served = 0;
  for (int64_t k = 1; k <= 24; ++k) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{DFTI_NOT_INPLACE}), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{6}), 0);
    int64_t st;
    {
      CountAllocations count(k);
      st = dfti_commit_descriptor(d);
    }
    if (st == 0 && d->plan.large_forward && d->plan.large_forward != zeb_dft_step1234_fwd) {
      ++served;
      EXPECT_EQ(d->hook_data, nullptr) << k;
      auto r = zeb_test::self_check({un, -1, 1.0, zeb_test::log2_bound(un, 4)},
                                    [&](cd* in, cd* out) { return dfti_compute_forward(d, in, out); });
      EXPECT_TRUE(r.ok()) << "allocation " << k << ": " << r;
    }
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
  EXPECT_GT(served, 0) << "no failing allocation left the power-of-two pair";
}

// Arrays that are 8-byte but not 16-byte aligned, past the cache: the
// streaming stores need 16-byte alignment, and the four-step must fall back
// to ordinary stores for them, giving the bits of aligned arrays.
TEST(Big2fFourStep, UnalignedArraysGiveTheAlignedBits) {
  const int64_t n = std::max<int64_t>(past_the_cache(), int64_t{3} << 17);  // where 8 threads plan a team
  const size_t values = 2 * static_cast<size_t>(n);
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n), 11);
  for (int placement : {DFTI_NOT_INPLACE, DFTI_IN_PLACE_MODE}) {
    dfti_descriptor* d = committed(n, placement, 8);
    ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
    d->hook_data->transpose_mode = 0;
    const std::vector<cd> want = run(d, x, true);
    std::vector<double> memory(2 * values + 2);
    double* const in = memory.data() + 1;
    double* const out = in + values + 1;
    ASSERT_NE(reinterpret_cast<uintptr_t>(in) % 16, 0u);
    std::memcpy(in, x.data(), values * sizeof(double));
    const bool in_place = placement == DFTI_IN_PLACE_MODE;
    ASSERT_EQ(in_place ? dfti_compute_forward(d, in) : dfti_compute_forward(d, in, out), 0);
    EXPECT_EQ(std::memcmp(in_place ? in : out, want.data(), values * sizeof(double)), 0) << "placement " << placement;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// Out of place with arrays that share memory, on one thread (the serial
// transform) and on eight (the four-step), in both modes.  An output that
// starts inside the input, or an input inside the output, is refused before
// anything is written.  One array for both sides gives the transform: the
// direct mode writes the output's columns while input columns are still to
// be read, so the four-step stages such an input.  3 5 7 11 13 17 points,
// where 8 threads plan a team at every class, have partial groups.
TEST(Big2fOverlap, OverlapsAreRefusedAndOneArrayGivesTheTransform) {
  const int64_t n = 3 * 5 * 7 * 11 * 13 * 17;
  const size_t un = static_cast<size_t>(n);
  const struct {
    int64_t cap, shift;
  } table[] = {{1, n / 3}, {1, -n / 3}, {8, n / 3}, {8, -n / 3}, {8, 1}, {1, 0}, {8, 0}};
  for (const auto& c : table)
    for (int mode : {1, 0}) {
      dfti_descriptor* d = committed(n, DFTI_NOT_INPLACE, c.cap);
      ASSERT_EQ(d->plan.large_forward != nullptr, c.cap > 1);
      d->hook_data->transpose_mode = mode;
      const int64_t gap = c.shift < 0 ? -c.shift : c.shift;
      std::vector<cd> memory(static_cast<size_t>(n + gap));
      cd* const x = memory.data() + (c.shift < 0 ? gap : 0);
      cd* const y = memory.data() + (c.shift > 0 ? gap : 0);
      for (int sign : {-1, +1}) {
        if (c.shift != 0) {
          for (size_t i = 0; i < memory.size(); ++i) memory[i] = cd(static_cast<double>(i), -1.0);
          const std::vector<cd> before = memory;
          EXPECT_EQ(sign < 0 ? dfti_compute_forward(d, x, y) : dfti_compute_backward(d, x, y), 3)
              << "cap " << c.cap << " shift " << c.shift << " mode " << mode << " sign " << sign;
          EXPECT_TRUE(memory == before) << "cap " << c.cap << " shift " << c.shift << ": a refused call wrote";
          continue;
        }
        const zeb_test::Problem problem{un, sign, sign < 0 ? 1.0 : 1.0 / static_cast<double>(n),
                                        zeb_test::log2_bound(un, 4)};
        auto r = zeb_test::self_check(problem, [&](cd* in, cd* out) -> int64_t {
          std::copy(in, in + un, x);
          const int64_t st = sign < 0 ? dfti_compute_forward(d, x, y) : dfti_compute_backward(d, x, y);
          std::copy(y, y + un, out);
          return st;
        });
        EXPECT_TRUE(r.ok()) << "cap " << c.cap << " mode " << mode << " sign " << sign << ": " << r;
      }
      EXPECT_EQ(dfti_free_descriptor(&d), 0);
    }
}

// Out of memory at any allocation of a compute on a team of 4: the call
// answers 0 with the transform's bits, or 1 with the caller's arrays as
// they were (in place the data, out of place both).  The issue's
// reproducers at the default selection, 16384 in place and 3000 out of
// place, whatever plan they now take; the four-step itself in both modes
// and both placements, on a length that gives every member of the team its
// points; and a power of two out of place, which the SSE builds give to
// the parallel power-of-two drivers.
TEST(Big2fFourStep, OutOfMemoryLeavesTheArraysAsTheyWere) {
  const struct {
    int64_t n;
    int placement, mode;  // mode -1: the default selection's plan
  } table[] = {{16384, DFTI_IN_PLACE_MODE, -1},         {3000, DFTI_NOT_INPLACE, -1},
               {int64_t{3} << 17, DFTI_IN_PLACE_MODE, 0}, {int64_t{3} << 17, DFTI_IN_PLACE_MODE, 1},
               {int64_t{3} << 17, DFTI_NOT_INPLACE, 0},   {int64_t{3} << 17, DFTI_NOT_INPLACE, 1},
               {int64_t{1} << 16, DFTI_NOT_INPLACE, -1}};
  for (const auto& c : table) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{c.placement}), 0);
    if (c.mode >= 0) {
      ASSERT_EQ(dfti_set_value(d, DFTI_TWO_FACTOR_SELECT, int32_t{DFTI_TWO_FACTOR_PREFERRED}), 0);
    }
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{4}), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    if (c.mode >= 0) {
      ASSERT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd);
      d->hook_data->transpose_mode = c.mode;
    }
    const size_t un = static_cast<size_t>(c.n);
    const std::vector<cd> x = zeb_test::random_complex(un, 5);
    // Input and output in one block, so that one comparison covers both.
    std::vector<cd> memory(2 * un + 1);
    cd* const in = memory.data();
    cd* const out = in + un + 1;
    const bool in_place = c.placement == DFTI_IN_PLACE_MODE;
    const auto compute = [&] { return in_place ? dfti_compute_forward(d, in) : dfti_compute_forward(d, in, out); };
    std::fill(memory.begin(), memory.end(), cd(-7, 3));
    std::copy(x.begin(), x.end(), in);
    const std::vector<cd> before = memory;
    int64_t asked = 0;
    {
      CountAllocations count;
      ASSERT_EQ(compute(), 0);
      asked = g_allocs.load();
    }
    const std::vector<cd> want(in_place ? in : out, (in_place ? in : out) + un);
    int failed = 0;
    for (int64_t k = 1; k <= asked; ++k) {
      memory = before;
      int64_t st;
      {
        CountAllocations count(k);
        st = compute();
      }
      const std::string where = "n " + std::to_string(c.n) + " placement " + std::to_string(c.placement) +
                                " mode " + std::to_string(c.mode) + " allocation " + std::to_string(k);
      if (st == 0) {
        EXPECT_EQ(std::memcmp(in_place ? in : out, want.data(), un * sizeof(cd)), 0) << where;
      } else {
        EXPECT_EQ(st, 1) << where;
        EXPECT_EQ(std::memcmp(memory.data(), before.data(), memory.size() * sizeof(cd)), 0)
            << where << ": answered 1 after writing";
        ++failed;
      }
    }
    EXPECT_TRUE(asked == 0 || failed > 0) << "no failing allocation reached the compute, n " << c.n;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// A single transform whose four-step team would not pay commits the plan
// one thread runs: lengths where no team of the default thread count of 8
// pays (on the AVX classes 2^13 and below in place, below 2^13 out of
// place), and a team of 2 on a cap of 2 (below 2^20 points on the SSE
// classes, at these lengths on the AVX classes).  Its plan text says one thread
// and no team driver, and its bits are those of a descriptor capped at one
// thread.  (Out of place, the SSE builds give powers of two to their own
// parallel drivers.)  Where the team pays, the commit takes its size as the
// thread count.
std::string plan_of(const dfti_descriptor* d) {
  char text[512];
  zeb_dft_describe_plan(d, text, sizeof text);
  return text;
}

TEST(Big2fFourStep, ATeamOfOneKeepsTheOneThreadPlan) {
  const bool avx = zeb_serv_cpu_type() >= 4;
  const struct {
    int64_t n;
    int placement;
    int64_t cap;  // 0: the default count
  } table[] = {{2048, DFTI_IN_PLACE_MODE, 0},       {3000, DFTI_IN_PLACE_MODE, 0},
               {5040, DFTI_NOT_INPLACE, 0},         {avx ? 8192 : 6144, DFTI_IN_PLACE_MODE, 0},
               {avx ? 8000 : 6000, DFTI_NOT_INPLACE, 0}, {avx ? int64_t{3} << 15 : 49152, DFTI_IN_PLACE_MODE, 2},
               {avx ? 131072 : 20000, DFTI_NOT_INPLACE, 2}, {avx ? 65536 : 5000, DFTI_IN_PLACE_MODE, 0}};
  const auto commit = [](int64_t n, int placement, int64_t cap) {
    dfti_descriptor* d = nullptr;
    EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{placement}), 0);
    if (cap > 0) {
      EXPECT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, cap), 0);
    }
    EXPECT_EQ(dfti_commit_descriptor(d), 0);
    return d;
  };
  for (const auto& c : table) {
    dfti_descriptor* one = commit(c.n, c.placement, 1);
    dfti_descriptor* d = commit(c.n, c.placement, c.cap);
    const std::string plan = plan_of(d);
    EXPECT_EQ(plan, plan_of(one)) << "n " << c.n;
    EXPECT_NE(plan.find(", threads 1"), std::string::npos) << plan;
    EXPECT_EQ(d->plan.large_forward, nullptr) << plan;
    const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(c.n), 9);
    for (bool forward : {true, false}) {
      const std::vector<cd> want = run(one, x, forward), got = run(d, x, forward);
      EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(cd)), 0)
          << "n " << c.n << " placement " << c.placement << " forward " << forward;
    }
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
    EXPECT_EQ(dfti_free_descriptor(&one), 0);
  }
  // 3 members on a cap of 3 at 98304 points; on a cap of 16, the 8 threads
  // of this test's environment at 3 2^20 points, where 8 members pay in
  // place at every class; on the SSE classes 24576 points on 4 members.
  struct Team {
    int64_t n, cap, team;
  };
  std::vector<Team> teams = {{int64_t{3} << 15, 3, 3}, {int64_t{3} << 20, 16, 8}};
  if (!avx) teams.push_back({24576, 4, 4});
  for (const auto& c : teams) {
    dfti_descriptor* d = commit(c.n, DFTI_IN_PLACE_MODE, c.cap);
    const std::string plan = plan_of(d);
    EXPECT_EQ(d->plan.large_forward, zeb_dft_step1234_fwd) << plan;
    EXPECT_NE(plan.find("four-step"), std::string::npos) << plan;
    EXPECT_EQ(d->thread_count, c.team) << plan;
    // The plan names the team that runs.
    EXPECT_NE(plan.find(", threads " + std::to_string(c.team)), std::string::npos) << plan;
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
  // A team of 2 from 2^20 points in place at every class: the four-step,
  // or at class 3 and the AVX classes the blocked team, which its rule
  // prefers there.
  const bool blocked = zeb_serv_cpu_type() >= ZEB_SERV_CPU_SSE42;
  dfti_descriptor* two = commit(int64_t{1} << 20, DFTI_IN_PLACE_MODE, 2);
  EXPECT_NE(two->plan.large_forward, nullptr) << plan_of(two);
  EXPECT_EQ(two->plan.large_forward == zeb_dft_step1234_fwd, !blocked) << plan_of(two);
  EXPECT_EQ(plan_of(two).find("blocked team") != std::string::npos, blocked) << plan_of(two);
  EXPECT_EQ(dfti_free_descriptor(&two), 0);
}

}  // namespace
