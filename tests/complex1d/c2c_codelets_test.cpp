// The whole-transform codelet tables of lengths 2 to 64.  One sweep over
// (build, length, direction) through the tables of every build the machine
// runs, on a committed chain node of the class in force.  That class's build
// is checked whole: the table shape and what the plan step installs, the
// transform against the long-double reference, in place, and the hand-off of
// a misaligned call to its generic kernel.  Of the other builds the sweep
// calls the codelets' aligned path, which reads only the node's scales (a
// generic kernel needs a plan of its own build).  For every codelet: its
// batch loop, the direction mirror, and the bits shared with the builds that
// run its recipe.
// Every slot holds a generated member; the member list
// (dft/fixed/c2c_members.h) gives what each promises.  Then, through the public
// interface: the plan text against what runs, a failed hand-off, and the
// scale of a multi-dimensional chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dft/fixed/c2c_codelets.h"
#include "dft/fixed/c2c_members.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

// What the generated list says of one member pair.
struct Member {
  int n;
  bool mirror_exact;  // backward(x)[k] == forward(x)[(N - k) mod N], bit for bit
  int recipe;         // builds of one recipe give identical bits
};
#define C2C_MEMBER(b, n, mirror, recipe) {n, (mirror) != 0, recipe},
#define C2C_MEMBERS_OF(b) const Member kMembers_##b[] = {ZEB_C2C_MEMBERS_##b(C2C_MEMBER){0, false, 0}};
ZEB_FOR_EACH_BUILD(C2C_MEMBERS_OF)

struct BuildRow {
  const char* name;
  int cls;
  const zeb_dft_c2c_codelet_table* table[2];  // forward, backward
  const zeb_dft_c2c_batch_table* batch[2];
  zeb_dft_kernel generic[2];
  const Member* members;

  const Member* member(int n) const {
    for (const Member* m = members; m->n != 0; ++m)
      if (m->n == n) return m;
    return nullptr;
  }
};
#define C2C_ROW(b)                                                                                  \
  {#b,                                                                                              \
   ZEB_CLASS_OF_##b,                                                                                \
   {&zeb_dft_c2c_codelet_table_fwd_##b, &zeb_dft_c2c_codelet_table_bwd_##b},                        \
   {&zeb_dft_c2c_batch_table_fwd_##b, &zeb_dft_c2c_batch_table_bwd_##b},                            \
   {zeb_dft_z1d_generic_fwd_##b, zeb_dft_z1d_generic_bwd_##b},                                      \
   kMembers_##b},
const BuildRow kBuilds[] = {ZEB_FOR_EACH_BUILD(C2C_ROW)};

bool is_pow2(int64_t n) { return (n & (n - 1)) == 0; }

// The descriptor constructors called directly need the library's threading
// set up, which the first public create does.
void start_library() {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{4}), 0);
  dfti_free_descriptor(&d);
}

// Powers of two, so that scaling is exact and results of the two directions
// compare bit for bit after one exact multiplication; unequal, so that a
// codelet reading the other direction's scale shows.
constexpr double kScale[2] = {0.25, 0.5};

// A committed descriptor of the class in force: two out-of-place transforms
// of length n, which the generic candidate plans through the plan step, so
// that the descriptor is the chain node holding that build's slot pair and
// the generic plan.  A power of two gets the generic plan, which its slots'
// hand-off needs, only where no power-of-two kernel takes it: through an
// input stride of 2.
struct Node {
  dfti_descriptor* d = nullptr;
  explicit Node(int64_t n) {
    EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    const int64_t stride = is_pow2(n) ? 2 : 1, strides[2] = {0, stride};
    EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, stride * n), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, n), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, kScale[0]), 0);
    EXPECT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, kScale[1]), 0);
    EXPECT_EQ(dfti_commit_descriptor(d), 0);
  }
  ~Node() { dfti_free_descriptor(&d); }
};

// 16-byte aligned room for n complex values and one double more, so that an
// address 8 mod 16 holds n values too.
struct Room {
  explicit Room(size_t n) : v(2 * n + 2) {}
  double* aligned() { return v.data(); }
  double* off8() { return v.data() + 1; }
  std::vector<double> v;  // operator new aligns to 16 on x86-64
};

std::vector<cd> values(const double* p, size_t n) {
  std::vector<cd> out(n);
  std::memcpy(static_cast<void*>(out.data()), p, n * sizeof(cd));
  return out;
}

// The generic forward node kernel of the class in force.
zeb_dft_kernel build_generic_fwd() {
  for (const BuildRow& b : kBuilds)
    if (b.cls == zeb_serv_cpu_type()) return b.generic[0];
  return nullptr;
}

bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(cd)) == 0;
}

TEST(C2cCodelets, SweepOverBuildsLengthsAndDirections) {
  // Aligned results of the generated members, by (length, direction, recipe).
  std::map<std::tuple<int, int, int>, std::pair<std::vector<cd>, const char*>> by_recipe;
  int swept = 0;
  for (const BuildRow& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    ++swept;
    EXPECT_EQ(b.table[0]->entry[63], nullptr) << b.name;
    EXPECT_EQ(b.table[1]->entry[63], nullptr) << b.name;
    for (int n = 2; n <= 64; ++n) {
      SCOPED_TRACE(testing::Message() << b.name << " n=" << n);
      const Member* m = b.member(n);
      ASSERT_NE(m, nullptr) << "no generated codelet";
      const bool in_force = b.cls == zeb_serv_cpu_type();
      Node node(n);
      if (!is_pow2(n) && in_force) {
        EXPECT_EQ(node.d->plan.node_forward, b.table[0]->entry[n - 2]);
        EXPECT_EQ(node.d->plan.node_backward, b.table[1]->entry[n - 2]);
      }
      const std::vector<cd> x = zeb_test::random_complex(n, 5000 + n);
      std::vector<cd> y[2];
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(dir == 0 ? "forward" : "backward");
        const zeb_dft_kernel f = b.table[dir]->entry[n - 2];
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f, b.generic[dir]);
        Room in(n), out(n);
        std::memcpy(in.aligned(), x.data(), n * sizeof(cd));
        ASSERT_EQ(f(in.aligned(), out.aligned(), node.d, nullptr), 0);
        y[dir] = values(out.aligned(), n);
        EXPECT_LE(rel_rms(zeb_test::ref_dft(x, dir == 0 ? -1 : 1), kScale[dir], [&](size_t k) { return y[dir][k]; }),
                  zeb_test::log2_bound(n, 4.0));
        EXPECT_TRUE(same_bits(values(in.aligned(), n), x)) << "input written";
        // In place: the out-of-place bits.
        ASSERT_EQ(f(in.aligned(), in.aligned(), node.d, nullptr), 0);
        EXPECT_TRUE(same_bits(values(in.aligned(), n), y[dir])) << "in place";
        // Either address 8 mod 16: the generic kernel's call, bits and status.
        for (int which = 0; which < 2 && in_force; ++which) {
          Room a(n), g(n), o(n), h(n);
          double* src = which == 0 ? a.off8() : a.aligned();
          double* gsrc = which == 0 ? g.off8() : g.aligned();
          std::memcpy(src, x.data(), n * sizeof(cd));
          std::memcpy(gsrc, x.data(), n * sizeof(cd));
          double* dst = which == 0 ? o.aligned() : o.off8();
          double* gdst = which == 0 ? h.aligned() : h.off8();
          EXPECT_EQ(f(src, dst, node.d, nullptr), b.generic[dir](gsrc, gdst, node.d, nullptr));
          EXPECT_TRUE(same_bits(values(dst, n), values(gdst, n))) << (which == 0 ? "input" : "output") << " off by 8";
        }
        // The batch loop: scale 1.0 and the codelet's bits, three transforms
        // one complex value apart on input and two on output.
        const zeb_dft_c2c_batch loop = b.batch[dir]->entry[n - 2];
        ASSERT_NE(loop, nullptr);
        std::vector<cd> xs(3 * (n + 1)), ys(3 * (n + 2));
        for (int t = 0; t < 3; ++t) std::memcpy(&xs[t * (n + 1)], x.data(), n * sizeof(cd));
        loop(reinterpret_cast<const double*>(xs.data()), reinterpret_cast<double*>(ys.data()), 3, 2 * (n + 1),
             2 * (n + 2), 0);
        for (int t = 0; t < 3; ++t) {
          std::vector<cd> scaled(ys.begin() + t * (n + 2), ys.begin() + t * (n + 2) + n);
          for (cd& v : scaled) v *= kScale[dir];
          EXPECT_TRUE(same_bits(scaled, y[dir])) << "batch loop, transform " << t;
        }
        auto at = by_recipe.emplace(std::make_tuple(n, dir, m->recipe), std::make_pair(y[dir], b.name));
        EXPECT_TRUE(same_bits(at.first->second.first, y[dir]))
            << "differs from " << at.first->second.second << ", which runs the same recipe";
      }
      if (m->mirror_exact) {
        for (int k = 0; k < n; ++k) {
          const cd mirrored = y[0][(n - k) % n] * (kScale[1] / kScale[0]);
          EXPECT_EQ(std::memcmp(&y[1][k], &mirrored, sizeof(cd)), 0) << "mirror at k=" << k;
        }
      }
    }
  }
  if (swept == 0) GTEST_SKIP() << "no build runs here";
}

