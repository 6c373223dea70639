// The large parallel real candidate: its place at the head of the real list
// (what it takes and what it leaves to the generic candidate), the split,
// results against the long-double reference in every layout it serves, bit
// for bit the same results for every team size and alignment, the barrier's
// tree and a release while another candidate is recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dft/real1d/large_real.h"
#include "dfti/dfti.h"
#include "dfti/plan_describe.h"
#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_platform.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"
#include "tests/support/self_check.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

struct Members {
  const zeb_dft_commit_candidate* candidate;
  ttl_syncable_team_fn fwd, bwd;
  int32_t (*transpose)(uint64_t, double*, int32_t, int32_t);
  decltype(&zeb_dft_d1d_parallel_kernel_fwd_avx2) kernel_fwd;
  decltype(&zeb_dft_d1d_parallel_kernel_bwd_avx2) kernel_bwd;
};
#define MEMBERS_ROW(b)                                                                                    \
  Members{&zeb_dft_d1d_parallel_candidate_##b, zeb_dft_d1d_parallel_body_fwd_##b,                          \
          zeb_dft_d1d_parallel_body_bwd_##b,   zeb_dft_d1d_parallel_transpose_##b,                         \
          zeb_dft_d1d_parallel_kernel_fwd_##b, zeb_dft_d1d_parallel_kernel_bwd_##b},
const Members& members() {
  static const Members all[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(MEMBERS_ROW)};
  return all[zeb_serv_cpu_type()];
}

// The row routines of every build the machine runs.
struct Rows {
  decltype(&zeb_dft_d1d_parallel_twiddle_row_avx2) twiddle;
  decltype(&zeb_dft_d1d_parallel_interleave_row_avx2) interleave;
  decltype(&zeb_dft_d1d_parallel_deinterleave_row_avx2) deinterleave;
};
#define ROWS_ROW(b) \
  Rows{zeb_dft_d1d_parallel_twiddle_row_##b, zeb_dft_d1d_parallel_interleave_row_##b, zeb_dft_d1d_parallel_deinterleave_row_##b},
const Rows kRows[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(ROWS_ROW)};

// format: the layout the spectrum takes; set: the packing format set, if any
// (complex storage gives N/2 + 1 complex values whatever format is set).
struct Layout {
  const char* name;
  int storage, format, set;
};
const Layout kConjugateEven{"complex", 39, 57, 0}, kHalf{"half", 40, 54, 54}, kNyquist{"nyquist", 40, 56, 56};
const Layout kComplexOverPairs{"complex, pairs set", 39, 57, 55}, kComplexOverNyquist{"complex, nyquist set", 39, 57, 56};
const Layout kLayouts[] = {kConjugateEven, kHalf, kNyquist, kComplexOverPairs, kComplexOverNyquist};

int64_t layout_doubles(const Layout& l, int64_t n) { return l.format == 56 ? n : n + 2; }
// Where X_k lives: (re, im) in doubles, im -1 when not stored.
std::pair<int64_t, int64_t> slot(const Layout& l, int64_t n, int64_t k) {
  if (l.format != 56) return {2 * k, 2 * k + 1};
  if (k == 0) return {0, -1};
  if (2 * k == n) return {1, -1};
  return {2 * k, 2 * k + 1};
}

struct Handle {
  dfti_descriptor* d = nullptr;
  ~Handle() {
    if (d) dfti_free_descriptor(&d);
  }
  // Another candidate's state is no plan of ours: where the commit went
  // elsewhere an empty plan fails the checks that read it.
  const zeb_dft_d1d_parallel_plan& plan() const {
    static const zeb_dft_d1d_parallel_plan none{};
    if (!d || d->committed_candidate != members().candidate) return none;
    return *static_cast<const zeb_dft_d1d_parallel_plan*>(d->candidate_state);
  }
};

// The candidate takes only teams of two or more: where the machine has
// fewer than 8 processors the library's probe is shown eight, so that every
// cap below plans the team it would there, and the budget has the caller
// run the members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

// Commits with dynamic adjustment off unless `adjusted`: the team then has
// a member per 2^14 points up to the cap, so that lengths the tests can
// afford reach teams of two and more; with it on, the candidate also keeps
// the one-thread plan where a team would not pay.
int64_t commit(dfti_descriptor* d, bool adjusted = false) {
  const int32_t dynamic = zeb_serv_get_dynamic();
  zeb_serv_set_dynamic(adjusted ? 1 : 0);
  const int64_t s = dfti_commit_descriptor(d);
  zeb_serv_set_dynamic(dynamic);
  return s;
}

int64_t make(Handle& h, int64_t n, const Layout& l, bool in_place, int64_t cap, double forward_scale = 1.0,
             double backward_scale = 1.0, bool adjusted = false) {
  int64_t s = dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n);
  if (s == 0) s = dfti_set_value(h.d, DFTI_FORWARD_SCALE_FACTOR, forward_scale);
  if (s == 0) s = dfti_set_value(h.d, DFTI_BACKWARD_SCALE_FACTOR, backward_scale);
  if (s == 0) s = dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, l.storage);
  if (s == 0 && l.set != 0) s = dfti_set_value(h.d, DFTI_PACKING_FORMAT, l.set);
  if (s == 0) s = dfti_set_value(h.d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE);
  if (s == 0) s = dfti_set_value(h.d, DFTI_THREAD_CAP, cap);
  return s != 0 ? s : commit(h.d, adjusted);
}

// A 64-byte aligned array of doubles, seen from `shift` doubles on.
struct Array {
  double* base;
  double* p;
  Array(size_t n, size_t shift) {
    base = static_cast<double*>(std::aligned_alloc(64, ((n + shift) * 8 + 63) / 64 * 64));
    p = base + shift;
  }
  ~Array() { std::free(base); }
};

