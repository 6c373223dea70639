// The blocked radix-8 and radix-4 passes: a pass over rows holding the
// sub-transforms of the decimated sequences, in bit-reversed order, with
// genuine factors yields the whole transform in natural order; the final
// radix-4 pass with its half table agrees with the full-table pass; every
// build gives the same bits as the SSE3 build.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dft/support/blocked_passes.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

struct Passes {
  const char* name;
  int lanes;
  zeb_dft_sup_block_pass *r8_fwd, *r4_fwd, *r8_bwd, *r4_bwd;
  zeb_dft_sup_block_from *r8_from_fwd, *r8_from_bwd;
  zeb_dft_sup_block_last *last_fwd, *last_bwd;
  zeb_dft_sup_block_pass* get(int radix, bool fwd) const {
    return radix == 8 ? (fwd ? r8_fwd : r8_bwd) : (fwd ? r4_fwd : r4_bwd);
  }
};

#define ZEB_TEST_PASSES(b, l)                                                                                   \
  Passes {                                                                                                       \
    #b, l, zeb_dft_sup_block_r8_fwd_##b, zeb_dft_sup_block_r4_fwd_##b, zeb_dft_sup_block_r8_bwd_##b,          \
        zeb_dft_sup_block_r4_bwd_##b, zeb_dft_sup_block_r8_from_fwd_##b, zeb_dft_sup_block_r8_from_bwd_##b,      \
        zeb_dft_sup_block_r4_last_to_fwd_##b, zeb_dft_sup_block_r4_last_to_bwd_##b                                \
  }

const Passes kSse3 = ZEB_TEST_PASSES(sse3, 2);

// The members serving the class this process runs as (none for SSE2).
const Passes* this_build() {
  static const Passes builds[] = {ZEB_TEST_PASSES(sse3, 2), ZEB_TEST_PASSES(ssse3, 2),
                                  ZEB_TEST_PASSES(sse42, 2), ZEB_TEST_PASSES(avx, 4)};
  const int k = zeb_test::forced_class() < 0 ? 0 : zeb_test::forced_class();
  return k == 0 ? nullptr : &builds[k >= 4 ? 3 : k - 1];
}

// Point j of a blocked row of lanes-point groups, as doubles.
size_t re_at(size_t j, int lanes) { return (j / lanes) * 2 * lanes + j % lanes; }

std::vector<double> to_blocked(const std::vector<cd>& points, int lanes) {
  std::vector<double> out(2 * points.size());
  for (size_t j = 0; j < points.size(); ++j) {
    out[re_at(j, lanes)] = points[j].real();
    out[re_at(j, lanes) + lanes] = points[j].imag();
  }
  return out;
}

std::vector<cd> from_blocked(const std::vector<double>& data, int lanes) {
  std::vector<cd> out(data.size() / 2);
  for (size_t j = 0; j < out.size(); ++j) out[j] = cd(data[re_at(j, lanes)], data[re_at(j, lanes) + lanes]);
  return out;
}

// A table of the given slots at positions 0 .. positions-1, factors
// factor(slot, j), laid out per block of lanes positions.
template <class F>
std::vector<double> table_of(int slots, size_t positions, int lanes, F factor) {
  std::vector<double> t;
  for (size_t b = 0; b < positions / lanes; ++b)
    for (int s = 1; s <= slots; ++s) {
      for (int l = 0; l < lanes; ++l) t.push_back(factor(s, b * lanes + l).real());
      for (int l = 0; l < lanes; ++l) t.push_back(factor(s, b * lanes + l).imag());
    }
  return t;
}

int bit_reverse(int s, int radix) { return radix == 8 ? ((s & 1) << 2 | (s & 2) | (s >> 2)) : ((s & 1) << 1 | (s >> 1)); }

cd rounded(cld z) { return cd((double)z.real(), (double)z.imag()); }

// Genuine factors of the one pass that makes radix x m points of m-point
// sub-transforms: exp(-2 pi i s j / (radix m)).
auto genuine(int radix, size_t m) {
  return [=](int s, size_t j) { return rounded(zeb_test::unit_root(s * j, radix * m, -1)); };
}

// A group whose row r holds the m-point transform of x[radix k + rev(r)].
std::vector<cd> group_rows(const std::vector<cd>& x, int radix, int sign) {
  const size_t m = x.size() / radix;
  std::vector<cd> rows;
  for (int r = 0; r < radix; ++r) {
    std::vector<cd> sub(m);
    for (size_t k = 0; k < m; ++k) sub[k] = x[radix * k + bit_reverse(r, radix)];
    for (const cld& v : zeb_test::ref_dft(sub, sign)) rows.push_back(rounded(v));
  }
  return rows;
}