// The lengths computed through Rader blocks keep results exact in every
// build that has them: for real input out[N - k] is the conjugate of
// out[k], since both come from one cosine part and one sine part.  Where the
// Rader blocks run first over the inputs n = q j (mod N) (first factor p,
// N = p q), input on that column alone repeats its outputs with period p:
// the other columns add exact zeros.
TEST(C2cCodelets, RaderLengthsKeepExactResults) {
  struct Case {
    int n, period;  // period 0: no column property promised
  };
  const Case kCases[] = {{13, 0},  {17, 0},  {19, 0},  {23, 0},  {29, 0},  {31, 0},  {37, 0},  {41, 0},
                         {43, 0},  {47, 0},  {53, 0},  {59, 0},  {61, 0},  {26, 13}, {34, 0},  {38, 0},
                         {39, 13}, {46, 23}, {51, 17}, {52, 13}, {57, 19}, {58, 29}, {62, 31}};
  for (const BuildRow& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (const Case& c : kCases) {
      const int n = c.n;
      if (!b.member(n)) continue;
      SCOPED_TRACE(testing::Message() << b.name << " n=" << n);
      Node node(n);
      std::vector<cd> real = zeb_test::random_complex(n, 700 + n), column(n);
      for (cd& v : real) v = cd(v.real(), 0.0);
      if (c.period)
        for (int j = 0; j < n; j += n / c.period) column[j] = real[j] + cd(0.0, 0.25);
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(dir == 0 ? "forward" : "backward");
        Room in(n), out(n);
        std::memcpy(in.aligned(), real.data(), n * sizeof(cd));
        const zeb_dft_kernel f = b.table[dir]->entry[n - 2];
        ASSERT_EQ(f(in.aligned(), out.aligned(), node.d, nullptr), 0);
        const std::vector<cd> z = values(out.aligned(), n);
        for (int k = 1; k < n; ++k) {
          if (2 * k == n) {  // its own partner, a real value (of either zero sign)
            EXPECT_EQ(z[k].imag(), 0.0) << "k=" << k;
            continue;
          }
          const cd conj = std::conj(z[n - k]);
          EXPECT_EQ(std::memcmp(&z[k], &conj, sizeof(cd)), 0) << "conjugate at k=" << k;
        }
        if (!c.period) continue;
        std::memcpy(in.aligned(), column.data(), n * sizeof(cd));
        ASSERT_EQ(f(in.aligned(), out.aligned(), node.d, nullptr), 0);
        const std::vector<cd> w = values(out.aligned(), n);
        for (int k = c.period; k < n; ++k)
          EXPECT_EQ(std::memcmp(&w[k], &w[k - c.period], sizeof(cd)), 0) << "period at k=" << k;
      }
    }
  }
}

// Inputs whose transforms the codelets' forms give exactly: the impulse at 0
// reaches every output through additions alone; the all-ones input and the
// inputs constant along one factor of a prime-factor length make every
// first-stage difference an exact zero.  A row names the builds it holds for
// ("" for all) and the outputs, times the scale, it expects bit for bit; the
// others are exactly zero but for the multiples of `free` where that is set.
struct ExactCase {
  const char* builds;
  int n;
  int period;  // input j is 1 + (j mod period) / 4, so constant for period 1
  std::vector<std::pair<int, double>> outputs;
  int free;
};