// The two phases of a call of `body` dealt to `team` members, as the
// compute functions deal them.
struct Dealt {
  std::vector<int64_t> area;
  zeb_serv_team_phase phases[2];
  Dealt(const zeb_dft_d1d_parallel_args& a, ttl_syncable_team_fn body, int64_t team)
      : area(static_cast<size_t>(zeb_serv_team_phases_bytes(2, team)) / 8 + 8) {
    int64_t units[2];
    zeb_dft_d1d_parallel_phase_units(static_cast<const zeb_dft_d1d_parallel_plan*>(a.d->candidate_state),
                                     body == members().fwd, units);
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(area.data()) + 63) & ~uintptr_t{63});
    zeb_serv_team_phases_deal(phases, 2, units, team, aligned);
  }
};

// Runs a team body on `team` threads of our own, so that every team size
// is exact whatever the machine's thread settings; member `held` (when
// below the team) starts only once the others have returned, or after two
// seconds: the answer is whether the others returned without it.
bool run_team(ttl_syncable_team_fn body, int64_t team, zeb_dft_d1d_parallel_args* args, int64_t held = -1) {
  Dealt dealt(*args, body, team);
  args->phases = dealt.phases;
  std::atomic<int64_t> returned{0};
  bool without_held = true;
  std::vector<std::thread> threads;
  for (int64_t t = 1; t < team; ++t)
    threads.emplace_back([&, t] {
      if (t == held) {
        for (int ms = 0; ms < 2000 && returned.load() < team - 1; ++ms)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        without_held = returned.load() == team - 1;
      }
      EXPECT_EQ(body(nullptr, t, team, args), 0);
      ++returned;
    });
  EXPECT_EQ(body(nullptr, 0, team, args), 0);
  ++returned;
  for (auto& th : threads) th.join();
  args->phases = nullptr;
  return without_held;
}

// Forward then backward of x on a team, in the descriptor's placement, with
// arrays shifted by `shift` doubles from 64-byte alignment; returns the
// spectrum followed by the backward result.  Out of place each direction
// leaves its input as it was.
std::vector<double> round_trip(const Handle& h, const Layout& l, bool in_place, const std::vector<double>& x,
                               int64_t team, size_t shift, int64_t held = -1) {
  const int64_t n = static_cast<int64_t>(x.size()), m = layout_doubles(l, n);
  Array a(m, shift), b(m, shift);
  std::memcpy(a.p, x.data(), n * 8);
  zeb_dft_d1d_parallel_args args{h.d, a.p, in_place ? nullptr : b.p, nullptr};
  EXPECT_TRUE(run_team(members().fwd, team, &args, held)) << "forward waited for member " << held;
  if (!in_place) {
    EXPECT_EQ(std::memcmp(a.p, x.data(), n * 8), 0);
  }
  double* spectrum = in_place ? a.p : b.p;
  std::vector<double> out(spectrum, spectrum + m);
  args = {h.d, spectrum, in_place ? nullptr : a.p, nullptr};
  EXPECT_TRUE(run_team(members().bwd, team, &args, held)) << "backward waited for member " << held;
  if (!in_place) {
    EXPECT_EQ(std::memcmp(spectrum, out.data(), m * 8), 0);
  }
  double* back = in_place ? spectrum : a.p;
  out.insert(out.end(), back, back + n);
  return out;
}

TEST(LargeReal, SplitsLengthIntoTwoFactors) {
  const uint64_t cases[][3] = {{16384, 128, 128},     {24576, 192, 128},    {32768, 128, 256},
                               {65536, 256, 256},     {1048576, 512, 2048}, {16777216, 512, 32768},
                               {18000, 60, 300},      {20000, 100, 200},    {28800, 120, 240},
                               {36864, 192, 192},     {45000, 150, 300},    {1000000, 200, 5000},
                               {16386, 3, 5462},      {2 * 8209, 8209, 2}};
  for (const auto& c : cases) {
    uint64_t count = 0, n = 0;
    zeb_dft_d1d_parallel_split(c[0], &count, &n);
    EXPECT_EQ(count, c[1]) << c[0];
    EXPECT_EQ(n, c[2]) << c[0];
  }
}

// Through the real list: taken where the team has two members or more (a
// member per 2^14 points); what it refuses commits all the same through the
// generic candidate.
TEST(LargeReal, TakesLongEvenTransformsOnTeamsAndLeavesTheRest) {
  struct Case {
    int64_t n;
    Layout layout;
    int64_t cap;
    bool taken;
    uint64_t count, len;
  };
  const Case cases[] = {
      {32768, kConjugateEven, 2, true, 128, 256}, {32768, kNyquist, 8, true, 128, 256},
      {32826, kHalf, 3, true, 3, 10942},          {32766, kConjugateEven, 8, false, 0, 0},
      {16384, kConjugateEven, 8, false, 0, 0},    {32769, kConjugateEven, 4, false, 0, 0},
      {32768, {"pairs", 40, 55, 55}, 4, false, 0, 0},
      {32768, kComplexOverPairs, 4, true, 128, 256},
      {32768, kConjugateEven, 1, false, 0, 0},    {6, kConjugateEven, 4, false, 0, 0},
  };
  // The conjugate-even format without complex storage is no layout: refused
  // on a team as on one thread, with the generic candidate's 6.
  for (int64_t cap : {1, 4}) {
    Handle h;
    EXPECT_EQ(make(h, 32768, {"conjugate-even format, real storage", 40, 57, 57}, false, cap), 6) << cap;
  }
  // 2^31 - 2 splits into 21 rows of 102261126 points, more than the real
  // primitive plans: no candidate takes it, which is status 9, not an
  // internal error after the plan was half built.
  for (int64_t cap : {1, 8}) {
    Handle h;
    EXPECT_EQ(make(h, (int64_t{1} << 31) - 2, kConjugateEven, false, cap), 9) << cap;
  }
  for (const Case& c : cases) {
    for (bool in_place : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.n << " " << c.layout.name << " cap " << c.cap << (in_place ? " in" : ""));
      Handle h;
      ASSERT_EQ(make(h, c.n, c.layout, in_place, c.cap), 0);
      const bool taken = h.d->committed_candidate == members().candidate;
      EXPECT_EQ(taken, c.taken);
      if (!taken || !c.taken) continue;
      EXPECT_EQ(h.plan().count, c.count);
      EXPECT_EQ(h.plan().n, c.len);
      EXPECT_EQ(h.d->data_argument_count, in_place ? 1 : 2);
      const double* chirp = h.plan().chirp + 2 * c.len;
      EXPECT_EQ(chirp[0], 1.0);
      EXPECT_EQ(chirp[1], 0.0);
      EXPECT_EQ(chirp[2 * 5], chirp[-2 * 5]);
      EXPECT_EQ(chirp[2 * 5 + 1], chirp[-2 * 5 + 1]);
    }
  }
}