// Runs pass(data, m, count, table) over count groups of points.
std::vector<cd> run(zeb_dft_sup_block_pass* pass, int lanes, const std::vector<cd>& points, size_t m, int count,
                    const std::vector<double>& table) {
  std::vector<double> data = to_blocked(points, lanes);
  pass(data.data(), nullptr, (int32_t)m, count, table.data());
  return from_blocked(data, lanes);
}

class BlockedPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    build = this_build();
    if (!build) GTEST_SKIP() << "the SSE2 build has no blocked passes";
  }
  const Passes* build = nullptr;
};

TEST_F(BlockedPasses, EightPointsWithUnitFactors) {
  const int L = build->lanes;
  const std::vector<cd> x = zeb_test::random_complex(8, 11);
  for (bool fwd : {true, false}) {
    std::vector<cd> points(8 * L);
    for (int r = 0; r < 8; ++r) points[r * L] = x[bit_reverse(r, 8)];
    const std::vector<double> ones = table_of(7, L, L, [](int, size_t) { return cd(1, 0); });
    const std::vector<cd> got = run(build->get(8, fwd), L, points, L, 1, ones);
    const std::vector<cld> want = zeb_test::ref_dft(x, fwd ? -1 : 1);
    for (int q = 0; q < 8; ++q) {
      EXPECT_LE(std::abs(cld(got[q * L].real(), got[q * L].imag()) - want[q]), zeb_test::log2_bound(8, 4))
          << build->name << (fwd ? " forward" : " backward") << " X" << q;
      for (int l = 1; l < L; ++l) EXPECT_EQ(got[q * L + l], cd(0, 0));
    }
  }
}

// Whole transforms of radix x m points from one pass: radix 8 and radix 4
// with full tables over several groups, and the final radix-4 pass with its
// half table.
TEST_F(BlockedPasses, OnePassCompletesTheTransform) {
  const int L = build->lanes;
  const struct {
    int radix, count;
    size_t m;
  } cases[] = {{8, 1, 8}, {8, 3, 16}, {4, 2, 8}, {4, 3, 32}, {4, 1, 8}, {4, 1, 64}};
  for (const auto& c : cases)
    for (bool fwd : {true, false}) {
      const size_t n = c.radix * c.m;
      const bool half = c.radix == 4 && c.count == 1;
      const std::vector<double> table = table_of(half ? 2 : c.radix - 1, half ? c.m / 2 : c.m, L, genuine(c.radix, c.m));
      std::vector<std::vector<cd>> inputs;
      std::vector<cd> points;
      for (int g = 0; g < c.count; ++g) {
        inputs.push_back(zeb_test::random_complex(n, 100 + g));
        const std::vector<cd> rows = group_rows(inputs.back(), c.radix, fwd ? -1 : 1);
        points.insert(points.end(), rows.begin(), rows.end());
      }
      const std::vector<cd> got = run(build->get(c.radix, fwd), L, points, c.m, c.count, table);
      for (int g = 0; g < c.count; ++g)
        EXPECT_LE(zeb_test::rel_rms_error(got.data() + g * n, zeb_test::ref_dft(inputs[g], fwd ? -1 : 1)),
                  zeb_test::log2_bound(n, 2))
            << build->name << " radix " << c.radix << " m " << c.m << " count " << c.count << " group " << g
            << (fwd ? " forward" : " backward");
    }
}

// The half table's derived factors give what the full table of the same
// factors (T3 = T1 x T2) gives, up to the rounding of the regrouped products.
TEST_F(BlockedPasses, HalfTableFinalPassMatchesFullTable) {
  const int L = build->lanes;
  const size_t m = 32;
  const auto f = genuine(4, m);
  const std::vector<double> half = table_of(2, m / 2, L, f);
  const std::vector<double> full = table_of(3, m, L, [&](int s, size_t j) {
    const cd t1 = f(1, j), t2 = f(2, j);
    return s == 1 ? t1 : s == 2 ? t2 : t1 * t2;
  });
  const std::vector<cd> x = zeb_test::random_complex(4 * m, 5);
  for (bool fwd : {true, false}) {
    std::vector<cd> two = x;
    two.insert(two.end(), x.begin(), x.end());
    const std::vector<cd> a = run(build->get(4, fwd), L, x, m, 1, half);
    const std::vector<cd> b = run(build->get(4, fwd), L, two, m, 2, full);
    for (size_t i = 0; i < x.size(); ++i) {
      EXPECT_LE(std::abs(a[i] - b[i]), zeb_test::log2_bound(4 * m, 4)) << build->name << " point " << i;
      EXPECT_EQ(b[i], b[i + x.size()]) << "both groups see the same factors";
    }
  }
}