TEST(C2cCodelets, StructuredInputsGiveExactValues) {
  const double u49 = -std::ldexp(1.0, -49), u50 = -std::ldexp(1.0, -50);
  // The sums of 1 + (j mod m)/4 over j = 0 .. N - 1.
  const std::vector<ExactCase> cases = {
      {"", 50, 1, {{0, 50}}, 0},
      {"", 53, 1, {{0, 53}}, 1},  // the other outputs only small, not zero
      {"", 54, 1, {{0, 54}}, 0},
      {"", 60, 1, {{0, 60}}, 0},
      {"", 50, 2, {{0, 56.25}, {25, -6.25}}, 0},
      {"", 50, 25, {}, 2},
      {"", 35, 7, {}, 5},
      {"", 36, 9, {}, 4},  // constant columns: every 4-point difference vanishes
      {"avx2", 56, 1, {{0, 56}, {8, u49}, {16, u49}, {40, u49}, {48, u49}, {24, u50}, {32, u50}}, 0},
  };
  start_library();
  for (const ExactCase& c : cases) {
    Node node(c.n);
    std::vector<cd> x(c.n);
    for (int j = 0; j < c.n; ++j) x[j] = cd(1 + (j % c.period) / 4.0, 0);
    for (const BuildRow& b : kBuilds) {
      if (!zeb_test::machine_supports_class(b.cls) || !b.member(c.n) || (*c.builds && std::string(b.name) != c.builds))
        continue;
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(testing::Message() << b.name << " n=" << c.n << " period " << c.period << (dir ? " bwd" : " fwd"));
        Room in(c.n), out(c.n);
        std::memcpy(in.aligned(), x.data(), c.n * sizeof(cd));
        ASSERT_EQ(b.table[dir]->entry[c.n - 2](in.aligned(), out.aligned(), node.d, nullptr), 0);
        std::vector<cd> want(c.n, cd(0, 0)), got = values(out.aligned(), c.n);
        for (const auto& kv : c.outputs) want[kv.first] = cd(kv.second * kScale[dir], 0);
        for (int k = 0; k < c.n; ++k) {
          const bool named = std::any_of(c.outputs.begin(), c.outputs.end(), [&](const auto& kv) { return kv.first == k; });
          if (named || !c.free || k % c.free != 0) {
            EXPECT_TRUE(got[k] == want[k]) << "k=" << k << " " << got[k] << " want " << want[k];
          }
        }
      }
    }
  }
}

// Length 59, every build and direction, scale 1: N ones give y_0 = 59
// exactly and every other output at most 1.2e-15; x_1 = 1 gives y_0 = 1
// exactly and y_k within 1.5e-15 of exp(-+2 pi i k/59).
TEST(C2cCodelets, FiftyNineGivesItsStatedValues) {
  constexpr int n = 59;
  dfti_descriptor* d = packed_batch_out(n, 2);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);  // scales 1.0
  for (const BuildRow& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int dir = 0; dir < 2; ++dir) {
      SCOPED_TRACE(testing::Message() << b.name << (dir ? " bwd" : " fwd"));
      const zeb_dft_kernel f = b.table[dir]->entry[n - 2];
      for (int input = 0; input < 2; ++input) {
        std::vector<cd> x(n, cd(input == 0 ? 1 : 0, 0));
        if (input == 1) x[1] = cd(1, 0);
        Room in(n), out(n);
        std::memcpy(in.aligned(), x.data(), n * sizeof(cd));
        ASSERT_EQ(f(in.aligned(), out.aligned(), d, nullptr), 0);
        const std::vector<cd> y = values(out.aligned(), n);
        EXPECT_TRUE(y[0] == cd(input == 0 ? n : 1, 0)) << y[0];
        for (int k = 1; k < n; ++k) {
          const double turn = (dir == 0 ? -2 : 2) * M_PI * k / n;
          const cd want = input == 0 ? cd(0, 0) : cd(std::cos(turn), std::sin(turn));
          EXPECT_LE(std::abs(y[k] - want), input == 0 ? 1.2e-15 : 1.5e-15) << (input ? "x_1" : "ones") << " k=" << k;
        }
      }
    }
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// The impulse at 0 gives the scale in every output, exactly, in every
// member of every build.
TEST(C2cCodelets, ImpulseGivesTheScaleExactly) {
  start_library();
  for (const BuildRow& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (const Member* m = b.members; m->n != 0; ++m) {
      const int n = m->n;
      Node node(n);
      for (int dir = 0; dir < 2; ++dir) {
        Room in(n), out(n);
        std::vector<cd> x(n, cd(0, 0));
        x[0] = cd(1, -1);
        std::memcpy(in.aligned(), x.data(), n * sizeof(cd));
        ASSERT_EQ(b.table[dir]->entry[n - 2](in.aligned(), out.aligned(), node.d, nullptr), 0);
        const std::vector<cd> y = values(out.aligned(), n);
        for (int k = 0; k < n; ++k)
          EXPECT_TRUE(y[k] == kScale[dir] * x[0]) << b.name << " n=" << n << (dir ? " bwd" : " fwd") << " k=" << k;
      }
    }
  }
}