// Twiddle rows a (b conj c) against long double, within the rounding of
// two products, and the same bits in every build without fused
// multiply-add; interleaving moves values exactly, conjugating the mirrored
// half, and deinterleaving undoes it.  Odd and even lengths, and lengths
// below and past a vector's width.
TEST(LargeReal, RowRoutinesOfEveryBuild) {
  for (int64_t len : {1, 2, 5, 8, 13}) {
    const size_t ul = static_cast<size_t>(len);
    const auto a = zeb_test::random_complex(ul, 1), b = zeb_test::random_complex(ul, 2), c = zeb_test::random_complex(ul, 3);
    std::vector<cd> rounded;
    for (int k = 0; k < ZEB_BUILD_COUNT; ++k) {
      if (!zeb_test::machine_supports_class(k)) continue;
      SCOPED_TRACE(testing::Message() << "build " << k << " length " << len);
      std::vector<cd> t(ul + 1, cd(-7, -7));
      kRows[k].twiddle(reinterpret_cast<double*>(t.data()), reinterpret_cast<const double*>(a.data()),
                       reinterpret_cast<const double*>(b.data()), reinterpret_cast<const double*>(c.data()), len);
      EXPECT_EQ(t[ul], cd(-7, -7));
      for (size_t i = 0; i < ul; ++i) {
        const cld want = cld(a[i]) * (cld(b[i]) * std::conj(cld(c[i])));
        EXPECT_LE(std::abs(cld(t[i]) - want), 4 * std::ldexp(1.0, -52) * std::abs(want) + 1e-300) << i;
      }
      t.pop_back();
      if (k != ZEB_CLASS_OF_avx2) {
        if (rounded.empty()) rounded = t;
        EXPECT_TRUE(t == rounded);
      }
      std::vector<cd> h(ul + 1, cd(-7, -7)), p(ul), q(ul);
      kRows[k].interleave(reinterpret_cast<double*>(h.data()), reinterpret_cast<const double*>(a.data()),
                          reinterpret_cast<const double*>(b.data()), len);
      EXPECT_EQ(h[ul], cd(-7, -7));
      for (size_t i = 0; i < ul; ++i)
        EXPECT_EQ(h[i], i % 2 == 0 ? a[i / 2] : std::conj(b[ul - 1 - i / 2])) << i;
      kRows[k].deinterleave(reinterpret_cast<const double*>(h.data()), reinterpret_cast<double*>(p.data()),
                            reinterpret_cast<double*>(q.data()), len);
      for (size_t i = 0; i < (ul + 1) / 2; ++i) EXPECT_EQ(p[i], a[i]) << i;
      for (size_t i = 0; i < ul / 2; ++i) EXPECT_EQ(q[ul - 1 - i], b[ul - 1 - i]) << i;
    }
  }
}

