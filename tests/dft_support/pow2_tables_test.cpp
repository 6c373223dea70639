// The power-of-two plan tables of the processor class under test: the size
// queries' examples term by term, the quarter-wave table, the stage lists of
// the whole-transform planner for every order, and the split planners'
// layouts and contents against tables rebuilt here from their definition
// with long-double factors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/bitrev.h"
#include "dft/support/pow2_tables.h"
#include "tests/support/reference_dft.h"
#include "tests/dft_support/class_under_test.h"

namespace {

// One row per processor class, so each test runs one body against that class's functions. The
// limits steer the tests: whole plans are checked up to one_call_limit and split plans from the
// order after it, while group is the number of factors stored side by side, cosines before sines.
struct Members {
  const char* name;
  void (*size_split)(int32_t, int32_t*, int32_t*, int32_t*);
  double* (*quarter)(int32_t, double*);
  double* (*whole)(int32_t, const double*, int32_t, double*);
  void* (*split)(zeb_dft_sup_pow2_fields*, int32_t, const double*, int32_t, int32_t*, void*);
  int one_call_limit, group, large_from, block_order;
  bool sse2;
};

// The whole-transform planner has its own parameter because the ssse3 row pairs its own split
// planner with the sse42 whole planner. The name is the stringized b, which orders_of and the
// tests compare as text.
#define MEMBERS(b, whole_b, limit, group, kt, h, sse2)                                                  \
  Members {                                                                                             \
    #b, zeb_dft_sup_get_size_split_##b, zeb_dft_sup_twiddle_quarter_##b, zeb_dft_sup_twiddle_plan_##whole_b, \
        zeb_dft_sup_twiddle_plan_split_##b, limit, group, kt, h, sse2                                   \
  }

// The class is used as an index without a check, so it must be 0 to 5; 4 and 5 both give the AVX
// row. The SSE2 row has group 0, and the loops that step by group would never end with it, so
// tests must branch on sse2 before building stage or level references.
const Members& members_of(int cls) {
  static const Members table[6] = {MEMBERS(sse2, sse2, 10, 0, 99, 0, true),  MEMBERS(sse3, sse3, 14, 2, 19, 6, false),
                                   MEMBERS(ssse3, sse42, 16, 2, 18, 5, false), MEMBERS(sse42, sse42, 16, 2, 18, 5, false),
                                   MEMBERS(avx, avx, 17, 4, 18, 5, false),     MEMBERS(avx, avx, 17, 4, 18, 5, false)};
  return table[cls];
}

// Rounds a non-negative byte count up to a multiple of 32: 1028 gives 1056, and 1056 stays 1056.
int64_t r32(int64_t x) { return (x + 31) / 32 * 32; }

// ---- the reference factors --------------------------------------------------

// exp(-2 pi i x/d) as (cos, -sin), from long double.  Where the angle is a
// multiple of pi/2 the table must hold exact values, with +0 for zeros.
struct Expect {
  double re, im;
  bool exact;
};
Expect factor(int64_t x, int64_t d) {
  if ((4 * x) % d == 0) {
    // Needs 0 <= x < d so that the index stays within 0 to 3; x = 4, d = 16 gives index 1, the
    // pair (0, -1). Computing these angles would leave a tiny residue in place of zero, and
    // -sinl(0) would be -0.
    static const Expect quadrant[4] = {{1.0, 0.0, true}, {0.0, -1.0, true}, {-1.0, 0.0, true}, {0.0, 1.0, true}};
    return quadrant[(4 * x) / d];
  }
  const long double a = 2.0L * 3.141592653589793238462643383279502884L * x / d;
  return {static_cast<double>(cosl(a)), static_cast<double>(-sinl(a)), false};
}

::testing::AssertionResult matches(double got, double want, bool exact, const char* what, size_t at) {
  // The byte comparison tells -0 from +0, which == would not. Other values lie within [-1, 1], so
  // an absolute bound of 2^-52 is enough, and a NaN fails because the comparison with it is false.
  const bool ok = exact ? std::memcmp(&got, &want, sizeof got) == 0 : std::fabs(got - want) <= 0x1p-52;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " entry " << at << ": got " << got << " want " << want;
}

// Expected tables as flat lists of (value, exactness).
struct Table {
  // The two vectors run in parallel, and put keeps them the same length; holds relies on that when
  // it indexes both.
  std::vector<double> v;
  std::vector<bool> exact;
  void put(double x, bool e) {
    v.push_back(x);
    exact.push_back(e);
  }
  // L cosines, then L negated sines of the factors p c over d, c = c0 + u.
  void group(int64_t c0, int L, int p, int64_t d) {
    // With c0 = 0, L = 2, p = 1, d = 16 this appends cos 0, cos(pi/8), +0, -sin(pi/8).
    for (int u = 0; u < L; ++u) {
      const Expect f = factor(p * (c0 + u), d);
      put(f.re, f.exact);
    }
    for (int u = 0; u < L; ++u) {
      const Expect f = factor(p * (c0 + u), d);
      put(f.im, f.exact);
    }
  }
  void pair(int64_t x, int64_t d) {
    const Expect f = factor(x, d);
    put(f.re, f.exact);
    put(f.im, f.exact);
  }
};

::testing::AssertionResult holds(const double* got, const Table& want, const char* what) {
  // Only as many entries as the reference has are read, so got must be at least that long. What
  // lies beyond them is not looked at; a caller that cares checks the marker itself.
  for (size_t i = 0; i < want.v.size(); ++i) {
    ::testing::AssertionResult r = matches(got[i], want.v[i], want.exact[i], what, i);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// ---- stage lists ------------------------------------------------------------

// First-stage size, then the radices, per build family and order 4 .. 17.
const std::vector<std::vector<int>>& stage_lists(const Members& m) {
  // Entry i belongs to order i + 4, and the sizes in a list multiply to 2^order: {4, 8, 8, 8, 4}
  // is 8192, order 13. Each family's list ends at its one_call_limit, so a changed limit needs a
  // changed list.
  static const std::vector<std::vector<int>> avx = {
      {4, 4},       {8, 4},          {8, 8},       {8, 4, 4},          {8, 8, 4},
      {8, 8, 8},    {8, 8, 4, 4},    {4, 8, 4, 4, 4}, {4, 4, 4, 4, 4, 4}, {4, 8, 8, 8, 4},
      {4, 4, 4, 4, 4, 4, 4}, {4, 8, 8, 4, 8, 4}, {4, 4, 4, 4, 4, 4, 4, 4}, {4, 8, 8, 4, 8, 4, 4}};
  static const std::vector<std::vector<int>> sse42 = {
      {4, 4},       {4, 8},       {8, 8},          {4, 4, 8},       {4, 8, 8},       {8, 8, 8},
      {4, 8, 4, 8}, {8, 8, 4, 8}, {8, 8, 8, 8},    {8, 8, 4, 4, 8}, {8, 8, 8, 4, 8}, {8, 8, 8, 8, 8},
      {8, 8, 8, 4, 4, 8}};
  static const std::vector<std::vector<int>> sse3 = {
      {4, 4},       {8, 4},       {4, 4, 4},    {8, 4, 4},       {8, 8, 4},
      {8, 8, 8},    {8, 8, 4, 4}, {8, 8, 8, 4}, {8, 8, 8, 8},    {8, 8, 8, 4, 4}, {8, 8, 8, 8, 4}};
  // The family is told by numbers, not by name: group 4 is AVX, large_from 19 is SSE3, and ssse3
  // shares the sse42 lists.
  if (m.group == 4) return avx;
  return m.large_from == 19 ? sse3 : sse42;
}

// The whole-transform table of a stage list: each stage after the first,
// butterflies in groups of L, powers 1 .. R - 1.
Table whole_reference(const std::vector<int>& list, int L) {
  Table t;
  // d is the transform length reached after each stage. The first stage contributes no factors, so
  // the total is n - list[0] complex values: {8, 4} gives d = 32, 8 butterflies with 3 powers
  // each, 24 values.
  int64_t d = list[0];
  for (size_t s = 1; s < list.size(); ++s) {
    const int r = list[s];
    d *= r;
    for (int64_t j = 0; j < d / r; j += L)
      for (int p = 1; p < r; ++p) t.group(j, L, p, d);
  }
  return t;
}

// q points either to the shared order-10 table or into own. Moving keeps own's storage and so
// keeps q valid; a copy's q would still point into the source.
struct Quarter {
  std::vector<double> own;
  const double* q;
  int a;
};
Quarter quarter_for(const Members& m, int k) {
  Quarter w;
  if (k <= 10) {
    w.q = zeb_dft_sup_sine_table_1024;
    w.a = 10;
  } else {
    // The builder's end is rounded up to 32 bytes, which from order 11 on is 4 doubles past the
    // 2^(k-2) entries, so 8 spare doubles cover it.
    w.own.resize((size_t{1} << (k - 2)) + 8);
    m.quarter(k, w.own.data());
    w.q = w.own.data();
    w.a = k;
  }
  return w;
}

// A 32-byte aligned buffer of doubles filled with a marker.
struct Buffer {
  // The marker -7 is outside the range of sines and cosines, so an entry left unwritten fails its
  // comparison and a write past the end shows up.
  std::vector<double> pool;
  double* at;
  explicit Buffer(int64_t bytes) : pool(static_cast<size_t>(bytes / 8 + 8), -7.0) {
    // Shifts to the next 32-byte boundary, at most 3 doubles for 8-byte aligned storage, so the 8
    // extra doubles still leave at least 5 behind the requested bytes. A base with remainder 16
    // moves by 2 doubles.
    const uintptr_t base = reinterpret_cast<uintptr_t>(pool.data());
    at = pool.data() + ((32 - base % 32) % 32) / 8;
  }
};

const Members* under_test() { return &members_of(zeb_test::class_under_test()); }

// ---- tests ------------------------------------------------------------------

TEST(Pow2Tables, SizeQueryExamples) {
  const Members& m = *under_test();
  struct Case {
    const char* build;
    int k;
    int64_t table, extra, work;
  };
  // The sums are left as terms so that each can be matched to a part of the layout. AVX order 18
  // has 16 << 14 for the order-14 inner table, 8 << 18 for the level table, 1024 + 1056 = 2080 for
  // the bit-reversal index, and 32 over.
  const Case cases[] = {
      {"avx", 18, (16 << 14) + 32 + (8 << 18) + (4 << 8) + 1056, 0, 16 << 14},
      {"avx", 22, (16 << 14) + 32 + (8 << 22) + (4 << 12) + 1056, 0, 16 << 14},
      {"avx", 27, (16 << 15) + 32 + (int64_t{8} << 19) + (int64_t{8} << 27) + (4 << 17) + 1056, 0, 16 << 15},
      {"sse3", 15, (16 << 11) + 32 + (8 << 15) + r32(4 * ((1 << 13) + 1)), 0, 16 << 11},
      {"sse2", 11, r32(16 * (1 << 11) / 4) + 16416 + r32(4 * ((1 << 9) + 1)), 0, 0},
      {"sse2", 12, (16 << 8) + 32 + (16 << 12) + (16 << 4) + 32 + r32(4 * ((1 << 10) + 1)),
       r32(4 * ((1 << 2) + 1)) + (64 << 4), 64 << 4},
      {"sse2", 20, r32(16 * (1 << 11) / 4) + 16416 + (16 << 20) + (16 << 9) + 32 + r32(4 * ((1 << 18) + 1)),
       r32(4 * ((1 << 7) + 1)) + (64 << 9), 64 << 9},
  };
  int checked = 0;
  for (const Case& c : cases) {
    if (std::strcmp(c.build, m.name) != 0) continue;
    // Starting at -1 makes an output the query never writes fail, even where 0 is expected.
    int32_t table = -1, extra = -1, work = -1;
    m.size_split(c.k, &table, &extra, &work);
    EXPECT_EQ(table, c.table) << c.build << " order " << c.k;
    EXPECT_EQ(extra, c.extra) << c.build << " order " << c.k;
    EXPECT_EQ(work, c.work) << c.build << " order " << c.k;
    ++checked;
  }
  // Classes without an example are reported as skipped instead of passing with nothing checked.
  if (checked == 0) GTEST_SKIP() << "no size examples for " << m.name;
}

TEST(Pow2Tables, QuarterWave) {
  const Members& m = *under_test();
  for (int k = 2; k <= 16; ++k) {
    const int64_t n4 = int64_t{1} << (k - 2);
    Buffer b(8 * n4 + 64);
    double* end = m.quarter(k, b.at);
    // The table has n4 + 1 entries, since it includes the peak at n4: order 5 has 9 doubles, 72
    // bytes, rounded to 96.
    EXPECT_EQ(reinterpret_cast<char*>(end) - reinterpret_cast<char*>(b.at), r32(8 * (n4 + 1))) << k;
    EXPECT_EQ(b.at[n4], 1.0) << k;
    for (int64_t i = 0; i < n4; ++i) {
      if (k <= 10) {
        ASSERT_EQ(b.at[i], zeb_dft_sup_sine_table_1024[i << (10 - k)]) << k;
      } else {
        // f.im is the negated sine. Subtracting it from 0.0 keeps +0 at i = 0, where a plain
        // negation would give -0 and fail the byte comparison.
        const Expect f = factor(i, int64_t{4} * n4);
        ASSERT_TRUE(matches(b.at[i], 0.0 - f.im, f.exact, "quarter", static_cast<size_t>(i))) << k;
      }
    }
  }
  EXPECT_EQ(zeb_dft_sup_sine_table_1024[256], 1.0);
}

TEST(Pow2Tables, WholeTransformStageLists) {
  const Members& m = *under_test();
  if (m.sse2) GTEST_SKIP() << "the SSE2 build plans radix-4 triple tables";
  // Orders up to 8 points write nothing.
  for (int k = 0; k <= 3; ++k) {
    Buffer b(64);
    EXPECT_EQ(m.whole(k, zeb_dft_sup_sine_table_1024, 10, b.at), b.at);
    EXPECT_EQ(b.at[0], -7.0);
  }
  const auto& lists = stage_lists(m);
  for (int k = 4; k <= m.one_call_limit; ++k) {
    SCOPED_TRACE(::testing::Message() << m.name << " order " << k);
    const Quarter w = quarter_for(m, k);
    Buffer b((int64_t{16} << k) + 64);
    double* end = m.whole(k, w.q, w.a, b.at);
    // The returned end covers a reserve of 2^k complex values, not just the content. The stages
    // fill 2^k less the first-stage size, so the marker check below looks at the first double of
    // the unused tail.
    EXPECT_EQ(end, b.at + (int64_t{2} << k));
    const Table want = whole_reference(lists[static_cast<size_t>(k - 4)], m.group);
    EXPECT_TRUE(holds(b.at, want, "stage table"));
    EXPECT_EQ(b.at[want.v.size()], -7.0) << "written past the stage tables";
  }
  // Order 4: one radix-4 stage of 16 points, 12 complex values, and the
  // quadrant boundary x = d/4 (power 2, butterfly 2) as (+0, -1).
  Buffer b(512);
  EXPECT_EQ(m.whole(4, zeb_dft_sup_sine_table_1024, 10, b.at), b.at + 32);
  const int L = m.group;
  // Each group of L butterflies takes 6 * L doubles, 2 * L for each of 3 powers. Butterfly 2 at
  // power 2 is therefore at double 12 + 4 + 0 = 16 for L = 2 and at 0 + 8 + 2 = 10 for L = 4, with
  // its sine L doubles further on.
  const double* g = b.at + (2 / L) * 6 * L + 2 * L + 2 % L;
  const double plus_zero = 0.0;
  EXPECT_EQ(0, std::memcmp(&g[0], &plus_zero, sizeof plus_zero));
  EXPECT_EQ(g[L], -1.0);
}

TEST(Pow2Tables, SingleLevelOrderTenTripleTable) {
  const Members& m = *under_test();
  if (!m.sse2) GTEST_SKIP() << "the triple table is the SSE2 build's";
  for (int k : {4, 6, 10}) {
    const int64_t n = int64_t{1} << k;
    Buffer b(16 * (3 * n / 4 + 3) + 64);
    double* end = m.whole(k, zeb_dft_sup_sine_table_1024, 10, b.at);
    // There are n/4 + 1 triples because j = n/4 is included. Order 4 has 15 complex values, 240
    // bytes, so the end is at 256 bytes, 32 doubles.
    EXPECT_EQ(end, b.at + r32(16 * (3 * n / 4 + 3)) / 8);
    Table want;
    for (int64_t j = 0; j <= n / 4; ++j)
      for (int p = 1; p <= 3; ++p) want.pair(p * j, n);
    EXPECT_TRUE(holds(b.at, want, "triple table")) << k;
  }
}

// ---- split planners ------------------------------------------------------------

struct Plan {
  Buffer buffer;
  zeb_dft_sup_pow2_fields fields;
  char* end;
  int32_t table_bytes, extra_bytes, work_bytes;
  // The buffer starts empty because its size is known only after the size query. Assigning the
  // temporary moves its storage, so the aligned pointer stays valid. The scratch is freed when the
  // constructor returns, so the tests can read only tables that lie elsewhere.
  explicit Plan(const Members& m, int k, const Quarter& w) : buffer(0) {
    m.size_split(k, &table_bytes, &extra_bytes, &work_bytes);
    buffer = Buffer(table_bytes);
    std::vector<double> scratch(static_cast<size_t>(extra_bytes) / 8 + 8);
    // Zeroed first, so that pointers the planner leaves alone read as null; the check that a
    // second level is absent depends on it.
    std::memset(&fields, 0, sizeof fields);
    end = static_cast<char*>(m.split(&fields, k, w.q, w.a, reinterpret_cast<int32_t*>(buffer.at), scratch.data()));
  }
  // Meaningful only for pointers into this plan's buffer. The base is 32-byte aligned, so an
  // offset divisible by 32 means an aligned address too.
  int64_t offset(const void* p) const { return static_cast<const char*>(p) - reinterpret_cast<const char*>(buffer.at); }
};

struct LevelOrders {
  int split, column;
};
// The split and column-block orders the planners follow (0: no level).
LevelOrders orders_of(const Members& m, int k) {
  // The last threshold not above k wins, so from must ascend and match vals in length. SSE2 order
  // 20 passes 18 and gets split 9, order 21 gets 8, and an order below the first threshold gets 0,
  // which ends the walk over levels.
  auto pick = [k](std::initializer_list<int> from, std::initializer_list<LevelOrders> vals) {
    LevelOrders r{0, 0};
    auto v = vals.begin();
    for (int f : from) {
      if (k >= f) r = *v;
      ++v;
    }
    return r;
  };
  if (m.sse2) return pick({12, 13, 14, 15, 17, 18, 21, 23}, {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {8, 0}, {9, 0}});
  if (m.group == 4) return pick({18, 22}, {{4, 9}, {8, 13}});
  if (m.large_from == 19) return pick({15, 16, 19, 21}, {{4, 8}, {4, 10}, {6, 13}, {8, 14}});
  // The ssse3 and sse42 rows share their numbers here, so only the name separates them.
  if (std::strcmp(m.name, "ssse3") == 0) return pick({17, 20, 21}, {{6, 10}, {7, 11}, {8, 13}});
  return pick({17, 19}, {{6, 10}, {8, 13}});
}

// Rebuilds one level in the order it is stored: blocks of cols columns, within a block the radix
// steps, within a step the butterflies, then groups of L columns, then powers. AVX order 18 has
// split 4, so 2^14 columns are taken 32 at a time.
Table level_reference(const Members& m, int k) {
  const LevelOrders o = orders_of(m, k);
  const int y = o.split, mm = k - y, L = m.group;
  const int64_t cols = int64_t{1} << (o.column - y), inner = int64_t{1} << mm;
  Table t;
  for (int64_t e = 0; e < inner; e += cols) {
    int64_t f = 1;
    // rem counts the split bits still to do and f is the product of the radices done. The radix
    // choice makes splits 4, 6, 7 and 8 end with rem = 2: 8 goes 8, 5, 2 and 7 goes 7, 4, 2.
    for (int rem = y; rem > 0;) {
      const int r = (rem == 2 || rem == 4 || rem == 6) ? 4 : 8, lr = r == 4 ? 2 : 3;
      const int64_t d = int64_t{1} << (k - rem + lr);
      // The closing radix-4 step stores only half of its butterflies and powers 1 and 2. For split
      // 4, f is 4 by then, so i runs over 0 and 1.
      const bool last = rem == 2;
      for (int64_t i = 0; i < (last ? f / 2 : f); ++i)
        for (int64_t g = 0; g < cols; g += L)
          for (int p = 1; p <= (last ? 2 : r - 1); ++p) t.group(e + i * inner + g, L, p, d);
      f *= r;
      rem -= lr;
    }
  }
  return t;
}

Table column_reference(int k, int y) {
  const int64_t n = int64_t{1} << k, cols = int64_t{1} << (k - y), rows = int64_t{1} << y;
  Table t;
  for (int64_t col = 0; col < cols; col += 4)
    for (int64_t j = 0; j < rows; ++j) {
      // rj is j with its y bits reversed: for y = 4, j = 1 gives 8, so columns 0 to 3 of that row
      // get the factors 0, 8, 16 and 24 over n.
      int64_t rj = 0;
      for (int b = 0; b < y; ++b) rj |= ((j >> b) & 1) << (y - 1 - b);
      for (int64_t c = col; c < col + 4; ++c) t.pair(c * rj, n);
    }
  return t;
}

// Every order from the first split order up: the tables fit the size
// query's bytes, the bit-reversal table leads, the inner table and the level
// tables hold their factors.
TEST(Pow2Tables, SplitPlanners) {
  const Members& m = *under_test();
  for (int k = m.one_call_limit + 1; k <= 22; ++k) {
    SCOPED_TRACE(::testing::Message() << m.name << " order " << k);
    const Quarter w = quarter_for(m, k);
    Plan plan(m, k, w);
    EXPECT_LE(plan.offset(plan.end), plan.table_bytes);
    EXPECT_EQ(plan.offset(plan.end) % 32, 0);
    EXPECT_EQ(plan.fields.work_bytes, plan.work_bytes);

    // The bit-reversal table at the start.
    std::vector<int32_t> bitrev(static_cast<size_t>(plan.table_bytes) / 4);
    // Only the real entries are compared, since the padding up to the next 32-byte boundary is not
    // part of the table.
    size_t entries = (size_t{1} << (k - 2)) + 1;
    if (m.sse2) {
      zeb_dft_sup_bitrev_pairs(k, bitrev.data());
    } else if (k < m.large_from) {
      zeb_dft_sup_bitrev_index_table(k, bitrev.data());
    } else {
      zeb_dft_sup_bitrev_index_table_large(k, m.block_order, bitrev.data());
      // For order 18 with block order 5 this is 256 + 256 + 1 = 513 entries, far fewer than the
      // 65537 of the plain form.
      entries = (size_t{1} << (k - 2 * m.block_order)) + (size_t{1} << (2 * m.block_order - 2)) + 1;
    }
    EXPECT_EQ(0, std::memcmp(plan.buffer.at, bitrev.data(), 4 * entries));

    // Depth by depth from the outside in.
    int order = k;
    // Each level takes its split off the order and the rest is planned again. SSE2 order 22 splits
    // by 8, then 14 by 6, and leaves 8; AVX order 22 splits once, by 8, and leaves 14.
    for (int depth = 0; orders_of(m, order).split != 0; ++depth) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth);
      const LevelOrders o = orders_of(m, order);
      const double* level = static_cast<const double*>(plan.fields.level_tables[depth]);
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(plan.offset(level) % 32, 0);
      if (m.sse2) {
        EXPECT_TRUE(holds(level, column_reference(order, o.split), "column table"));
        const double* rows = static_cast<const double*>(plan.fields.row_tables[depth]);
        Table triple;
        for (int64_t j = 0; j <= (int64_t{1} << o.split) / 4; ++j)
          for (int p = 1; p <= 3; ++p) triple.pair(p * j, int64_t{1} << o.split);
        EXPECT_TRUE(holds(rows, triple, "row table"));
      } else {
        const Table want = level_reference(m, order);
        // The reserve is 2^order doubles, and the content may be smaller: AVX order 18 fills
        // 229376 of 262144.
        EXPECT_LE(want.v.size(), size_t{1} << order) << "content within the reserve";
        EXPECT_TRUE(holds(level, want, "level table"));
      }
      order -= o.split;
    }
    // The innermost transform.
    const double* tw = static_cast<const double*>(plan.fields.twiddles);
    // Only SSE2 can end above its limit, at order 11, either directly or after order 20 splits off
    // 9.
    if (order <= m.one_call_limit) {
      if (m.sse2) {
        Table triple;
        for (int64_t j = 0; j <= (int64_t{1} << order) / 4; ++j)
          for (int p = 1; p <= 3; ++p) triple.pair(p * j, int64_t{1} << order);
        EXPECT_TRUE(holds(tw, triple, "inner triple table"));
      } else {
        EXPECT_TRUE(holds(tw, whole_reference(stage_lists(m)[static_cast<size_t>(order - 4)], m.group), "inner table"));
      }
    } else {
      // The single-level form: the order-10 triple table, then order/4 global factors.
      ASSERT_TRUE(m.sse2);
      const double* g = static_cast<const double*>(plan.fields.global_factors);
      // The order-10 table has 257 triples, 771 complex values or 12336 bytes, so the global
      // factors start at the next 32-byte boundary, byte 12352.
      EXPECT_EQ(g, tw + r32(16 * (3 * 256 + 3)) / 8);
      Table global;
      for (int64_t t = 0; t < (int64_t{1} << order) / 4; ++t) global.pair(t, int64_t{1} << order);
      EXPECT_TRUE(holds(g, global, "global factors"));
    }
  }
}

// AVX order 18: the level table starts after the large index table (2080
// bytes) and the reserve of the order-14 inner table, and fills 2^17 complex
// values of reserve; the work is the inner transform's.
TEST(Pow2Tables, AvxOrderEighteenLayout) {
  const Members& m = *under_test();
  if (std::strcmp(m.name, "avx") != 0) GTEST_SKIP() << "the AVX build's layout";
  const Quarter w = quarter_for(m, 18);
  Plan plan(m, 18, w);
  // The 513 index entries take 2052 bytes, rounded up to 2080.
  EXPECT_EQ(plan.offset(plan.fields.twiddles), 2080);
  EXPECT_EQ(plan.offset(plan.fields.level_tables[0]), 2080 + (16 << 14));
  EXPECT_EQ(plan.offset(plan.end), 2080 + (16 << 14) + (16 << 17));
  EXPECT_EQ(plan.fields.work_bytes, 262144);
}

// SSE2 order 11 is the single-level form with no work; order 20 has a level
// whose inner order 11 takes it too.
TEST(Pow2Tables, Sse2SingleLevelForm) {
  const Members& m = *under_test();
  if (!m.sse2) GTEST_SKIP() << "the SSE2 build's single-level form";
  const Quarter w11 = quarter_for(m, 11);
  Plan eleven(m, 11, w11);
  EXPECT_EQ(eleven.fields.work_bytes, 0);
  EXPECT_EQ(eleven.offset(eleven.fields.twiddles), r32(4 * ((1 << 9) + 1)));
  // A quarter of 2^11 is 512 factors of 16 bytes, and nothing follows them.
  EXPECT_EQ(eleven.end, static_cast<char*>(eleven.fields.global_factors) + 16 * 512);
  const Quarter w20 = quarter_for(m, 20);
  Plan twenty(m, 20, w20);
  EXPECT_NE(twenty.fields.global_factors, nullptr);
  // Order 20 splits off 9 and leaves 11, which has no split of its own, so only depth 0 has a
  // level table.
  EXPECT_EQ(twenty.fields.level_tables[1], nullptr);
  EXPECT_EQ(twenty.fields.work_bytes, 64 << 9);
}

}  // namespace