// A column block's rows (rows of cols columns, rs doubles apart) through
// the first pass straight from them and the final pass straight back: the
// bits of gathering them into a work area, passing there and copying (or
// interleaving) the rows back.
TEST_F(BlockedPasses, PassesFromAndBackToTheRowsGiveTheWorkAreaBits) {
  const int L = build->lanes;
  const int rows = 32, cols = 2 * L;
  const size_t rs = 2 * (3 * cols + L);  // a row stride wider than the block, off its multiples
  const size_t m_last = rows * cols / 4;
  const std::vector<cd> w = zeb_test::random_complex(7 * cols + 2 * m_last / 2, 13);
  const auto first = [&](int s, size_t j) { return w[(s - 1) * cols + j]; };
  const auto last = [&](int s, size_t j) { return w[7 * cols + (s - 1) * m_last / 2 + j]; };
  const std::vector<double> t8 = table_of(7, cols, L, first), t4 = table_of(2, m_last / 2, L, last);
  const std::vector<cd> x = zeb_test::random_complex(rows * rs / 2, 17);
  const std::vector<double> array = to_blocked(x, L);
  for (bool interleave : {false, true})
    for (bool fwd : {true, false}) {
      // The work-area way: gather, pass in place, copy back.
      std::vector<double> want = array, work(2 * rows * cols);
      for (int r = 0; r < rows; ++r) std::memcpy(&work[2 * r * cols], &array[r * rs], 2 * cols * sizeof(double));
      build->get(8, fwd)(work.data(), nullptr, cols, rows / 8, t8.data());
      build->get(4, fwd)(work.data(), nullptr, 8 * cols, 1, t4.data());
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const double re = work[2 * r * cols + re_at(c, L)], im = work[2 * r * cols + re_at(c, L) + L];
          double* at = &want[r * rs];
          if (interleave) {
            at[2 * c] = re;
            at[2 * c + 1] = im;
          } else {
            at[re_at(c, L)] = re;
            at[re_at(c, L) + L] = im;
          }
        }
      // Straight from the rows and back.
      std::vector<double> got = array, area(2 * rows * cols);
      (fwd ? build->r8_from_fwd : build->r8_from_bwd)(got.data(), (int64_t)rs, area.data(), cols, rows / 8, t8.data());
      (fwd ? build->last_fwd : build->last_bwd)(area.data(), got.data(), (int64_t)rs, 8 * cols, cols, interleave,
                                                t4.data());
      EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(double)))
          << build->name << (fwd ? " forward" : " backward") << (interleave ? " interleaved" : " as groups");
    }
}

TEST_F(BlockedPasses, NoGroupsLeaveTheDataAlone) {
  const int L = build->lanes;
  const std::vector<cd> x = zeb_test::random_complex(8 * 8, 3);
  const std::vector<double> table = table_of(7, 8, L, genuine(8, 8));
  for (int radix : {8, 4})
    for (int count : {0, -1})
      for (bool fwd : {true, false}) EXPECT_EQ(run(build->get(radix, fwd), L, x, 8, count, table), x);
}

// The same values and factors through this build and the SSE3 build, in
// each build's own layout: the same bits.
TEST_F(BlockedPasses, SameBitsAsTheSse3Build) {
  const size_t m = 16;
  const struct {
    int radix, count;
  } cases[] = {{8, 2}, {4, 2}, {4, 1}};
  for (const auto& c : cases)
    for (bool fwd : {true, false}) {
      const bool half = c.radix == 4 && c.count == 1;
      const int slots = half ? 2 : c.radix - 1;
      const size_t positions = half ? m / 2 : m;
      // Arbitrary factors, so that no symmetry hides a difference.
      const std::vector<cd> w = zeb_test::random_complex(slots * positions, 9);
      const auto factor = [&](int s, size_t j) { return w[(s - 1) * positions + j]; };
      const std::vector<cd> x = zeb_test::random_complex(c.radix * m * c.count, 21);
      const std::vector<cd> ours =
          run(build->get(c.radix, fwd), build->lanes, x, m, c.count, table_of(slots, positions, build->lanes, factor));
      const std::vector<cd> sse3 =
          run(kSse3.get(c.radix, fwd), kSse3.lanes, x, m, c.count, table_of(slots, positions, kSse3.lanes, factor));
      EXPECT_EQ(0, std::memcmp(ours.data(), sse3.data(), ours.size() * sizeof(cd)))
          << build->name << " radix " << c.radix << " count " << c.count << (fwd ? " forward" : " backward");
    }
}

}  // namespace