// Through the public compute calls (the library's own team): forward
// against the reference; backward of a conjugate-even input against the
// reference, the imaginary parts of X_0 and X_N/2 ignored; the Nyquist
// slots of the half spectrum exactly zero.  The runs of all classes but one
// judge both directions by the self-check in place of the reference.
TEST(LargeReal, MatchesTheReference) {
  const bool by_reference = zeb_test::reference_class();
  // d odd and f odd; d and f even (a middle row); d a prime above 512.
  for (int64_t n : {33750, 40000, 2 * 16411}) {
    const double bound = zeb_test::log2_bound(n, 8);
    const auto x = zeb_test::random_real(n, 5);
    const auto ref = by_reference ? zeb_test::ref_dft_real(x.data(), n, -1) : std::vector<cld>();
    const auto z = zeb_test::random_complex(n / 2 + 1, 6);
    std::vector<cd> full(n);
    for (int64_t k = 0; k < n; ++k) full[k] = 2 * k <= n ? z[k] : std::conj(z[n - k]);
    full[0].imag(0), full[n / 2].imag(0);
    const auto ref_b = by_reference ? zeb_test::ref_dft(full, +1) : std::vector<cld>();
    for (const Layout& l : kLayouts) {
      for (bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name << (in_place ? " in" : " out"));
        Handle h;
        ASSERT_EQ(make(h, n, l, in_place, 4), 0);
        ASSERT_EQ(h.d->committed_candidate, members().candidate);
        const int64_t m = layout_doubles(l, n);
        // One forward call: N reals in, the half spectrum out of the layout.
        const auto forward = [&](const double* x_in, cd* half, double* past_end) {
          std::vector<double> in(x_in, x_in + n), out(m + 1, -7.0);
          if (in_place) in.resize(m + 1, -7.0);
          const int64_t st =
              in_place ? dfti_compute_forward(h.d, in.data()) : dfti_compute_forward(h.d, in.data(), out.data());
          const double* y = in_place ? in.data() : out.data();
          for (int64_t k = 0; k <= n / 2; ++k) {
            const auto s = slot(l, n, k);
            half[k] = {y[s.first], s.second >= 0 ? y[s.second] : 0.0};
          }
          if (past_end) {
            past_end[0] = y[m];
            if (l.format != 56) past_end[1] = y[1], past_end[2] = y[n + 1];
          }
          return st;
        };
        // One backward call from the half spectrum (X_0's and X_N/2's
        // imaginary parts stored as `pole`, where the layout holds them).
        const auto backward = [&](const cd* half, double* back, double pole) {
          std::vector<double> spec(m, 0.0);
          for (int64_t k = 0; k <= n / 2; ++k) {
            const auto s = slot(l, n, k);
            spec[s.first] = half[k].real();
            if (s.second >= 0) spec[s.second] = (k == 0 || 2 * k == n) ? pole : half[k].imag();
          }
          if (!in_place) return dfti_compute_backward(h.d, spec.data(), back);
          const int64_t st = dfti_compute_backward(h.d, spec.data());
          std::copy(spec.begin(), spec.begin() + n, back);
          return st;
        };
        std::vector<cd> half(n / 2 + 1);
        double edges[3];
        ASSERT_EQ(forward(x.data(), half.data(), edges), 0);
        EXPECT_EQ(edges[0], -7.0);  // nothing past the layout
        if (l.format != 56) { EXPECT_TRUE(edges[1] == 0.0 && edges[2] == 0.0); }
        // The imaginary parts of X_0 and X_N/2 must not matter.
        std::vector<double> back(n), back0(n);
        ASSERT_EQ(backward(z.data(), back.data(), 1e3), 0);
        if (by_reference) {
          EXPECT_LE(zeb_test::rel_rms_error(half.data(), std::vector<cld>(ref.begin(), ref.begin() + n / 2 + 1)), bound);
          std::vector<cd> bc(back.begin(), back.end());
          EXPECT_LE(zeb_test::rel_rms_error(bc.data(), ref_b), bound);
          continue;
        }
        ASSERT_EQ(backward(z.data(), back0.data(), 0.0), 0);
        EXPECT_EQ(0, std::memcmp(back.data(), back0.data(), 8 * n));
        // A property compares two transforms, each within `bound` of the exact one.
        const double twice = 2 * bound;
        const zeb_test::Problem fwd{static_cast<size_t>(n), -1, 1.0, twice}, bwd{static_cast<size_t>(n), +1, 1.0, twice};
        const auto f = zeb_test::self_check_real_forward(fwd, [&](double* in, cd* out) { return forward(in, out, nullptr); });
        EXPECT_TRUE(f.ok()) << f;
        const auto b = zeb_test::self_check_real_backward(bwd, [&](cd* in, double* out) { return backward(in, out, 0.0); });
        EXPECT_TRUE(b.ok()) << b;
      }
    }
  }
}

// Past the generic plan step's longest length (2^24 points, not a power of
// two) no other candidate serves a transform: it commits scaled and on one
// thread as on four, and scaled results are the unscaled ones times the
// scale.  The unscaled spectrum is held to long-double sums at a few bins.
// The length splits into 512 x 32770, whose chirp angles stay below 2^7.
TEST(LargeReal, BeyondTheGenericLengthsScaledOnAnyTeam) {
  const int64_t n = (int64_t{1} << 24) + 1024;
  const auto x = zeb_test::random_real(n, 21);
  const double fs = 0.25, bs = 3.0;
  // 128 MiB an array: the scaled results share one.
  std::vector<double> unscaled(n + 2), y(n + 2), back_unscaled(n);
  {
    Handle h;
    ASSERT_EQ(make(h, n, kConjugateEven, false, 1), 0);
    ASSERT_EQ(h.d->committed_candidate, members().candidate);
    ASSERT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), unscaled.data()), 0);
    ASSERT_EQ(dfti_compute_backward(h.d, unscaled.data(), back_unscaled.data()), 0);
  }
  long double energy = 0;
  for (int64_t j = 0; j < n; ++j) energy += (long double)x[j] * x[j];
  const double bound = zeb_test::log2_bound(n, 8) * std::sqrt((double)energy);
  for (const int64_t k : {int64_t{1}, int64_t{12345}, n / 2 - 1}) {
    cld sum = 0;
    for (int64_t j = 0; j < n; ++j) {
      const long double a = -2 * 3.14159265358979323846264338327950288L * (long double)((j * k) % n) / n;
      sum += (long double)x[j] * cld(std::cos(a), std::sin(a));
    }
    EXPECT_LE(std::abs(cd(unscaled[2 * k], unscaled[2 * k + 1]) - cd(sum)), bound) << "bin " << k;
  }
  for (const int64_t cap : {1, 4}) {
    SCOPED_TRACE(testing::Message() << "threads " << cap);
    Handle h;
    ASSERT_EQ(make(h, n, kConjugateEven, false, cap, fs, bs), 0);
    ASSERT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), y.data()), 0);
    int64_t differ = 0;
    for (int64_t i = 0; i < n + 2; ++i) differ += y[i] != unscaled[i] * fs;
    ASSERT_EQ(dfti_compute_backward(h.d, unscaled.data(), y.data()), 0);
    for (int64_t i = 0; i < n; ++i) differ += y[i] != back_unscaled[i] * bs;
    EXPECT_EQ(differ, 0);
  }
}