// For every length the plan step installs table slots for, a committed
// batch of two such transforms of the class in force, whose descriptor is
// the chain node.
template <class Check>
void for_each_installing_length(Check check) {
  for (int64_t n = 3; n <= 64; ++n) {
    if (is_pow2(n)) continue;
    SCOPED_TRACE(testing::Message() << "n=" << n);
    dfti_descriptor* d = packed_batch_out(n, 2);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    check(n, d);
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// Through the public interface of the class in force: a node's text names
// its codelet exactly where its slot holds one, and what runs is what the
// text names (the results are those of a direct call of that kernel, which
// a batch with scale 1.0 reaches through the codelet's batch loop).
TEST(C2cCodelets, PlanTextNamesWhatRuns) {
  for_each_installing_length([](int64_t n, dfti_descriptor* d) {
    const std::string text = plan_of(d);
    const std::string claim = "codelet(" + std::to_string(n) + ")";
    EXPECT_EQ(text.find(claim) != std::string::npos, has_codelet(n)) << text;
    const std::vector<cd> x = zeb_test::random_complex(2 * n, 7000 + n);
    std::vector<cd> y(2 * n), direct(2 * n);
    ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data()), 0);
    for (int t = 0; t < 2; ++t)
      ASSERT_EQ(d->plan.node_forward(const_cast<cd*>(x.data()) + t * n, direct.data() + t * n, d, nullptr), 0);
    EXPECT_TRUE(same_bits(y, direct)) << text;
  });
}

// A misaligned call answers what the generic kernel answers, also when that
// cannot get scratch: then 1, with the output as it was (scale 1.0, so
// nothing multiplies it either).
TEST(C2cCodelets, FailedHandOffAnswersOneOutputUnwritten) {
  Allocations hooks;
  int failures = 0;
  for_each_installing_length([&](int64_t n, dfti_descriptor* d) {
    const std::vector<cd> x = zeb_test::random_complex(n, 9000 + n);
    int status[2];
    for (int generic = 0; generic < 2; ++generic) {
      Room in(n), out(n);
      std::memcpy(in.off8(), x.data(), n * sizeof(cd));
      for (size_t i = 0; i < out.v.size(); ++i) out.v[i] = -1.0 - i;
      const std::vector<double> before = out.v;
      const zeb_dft_kernel f = generic ? build_generic_fwd() : d->plan.node_forward;
      hooks.fail_at(1);
      status[generic] = f(in.off8(), out.aligned(), d, nullptr);
      hooks.fail_at(0);
      if (status[generic] != 0) {
        EXPECT_EQ(status[generic], 1);
        EXPECT_EQ(std::memcmp(out.v.data(), before.data(), before.size() * sizeof(double)), 0) << "output written";
      }
    }
    EXPECT_EQ(status[0], status[1]) << (has_codelet(n) ? "codelet" : "generic slot");
    failures += has_codelet(n) && status[0] == 1;
  });
  if (failures == 0) GTEST_SKIP() << "no codelet here whose generic plan takes scratch of its own";
}

// Each node of a multi-dimensional chain runs its own kernel, and only the
// node the scale was placed on multiplies by it.
TEST(C2cCodelets, ChainScaleAppliedOnce) {
  const std::vector<std::vector<int64_t>> shapes = {{7, 5}, {5, 7, 9}, {5, 7, 8}};
  for (const std::vector<int64_t>& lengths : shapes) {
    const size_t total = static_cast<size_t>(lengths[0] * lengths[1] * (lengths.size() > 2 ? lengths[2] : 1));
    for (int dir = 0; dir < 2; ++dir) {
      SCOPED_TRACE(std::to_string(lengths.size()) + "-D " + std::to_string(total) + (dir == 0 ? " forward" : " backward"));
      start_library();
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, static_cast<int64_t>(lengths.size()), lengths.data()),
                0);
      d->candidate_list = build().list;
      ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(dfti_set_value(d, dir == 0 ? DFTI_FORWARD_SCALE_FACTOR : DFTI_BACKWARD_SCALE_FACTOR, 0.5), 0);
      ASSERT_EQ(d->methods->commit(d), 0);
      const std::vector<cd> x = zeb_test::random_complex(total, 11);
      std::vector<cd> y(total);
      auto compute = dir == 0 ? d->compute_forward : d->compute_backward;
      ASSERT_EQ(compute(d, const_cast<cd*>(x.data()), y.data(), nullptr, nullptr), 0);
      const std::vector<cld> ref = zeb_test::ref_dft_nd(x, lengths, dir == 0 ? -1 : 1);
      EXPECT_LE(rel_rms(ref, 0.5L, [&](size_t k) { return y[k]; }), bound(total)) << plan_of(d);
      d->destroy(d);
    }
  }
}

}  // namespace
