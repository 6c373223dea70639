// The column gathers and scatters, every member: for row
// counts with and without a whole group of four rows and for rows that are
// exactly the block wide or wider, a gather fills buffer column c, element
// i, with doubles 2c and 2c + 1 of row i, a scatter writes back exactly
// those doubles, and the 64-bit patterns (NaN payloads, signalling NaNs,
// negative zero) come through unchanged.  Nothing beyond the block is read
// into or written from the buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dft/realmd/col_moves.h"

namespace {

using Gather = void (*)(const double*, const int64_t*, const int64_t*, double*);
using Scatter = void (*)(double*, const int64_t*, const int64_t*, const double*, dfti_descriptor*);

// complex_rows: the member takes its row distance in complex values (the
// rows are then an even number of doubles apart).
struct Member {
  const char* name;
  int k;
  Gather gather;
  Scatter scatter;
  bool complex_rows;
};

#define ZEB_TEST_GATHER(k, b) {"gather" #k "_" #b, k, zeb_dft_rmd_d_cols_gather##k##_##b, nullptr, false},
#define ZEB_TEST_SCATTER(k, b) {"scatter" #k "_" #b, k, nullptr, zeb_dft_rmd_d_cols_scatter##k##_##b, false},
#define ZEB_TEST_ZD_GATHER(k, b) {"zd gather" #k "_" #b, k, zeb_dft_rmd_zd_cols_gather##k##_##b, nullptr, true},
#define ZEB_TEST_ZD_SCATTER(k, b) {"zd scatter" #k "_" #b, k, nullptr, zeb_dft_rmd_zd_cols_scatter##k##_##b, false},
const Member kMembers[] = {ZEB_RMD_COL_GATHERS(ZEB_TEST_GATHER) ZEB_RMD_COL_SCATTERS(ZEB_TEST_SCATTER)
                               ZEB_RMD_ZD_COL_GATHERS(ZEB_TEST_ZD_GATHER) ZEB_RMD_ZD_COL_SCATTERS(ZEB_TEST_ZD_SCATTER)};

// Row distance in doubles, and as the member takes it.
int64_t row_doubles(const Member& mb, int64_t extra) {
  const int64_t dist = 2 * mb.k + extra;
  return mb.complex_rows ? dist + dist % 2 : dist;
}
int64_t row_arg(const Member& mb, int64_t dist) { return mb.complex_rows ? dist / 2 : dist; }

uint64_t bits(double x) {
  uint64_t u;
  std::memcpy(&u, &x, 8);
  return u;
}
double from_bits(uint64_t u) {
  double x;
  std::memcpy(&x, &u, 8);
  return x;
}

// Distinct patterns, among them quiet NaNs with payloads, signalling NaNs
// and negative zero.
double pattern(int64_t i) {
  switch (i % 4) {
    case 0: return from_bits(0x7FF8000000000000ull | uint64_t(i + 1));
    case 1: return from_bits(0x7FF0000000000000ull | uint64_t(i + 1));
    case 2: return -0.0 * double(i);  // -0.0
    default: return double(i) + 0.5;
  }
}

const uint64_t kSentinel = 0xDEADBEEFCAFEF00Dull;

struct Case {
  int64_t m, extra;  // rows, doubles of a row beyond the block
};
const Case kCases[] = {{1, 0}, {2, 0}, {3, 3}, {4, 0}, {5, 0}, {5, 3}, {9, 1}};

TEST(ColMoves, GatherTakesTheBlockOnly) {
  for (const Member& mb : kMembers) {
    if (!mb.gather) continue;
    for (const Case& t : kCases) {
      SCOPED_TRACE(std::string(mb.name) + " m=" + std::to_string(t.m) + " extra=" + std::to_string(t.extra));
      const int64_t dist = row_doubles(mb, t.extra), arg = row_arg(mb, dist), m = t.m;
      std::vector<double> rows(m * dist);
      for (int64_t j = 0; j < int64_t(rows.size()); ++j) rows[j] = pattern(j);
      const std::vector<double> before = rows;
      std::vector<double> buf(2 * mb.k * m + 8, from_bits(kSentinel));
      mb.gather(rows.data(), &arg, &m, buf.data());
      for (int c = 0; c < mb.k; ++c)
        for (int64_t i = 0; i < m; ++i)
          for (int p = 0; p < 2; ++p)
            ASSERT_EQ(bits(buf[2 * (c * m + i) + p]), bits(rows[i * dist + 2 * c + p])) << c << " " << i;
      for (size_t j = 2 * mb.k * m; j < buf.size(); ++j) EXPECT_EQ(bits(buf[j]), kSentinel);
      EXPECT_EQ(std::memcmp(rows.data(), before.data(), rows.size() * 8), 0);
    }
  }
}

TEST(ColMoves, ScatterWritesTheBlockOnly) {
  for (const Member& mb : kMembers) {
    if (!mb.scatter) continue;
    for (const Case& t : kCases) {
      SCOPED_TRACE(std::string(mb.name) + " m=" + std::to_string(t.m) + " extra=" + std::to_string(t.extra));
      const int64_t dist = row_doubles(mb, t.extra), m = t.m;
      std::vector<double> buf(2 * mb.k * m);
      for (int64_t j = 0; j < int64_t(buf.size()); ++j) buf[j] = pattern(j);
      // One row more than the block, and a row distance wider than the
      // block when extra > 0: all of that must keep the sentinel.
      std::vector<double> rows((m + 1) * dist, from_bits(kSentinel));
      mb.scatter(rows.data(), &dist, &m, buf.data(), nullptr);
      for (int64_t i = 0; i <= m; ++i)
        for (int64_t e = 0; e < dist; ++e) {
          const uint64_t got = bits(rows[i * dist + e]);
          if (i < m && e < 2 * mb.k) {
            const int64_t c = e / 2, p = e % 2;
            ASSERT_EQ(got, bits(buf[2 * (c * m + i) + p])) << i << " " << e;
          } else {
            ASSERT_EQ(got, kSentinel) << i << " " << e;
          }
        }
    }
  }
}

// Every gather with every scatter of its width: the rows come back bit for
// bit (the buffer is not changed in between).
TEST(ColMoves, ScatterAfterGatherRestoresTheRows) {
  for (const Member& g : kMembers) {
    if (!g.gather) continue;
    for (const Member& s : kMembers) {
      if (!s.scatter || s.k != g.k) continue;
      for (const Case& t : kCases) {
        SCOPED_TRACE(std::string(g.name) + "/" + s.name + " m=" + std::to_string(t.m));
        const int64_t dist = row_doubles(g, t.extra), arg = row_arg(g, dist), m = t.m;
        std::vector<double> rows(m * dist);
        for (int64_t j = 0; j < int64_t(rows.size()); ++j) rows[j] = pattern(3 * j + 1);
        std::vector<double> buf(2 * g.k * m), back(m * dist, from_bits(kSentinel));
        g.gather(rows.data(), &arg, &m, buf.data());
        s.scatter(back.data(), &dist, &m, buf.data(), nullptr);
        for (int64_t i = 0; i < m; ++i)
          for (int64_t e = 0; e < dist; ++e)
            ASSERT_EQ(bits(back[i * dist + e]), e < 2 * g.k ? bits(rows[i * dist + e]) : kSentinel) << i << " " << e;
      }
    }
  }
}

}  // namespace