// One result for every team size, a team with more members than the row
// stage has chunks among them (36864: 12 chunks), and arrays on and off
// 64-byte alignment; and a member held back (its processor taken by
// another process) has its column groups and chunks taken by the others,
// who finish both phases of either direction without it.
TEST(LargeReal, BitIdenticalForEveryTeamAndPath) {
  for (int64_t n : {36864, 32826, 32768}) {
    const auto x = zeb_test::random_real(n, 11);
    // The Nyquist placement goes with row 0's chunk: one layout per placement.
    for (const Layout& l : {kConjugateEven, kNyquist}) {
      {
        const bool in_place = l.format == 56;
        SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name << (in_place ? " in" : " out"));
        Handle h;
        ASSERT_EQ(make(h, n, l, in_place, 2), 0);
        ASSERT_EQ(h.d->committed_candidate, members().candidate);
        const auto want = round_trip(h, l, in_place, x, 1, 1);
        for (int64_t team : {1, 2, 3, 4, 5, 8, 13}) {
          for (size_t shift : {0, 1}) {
            EXPECT_TRUE(round_trip(h, l, in_place, x, team, shift) == want) << "team " << team << " shift " << shift;
          }
        }
        for (int64_t held : {1, 2}) EXPECT_TRUE(round_trip(h, l, in_place, x, 3, 0, held) == want) << "held " << held;
      }
    }
  }
}

// With dynamic adjustment off at compute time the team keeps the size its
// commit planned for, however many threads the FFT domain has: a larger one
// wrote past the members' lent buffers.  The same bits either way.
TEST(LargeReal, TeamKeepsItsCommittedSizeWithoutDynamicAdjustment) {
  const int64_t n = 65536;
  const auto x = zeb_test::random_real(n, 4);
  Handle h;
  ASSERT_EQ(make(h, n, kConjugateEven, false, 2), 0);
  ASSERT_EQ(h.plan().team, 2);
  std::vector<double> y[2];
  const int32_t dynamic = zeb_serv_get_dynamic();
  for (int i = 0; i < 2; ++i) {
    y[i].assign(n + 2, 0.0);
    zeb_serv_set_dynamic(i);
    EXPECT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), y[i].data()), 0);
  }
  zeb_serv_set_dynamic(dynamic);
  EXPECT_TRUE(y[0] == y[1]);
}

// The team the service plans for one real transform out of place, and 0
// where the large real candidate leaves the length to the one-thread plan or
// (a power of two from 2^19 points at the AVX classes) to the real plan
// object's blocked team, which rpow2_team_dfti_test checks.
int64_t planned_members(int64_t n, int64_t cap) {
  const int64_t team = zeb_serv_team_for(ZEB_SERV_TEAM_LARGE_REAL, n, 0, cap);
  const bool blocked_form = zeb_serv_cpu_type() >= 4 && (n & (n - 1)) == 0 && n >= (int64_t{1} << 19);
  const int64_t blocked = blocked_form ? zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n / 2, 0, cap) : 1;
  return team >= 2 && !(blocked >= 2 && blocked >= team) ? team : 0;
}

// Lengths and thread counts where the rule finds no team paying (2^14
// points on 8 threads below every rule's bins, and the first others the
// class's rule refuses): the threads commit the one-thread plan, the same
// plan and the same bits as one thread.
TEST(LargeReal, OneMemberTeamsKeepTheOneThreadPlan) {
  std::vector<std::pair<int64_t, int64_t>> cases = {{16384, 8}};
  for (int64_t n : {32766, 65536, 131072, 196608, 262144})
    for (int64_t cap : {3, 4, 8})
      if (cases.size() < 3 && planned_members(n, cap) == 0 &&
          zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, n / 2, 0, cap) < 2)
        cases.push_back({n, cap});
  for (const auto& [n, cap] : cases) {
    const auto x = zeb_test::random_real(n, 8);
    for (const Layout& l : {kConjugateEven, kNyquist}) {
      SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name);
      const int64_t m = layout_doubles(l, n);
      std::vector<double> spectrum[2], back[2];
      std::string plan[2];
      for (int i = 0; i < 2; ++i) {
        Handle h;
        ASSERT_EQ(make(h, n, l, false, i == 0 ? 1 : cap, 1.0, 1.0, true), 0);
        EXPECT_NE(h.d->committed_candidate, members().candidate);
        char text[512];
        zeb_dft_describe_plan(h.d, text, sizeof text);
        plan[i] = text;
        spectrum[i].assign(m, 0.0);
        back[i].assign(n, 0.0);
        ASSERT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), spectrum[i].data()), 0);
        ASSERT_EQ(dfti_compute_backward(h.d, spectrum[0].data(), back[i].data()), 0);
      }
      EXPECT_EQ(plan[0], plan[1]);
      EXPECT_TRUE(spectrum[0] == spectrum[1]);
      EXPECT_TRUE(back[0] == back[1]);
    }
  }
}

// With dynamic adjustment on, a team is committed only where the class's
// rule says it pays at that thread count (docs/interface.md lists the
// rules), of the size the rule gives, and a count beyond 8 as 8 members
// would, up to the processors; the cases take both answers at every class.
// Lengths past the generic plan's are taken on any team (above).
TEST(LargeReal, TeamsOnlyWhereTheyPay) {
  struct Case {
    int64_t n, cap, members;  // members 0: the one-thread plan
  };
  std::vector<Case> cases;
  for (int64_t n : {32768, 65536, 131072, 196608, 262144, 524286, 524288, 786432, 1048576, 1572864})
    for (int64_t cap : {2, 3, 4, 7, 8, 16}) cases.push_back({n, cap, planned_members(n, cap)});
  const auto teams = std::count_if(cases.begin(), cases.end(), [](const Case& c) { return c.members != 0; });
  EXPECT_GT(teams, 0) << "no case where a team pays";
  EXPECT_LT(teams, static_cast<std::ptrdiff_t>(cases.size())) << "no case where no team pays";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " cap " << c.cap);
    Handle h;
    ASSERT_EQ(make(h, c.n, kConjugateEven, false, c.cap, 1.0, 1.0, true), 0);
    EXPECT_EQ(h.d->committed_candidate == members().candidate, c.members != 0);
    if (c.members != 0) {
      EXPECT_EQ(h.plan().team, c.members);
    }
  }
}

// Scaled transforms run on the team: forward on both paths and backward,
// each result is the unscaled one times the scale, bit for bit; a round trip
// scaled by 1/N gives x back.
TEST(LargeReal, ScaledTransformsRunOnTheTeam) {
  for (int64_t n : {32768, 40000}) {
    const auto x = zeb_test::random_real(n, 9);
    const double fs = 0.3, bs = 1.0 / static_cast<double>(n);
    for (const Layout& l : {kConjugateEven, kNyquist}) {
      const int64_t m = layout_doubles(l, n);
      Handle unscaled, scaled;
      ASSERT_EQ(make(unscaled, n, l, false, 4), 0);
      ASSERT_EQ(make(scaled, n, l, false, 4, fs, bs), 0);
      ASSERT_EQ(scaled.d->committed_candidate, members().candidate);
      for (size_t shift : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "N " << n << " " << l.name << " shift " << shift);
        // Forward from x into fwd, and backward from `spectrum` into bwd.
        struct Result {
          std::vector<double> fwd, bwd;
        };
        const auto call = [&](const Handle& h, int64_t team, const std::vector<double>* spectrum) {
          Array a(m, shift), b(m, shift), c(n, shift);
          std::memcpy(a.p, x.data(), n * 8);
          zeb_dft_d1d_parallel_args args{h.d, a.p, b.p, nullptr};
          run_team(members().fwd, team, &args);
          Result r{std::vector<double>(b.p, b.p + m), {}};
          std::memcpy(a.p, spectrum ? spectrum->data() : b.p, m * 8);
          args = {h.d, a.p, c.p, nullptr};
          run_team(members().bwd, team, &args);
          r.bwd.assign(c.p, c.p + n);
          return r;
        };
        const Result want = call(unscaled, 4, nullptr);
        for (int64_t team : {1, 4}) {
          const Result got = call(scaled, team, &want.fwd);
          int64_t differ = 0;
          for (int64_t i = 0; i < m; ++i) differ += got.fwd[i] != want.fwd[i] * fs;
          for (int64_t i = 0; i < n; ++i) differ += got.bwd[i] != want.bwd[i] * bs;
          EXPECT_EQ(differ, 0) << "team " << team;
        }
      }
      // The round trip through the public calls.
      Handle trip;
      ASSERT_EQ(make(trip, n, l, false, 4, 1.0, bs), 0);
      std::vector<double> y(m), back(n);
      ASSERT_EQ(dfti_compute_forward(trip.d, const_cast<double*>(x.data()), y.data()), 0);
      ASSERT_EQ(dfti_compute_backward(trip.d, y.data(), back.data()), 0);
      double err = 0, norm = 0;
      for (int64_t i = 0; i < n; ++i) err += (back[i] - x[i]) * (back[i] - x[i]), norm += x[i] * x[i];
      EXPECT_LE(std::sqrt(err / norm), 2 * zeb_test::log2_bound(n, 8)) << l.name;
    }
  }
}

TEST(LargeReal, SquareTranspositionSharesAndRefusals) {
  // R = 3 tile rows on 3 members: every pair of mirror tiles once.
  const uint64_t m = 12;
  Array a(2 * m * m, 0);
  for (uint64_t i = 0; i < 2 * m * m; ++i) a.p[i] = static_cast<double>(i);
  for (int32_t t = 0; t < 3; ++t) EXPECT_EQ(members().transpose(m, a.p, 3, t), 1);
  for (uint64_t r = 0; r < m; ++r)
    for (uint64_t c = 0; c < m; ++c) {
      EXPECT_EQ(a.p[2 * (r * m + c)], static_cast<double>(2 * (c * m + r)));
      EXPECT_EQ(a.p[2 * (r * m + c) + 1], static_cast<double>(2 * (c * m + r) + 1));
    }
  Array b(2 * 16 * 16 + 1, 1);
  EXPECT_EQ(members().transpose(16, b.p, 1, 0), 0);      // not 64-byte aligned
  EXPECT_EQ(members().transpose(10, a.p, 1, 0), 0);      // order not a multiple of 4
  EXPECT_EQ(members().transpose(m, a.p, 2, 0), 0);       // 3 tile rows on 2 members
  EXPECT_EQ(a.p[2], static_cast<double>(2 * m));         // untouched by the refusals
}

// The row kernels on row matrices, each thread run alone: from random
// column spectra C (the real columns' spectra, by conjugate symmetry) the
// forward gives H[u][e] = X[u + f e] against the long-double sum, every
// row written by exactly one thread, the same in place; the backward gives
// d C back.
TEST(LargeReal, RowKernelsOnRowMatrices) {
  // d and f even (a middle row); d odd and f odd.
  for (int64_t n : {40000, 33750}) {
    SCOPED_TRACE(n);
    Handle h;
    ASSERT_EQ(make(h, n, kLayouts[0], false, 4), 0);
    ASSERT_EQ(h.d->committed_candidate, members().candidate);
    const zeb_dft_d1d_parallel_plan* p = &h.plan();
    const uint64_t d = p->count, f = p->n / 2, rows = f * d;
    const auto z = zeb_test::random_complex(rows, 11);
    std::vector<cd> c(z.begin(), z.end());
    for (uint64_t j = 0; j < d; ++j) c[j] = {z[j].real(), z[d + j].imag()};  // C[0][j] = (A_j[0], A_j[f])
    std::vector<long double> work_bytes((1 << 20) / sizeof(long double));
    // Threads [0, team) one after another, or thread `only` alone.
    const auto fwd = [&](int32_t team, int32_t only, const cd* src, cd* dst) {
      for (int32_t t = 0; t < team; ++t) {
        if (only >= 0 && t != only) continue;
        EXPECT_EQ(members().kernel_fwd(p, team, t, work_bytes.data(), reinterpret_cast<const double*>(src),
                                       reinterpret_cast<double*>(dst)),
                  0);
      }
    };
    const auto bwd = [&](int32_t team, const cd* src, cd* dst) {
      for (int32_t t = 0; t < team; ++t)
        EXPECT_EQ(members().kernel_bwd(p, team, t, work_bytes.data(), reinterpret_cast<double*>(dst),
                                       reinterpret_cast<const double*>(src)),
                  0);
    };
    std::vector<cd> hm(rows);
    fwd(3, -1, c.data(), hm.data());
    // X[m] = sum over j of W_N^(j m) A_j[m mod n], A_j from C by symmetry.
    const long double two_pi = 6.283185307179586476925286766559L;
    const auto a = [&](uint64_t j, uint64_t k) -> cld {
      k %= 2 * f;
      if (k == 0) return {static_cast<long double>(c[j].real()), 0};
      if (k == f) return {static_cast<long double>(c[j].imag()), 0};
      const cd v = k < f ? c[k * d + j] : std::conj(c[(2 * f - k) * d + j]);
      return {v.real(), v.imag()};
    };
    const uint64_t big_n = 2 * f * d;
    long double err = 0, norm = 0;
    for (uint64_t u = 0; u < f; ++u)
      for (uint64_t e = 0; e < d; ++e) {
        const auto x_of = [&](uint64_t m) {
          cld s = 0;
          for (uint64_t j = 0; j < d; ++j) {
            const long double ang = -two_pi * static_cast<long double>((j * m) % big_n) / big_n;
            s += a(j, m) * cld(cosl(ang), sinl(ang));
          }
          return s;
        };
        cld want = x_of(u + f * e);
        if (u == 0 && e == 0) want = {want.real(), x_of(big_n / 2).real()};
        const cld got(hm[u * d + e].real(), hm[u * d + e].imag());
        err += std::norm(got - want), norm += std::norm(want);
      }
    EXPECT_LE(std::sqrt(err / norm), zeb_test::log2_bound(big_n, 8));
    // Each thread alone writes its own rows; together every row once.
    std::vector<int> writers(f, 0);
    for (int32_t t = 0; t < 3; ++t) {
      std::vector<cd> one(rows, cd(NAN, NAN));
      fwd(3, t, c.data(), one.data());
      for (uint64_t u = 0; u < f; ++u) {
        if (std::isnan(one[u * d].real())) continue;
        ++writers[u];
        EXPECT_EQ(std::memcmp(&one[u * d], &hm[u * d], 16 * d), 0) << "row " << u << " thread " << t;
      }
      if (t == 0) {
        EXPECT_EQ(std::memcmp(&one[0], &hm[0], 16 * d), 0);
      }
    }
    EXPECT_EQ(std::count(writers.begin(), writers.end(), 1), static_cast<std::ptrdiff_t>(f));
    // In place: the same bits.
    std::vector<cd> inplace(c);
    fwd(3, -1, inplace.data(), inplace.data());
    EXPECT_EQ(std::memcmp(inplace.data(), hm.data(), 16 * rows), 0);
    // Backward: d C, on another team size.
    std::vector<cd> back(rows);
    bwd(2, hm.data(), back.data());
    long double berr = 0, bnorm = 0;
    for (uint64_t i = 0; i < rows; ++i) {
      const cld want = cld(c[i].real(), c[i].imag()) * static_cast<long double>(d);
      berr += std::norm(cld(back[i].real(), back[i].imag()) - want), bnorm += std::norm(want);
    }
    EXPECT_LE(std::sqrt(berr / bnorm), 2 * zeb_test::log2_bound(big_n, 8));
  }
}

TEST(LargeReal, BarrierTreeOfThirteen) {
  const std::vector<std::vector<int64_t>> want = {{1, 2, 4, 8}, {}, {3}, {}, {5, 6}, {}, {7}, {}, {9, 10, 12},
                                                  {},           {11}, {}, {}};
  for (int64_t t = 0; t < 13; ++t) {
    int64_t got[63];
    const int32_t k = zeb_dft_d1d_parallel_barrier_children(t, 13, got);
    EXPECT_EQ(std::vector<int64_t>(got, got + k), want[t]) << t;
  }
}

// Each member writes its round, passes the barrier and must see every
// other member's round; a member that ran ahead would overwrite a slot
// before another read it.  A member that comes late (50 ms, past any
// spinning) finds the others asleep: its arrival must wake them.
// Every name of the barrier.
TEST(LargeReal, BarrierSeparatesRounds) {
  struct Case { int64_t team, late; };
  // 260 members: the tree reaches past its first 256 as well.
  for (auto barrier : {zeb_dft_d1d_parallel_barrier, zeb_dft_d1d_parallel_barrier_sse42, zeb_dft_d1d_parallel_barrier_sse3})
  for (const Case& c : {Case{2, -1}, Case{13, -1}, Case{260, -1}, Case{5, 4}, Case{5, 0}}) {
    const int64_t team = c.team;
    SCOPED_TRACE(testing::Message() << "late member " << c.late);
    const int kRounds = c.late >= 0 ? 3 : team > 64 ? 4 : 100;
    std::vector<int64_t> cells(8 * team + 8, 0), slots(team, -1);
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(cells.data()) + 63) & ~uintptr_t{63});
    std::vector<int> faults(team, 0);
    auto member = [&](int64_t t) {
      for (int r = 0; r < kRounds; ++r) {
        __atomic_store_n(&slots[t], r, __ATOMIC_RELAXED);
        if (t == c.late) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        barrier(aligned, t, team);
        for (int64_t o = 0; o < team; ++o) faults[t] += __atomic_load_n(&slots[o], __ATOMIC_RELAXED) != r;
        barrier(aligned, t, team);
      }
    };
    std::vector<std::thread> threads;
    for (int64_t t = 1; t < team; ++t) threads.emplace_back(member, t);
    member(0);
    for (auto& th : threads) th.join();
    EXPECT_EQ(std::count(faults.begin(), faults.end(), 0), team) << team;
  }
}

// The schedule that lost a wake-up, forced through the barrier's sleeps
// and wake-ups on a futex of the test's own (a sleeper checks its word and
// sleeps under one lock, which a wake takes too, as the system's futex
// does).  Member 1 stores its first arrival and is held there; member 0
// leaves that round, sleeps on member 1's word for the next one, and its
// sleep is held until member 1 has woken whoever slept.  Member 1's next
// arrival must then wake member 0: a sleep that no wake ends within a
// second is a lost wake-up (the sleep then ends, so the test fails instead
// of hanging).
struct ForcedSchedule {
  std::mutex lock;
  std::condition_variable woken;
  uint64_t wakes = 0;            // under lock
  const int32_t* child = nullptr;  // member 1's count, which member 0 sleeps on
  // 1: member 0 is about to sleep on member 1's second count; 2: member 1
  // has woken the sleepers after its first; 3: member 0 sleeps.
  std::atomic<int> stage{0};
  std::atomic<bool> held{false}, delayed{false}, lost{false};

  static void await(const std::atomic<int>& s, int at_least) {
    for (int i = 0; i < 2000 && s.load() < at_least; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};
ForcedSchedule* forced;

void forced_wait(const int32_t* p, int32_t expected) {
  ForcedSchedule& f = *forced;
  const bool delay = p == f.child && expected == 1 && !f.delayed.exchange(true);
  if (delay) {
    f.stage = 1;
    ForcedSchedule::await(f.stage, 2);
  }
  std::unique_lock<std::mutex> l(f.lock);
  if (__atomic_load_n(p, __ATOMIC_SEQ_CST) != expected) return;
  if (delay) f.stage = 3;
  const uint64_t seen = f.wakes;
  const bool woken = f.woken.wait_for(l, std::chrono::milliseconds(delay ? 1000 : 10), [&] { return f.wakes != seen; });
  if (delay && !woken) f.lost = true;
}

void forced_wake(const int32_t* p) {
  ForcedSchedule& f = *forced;
  {
    std::lock_guard<std::mutex> l(f.lock);
    ++f.wakes;
  }
  f.woken.notify_all();
  if (p == f.child && f.stage == 1) {
    f.stage = 2;
    ForcedSchedule::await(f.stage, 3);
  }
}

void forced_stored(const int32_t* p) {
  ForcedSchedule& f = *forced;
  if (p == f.child && __atomic_load_n(p, __ATOMIC_SEQ_CST) == 1 && !f.held.exchange(true)) ForcedSchedule::await(f.stage, 1);
}

// The schedule's outcome: 0, or 1 with what went wrong on standard error.
// The waits stay replaced: the process ends with the schedule.
int forced_schedule() {
  ForcedSchedule f;
  alignas(64) int64_t cells[16] = {};
  f.child = reinterpret_cast<const int32_t*>(cells + 8);
  forced = &f;
  zeb_serv_wait_ops.wait_while = forced_wait;
  zeb_serv_wait_ops.wake_all = forced_wake;
  zeb_serv_wait_ops.stored = forced_stored;
  std::vector<std::thread> members;
  for (int64_t t = 0; t < 2; ++t)
    members.emplace_back([&, t] {
      for (int r = 0; r < 3; ++r) zeb_dft_d1d_parallel_barrier(cells, t, 2);
    });
  for (auto& m : members) m.join();
  int status = 0;
  auto fault = [&status](const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    status = 1;
  };
  if (f.stage.load() != 3) fault("the schedule was not the one forced: stage " + std::to_string(f.stage.load()));
  if (f.lost.load()) fault("a wake-up was lost");
  if (cells[0] != 3 || cells[8] != 3)
    fault("arrivals " + std::to_string(cells[0]) + " and " + std::to_string(cells[8]) + ", not 3 each");
  return status;
}

// Every helper of the library reads the waits the schedule replaces, so it
// runs in a process of its own, started afresh, where no helper of an
// earlier test lives.  _exit, not _Exit: after a report the thread
// sanitizer gives its own status to the former alone.
TEST(LargeReal, BarrierLosesNoWakeUpOnAForcedSchedule) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(forced_schedule()), testing::ExitedWithCode(0), "");
}

// Release while another candidate is recorded: 7, the plan kept; a
// recommit frees the old plan once and builds an equal one.
TEST(LargeReal, ReleaseWhileAnotherCandidateIsRecorded) {
  Handle h;
  ASSERT_EQ(make(h, 32768, kConjugateEven, false, 2), 0);
  const Members& own = members();
  ASSERT_EQ(h.d->committed_candidate, own.candidate);
  const void* plan = h.d->candidate_state;
  const zeb_dft_commit_candidate other = {nullptr, nullptr, nullptr};
  h.d->committed_candidate = &other;
  EXPECT_EQ(own.candidate->release(own.candidate, h.d), 7);
  EXPECT_EQ(h.d->candidate_state, plan);
  EXPECT_EQ(h.d->commit_state, DFTI_STATE_COMMITTED);
  h.d->committed_candidate = own.candidate;
  ASSERT_EQ(commit(h.d), 0);
  EXPECT_EQ(h.plan().count, 128u);
  // The generic candidate takes over at thread cap 1; ours is released.
  ASSERT_EQ(dfti_set_value(h.d, DFTI_THREAD_CAP, int64_t{1}), 0);
  ASSERT_EQ(commit(h.d), 0);
  EXPECT_NE(h.d->committed_candidate, own.candidate);
  EXPECT_EQ(own.candidate->release(own.candidate, h.d), 7);
  const auto x = zeb_test::random_real(32768, 1);
  std::vector<double> out(32770);
  EXPECT_EQ(dfti_compute_forward(h.d, const_cast<double*>(x.data()), out.data()), 0);
}

}  // namespace
