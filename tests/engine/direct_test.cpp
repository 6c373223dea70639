// The engine's direct kernels and their node: every length in both
// directions against the long-double reference, the two layouts (in place,
// out of place, negative steps) bit for bit alike, the values the
// decompositions fix exactly, the batch loop's edges, and the node's select,
// check and destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/engine/mr_direct.h"
#include "dft/engine/mr_engine.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int64_t kLengths[46] = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                  18, 20, 21, 22, 24, 25, 26, 27, 28, 30, 32, 33, 35, 36, 39, 40,
                                  42, 44, 45, 48, 49, 50, 52, 54, 55, 56, 60, 63, 64, 128};

const zeb_dft_mr_direct_kernel* table(bool contig, int d) {
  if (contig) return d ? zeb_dft_mr_direct_contig_table_bwd : zeb_dft_mr_direct_contig_table_fwd;
  return d ? zeb_dft_mr_direct_strided_table_bwd : zeb_dft_mr_direct_strided_table_fwd;
}

zeb_dft_mr_direct_node steps(int64_t in_step, int64_t out_step) {
  zeb_dft_mr_direct_node node{};
  node.in_step = in_step;
  node.out_step = out_step;
  return node;
}

// Transform `which` of three, in the four ways a kernel of index i and
// direction d is called: strided in place at step 5, strided out of place
// with steps -3 -> 7 (elements below the base), contiguous in place at
// distance n + 3, contiguous out of place with distances n -> -(n + 1).
// Each result is gathered back to natural order.
std::vector<std::vector<cd>> run_members(int i, int d, const std::vector<cd>& x, int which = 1) {
  const int64_t n = kLengths[i];
  std::vector<std::vector<cd>> got;
  auto gather = [&](const std::vector<cd>& data, int64_t first, int64_t step, bool contig) {
    std::vector<cd> y(n);
    for (int64_t k = 0; k < n; ++k) y[k] = data[contig ? first + which * step + k : first + which + k * step];
    got.push_back(y);
  };
  // Three transforms: `which` holds x, the others its reverse, so that a
  // kernel reading its neighbour's elements shows.
  auto source = [&](int t, int64_t k) { return t == which ? x[k] : x[n - 1 - k]; };
  for (bool contig : {false, true}) {
    const zeb_dft_mr_direct_kernel f = table(contig, d)[i];
    const int64_t s_in = contig ? n + 3 : 5, s_out = contig ? -(n + 1) : 7, s_back = contig ? n : -3;
    auto at = [&](int64_t first, int64_t step, int t, int64_t k) {
      return contig ? first + t * step + k : first + t + k * step;
    };
    // In place.
    std::vector<cd> data(3 * (n + 3) * 5 + 8);
    for (int t = 0; t < 3; ++t)
      for (int64_t k = 0; k < n; ++k) data[at(2, s_in, t, k)] = source(t, k);
    zeb_dft_mr_direct_node node = steps(s_in, s_in);
    EXPECT_EQ(f(&node, reinterpret_cast<double*>(data.data()), reinterpret_cast<const double*>(data.data()), nullptr,
                2, 3, 2),
              0);
    gather(data, 2, s_in, contig);
    // Out of place, the input a negative step below its first element.
    const int64_t in_first = contig ? 2 : 2 + 3 * (n - 1), out_first = contig ? 2 + 2 * (n + 1) : 1;
    std::vector<cd> in(3 * (n + 3) * 5 + 8), out(3 * (n + 3) * 7 + 8);
    for (int t = 0; t < 3; ++t)
      for (int64_t k = 0; k < n; ++k) in[at(in_first, s_back, t, k)] = source(t, k);
    const std::vector<cd> kept = in;
    node = steps(s_back, s_out);
    EXPECT_EQ(f(&node, reinterpret_cast<double*>(out.data()), reinterpret_cast<const double*>(in.data()), nullptr,
                in_first, 3, out_first),
              0);
    EXPECT_EQ(std::memcmp(in.data(), kept.data(), 16 * in.size()), 0) << "the input was written";
    gather(out, out_first, s_out, contig);
  }
  return got;
}

std::vector<cd> transform(int i, int d, const std::vector<cd>& x) { return run_members(i, d, x)[0]; }

std::vector<cd> impulse(int64_t n, int64_t at) {
  std::vector<cd> x(n);
  x[at] = 1.0;
  return x;
}

}  // namespace

TEST(EngineDirect, EveryLengthMatchesTheReferenceAndItsMembersAgree) {
  for (int i = 1; i <= 45; ++i)
    for (int d = 0; d < 2; ++d) {
      const int64_t n = kLengths[i];
      SCOPED_TRACE(testing::Message() << "length " << n << (d ? " backward" : " forward"));
      const std::vector<cd> x = zeb_test::random_complex(n, 300 + n);
      const auto got = run_members(i, d, x);
      EXPECT_LE(zeb_test::rel_rms_error(got[0].data(), zeb_test::ref_dft(x, d ? 1 : -1)),
                zeb_test::log2_bound(n, 1.0));
      for (size_t m = 1; m < got.size(); ++m)
        EXPECT_EQ(std::memcmp(got[0].data(), got[m].data(), 16 * n), 0) << "member " << m;
      // Transform 0 of the batch sees its own data only.
      EXPECT_EQ(std::memcmp(run_members(i, d, x, 0)[0].data(), got[0].data(), 16 * n), 0);
    }
}

TEST(EngineDirect, ImpulseAtZeroGivesExactOnes) {
  for (int i = 1; i <= 45; ++i)
    for (int d = 0; d < 2; ++d)
      for (const cd& v : transform(i, d, impulse(kLengths[i], 0)))
        EXPECT_EQ(v, cd(1.0)) << "length " << kLengths[i] << (d ? " backward" : " forward");
}

// The power-of-two kernels hold the smaller ones inside: 64 on data at
// the multiples of 4 is the 16-point kernel four times over, 128 on even
// data the 64-point kernel twice over.
TEST(EngineDirect, SparseDataRunTheSmallerKernelsExactly) {
  struct Case {
    int big, small;
    int64_t spacing;
  } cases[] = {{44, 15, 4}, {45, 44, 2}, {45, 15, 8}};
  for (const Case& c : cases)
    for (int d = 0; d < 2; ++d) {
      const int64_t n = kLengths[c.big], m = kLengths[c.small];
      const std::vector<cd> z = zeb_test::random_complex(m, 40 + m);
      std::vector<cd> x(n);
      for (int64_t j = 0; j < m; ++j) x[c.spacing * j] = z[j];
      const std::vector<cd> y = transform(c.big, d, x), u = transform(c.small, d, z);
      for (int64_t k = 0; k < n; ++k)
        EXPECT_EQ(y[k], u[k % m]) << "length " << n << " from " << m << ", k " << k << (d ? " backward" : "");
    }
}

TEST(EngineDirect, ValuesTheDecompositionsFixExactly) {
  const double s3 = 0.8660254037844386;
  // Backward 48 = 16 x 3: an impulse at 16 meets only the 3-point stage.
  const std::vector<cd> y48 = transform(35, 1, impulse(48, 16));
  for (int64_t k = 0; k < 48; ++k)
    EXPECT_EQ(y48[k], k % 3 == 0 ? cd(1.0) : cd(-0.5, k % 3 == 1 ? s3 : -s3)) << k;
  // Backward 50 = 25 x 2: an impulse at 25 meets only the 2-point stage.
  const std::vector<cd> y50 = transform(37, 1, impulse(50, 25));
  for (int64_t k = 0; k < 50; ++k) EXPECT_EQ(y50[k], cd(k % 2 ? -1.0 : 1.0)) << k;
  // Backward 49 = 7 x 7: an impulse at 7 meets only the first column's
  // 7-point stage, whose stored constants come through unrounded.
  const std::vector<cd> y49 = transform(36, 1, impulse(49, 7));
  for (int64_t k : {1, 8, 43}) EXPECT_EQ(y49[k], cd(0.6234898018587335, 0.7818314824680298)) << k;
  EXPECT_EQ(y49[3], cd(-0.9009688679024191, 0.4338837391175581));
  // The stored constants come through a first-stage impulse unrounded.
  const std::vector<cd> y7 = transform(6, 0, impulse(7, 1));
  EXPECT_EQ(y7[1], cd(0.6234898018587335, -0.7818314824680298));
  EXPECT_EQ(y7[3], cd(-0.9009688679024191, -0.4338837391175581));
  // 36 in cosine-sine form: real input gives conjugate pairs unrounded.
  std::vector<cd> real36 = zeb_test::random_complex(36, 11);
  for (cd& v : real36) v = v.real();
  const std::vector<cd> y36 = transform(29, 0, real36);
  EXPECT_EQ(y36[0].imag(), 0.0);
  EXPECT_EQ(y36[18].imag(), 0.0);
  for (int64_t k = 1; k < 18; ++k) EXPECT_EQ(y36[36 - k], std::conj(y36[k])) << k;
  // Backward 32 and 36: a constant input leaves exact zeros; backward 32 on
  // data at the multiples of 4 repeats with period 8.
  for (const int i : {26, 29}) {
    const int64_t n = kLengths[i];
    const std::vector<cd> y = transform(i, 1, std::vector<cd>(n, cd(0.75, -1.5)));
    EXPECT_EQ(y[0], cd(0.75 * n, -1.5 * n));
    for (int64_t k = 1; k < n; ++k) EXPECT_EQ(y[k], cd(0.0)) << "length " << n << ", k " << k;
  }
  std::vector<cd> x32(32);
  const std::vector<cd> z8 = zeb_test::random_complex(8, 12);
  for (int m = 0; m < 8; ++m) x32[4 * m] = z8[m];
  const std::vector<cd> y32 = transform(26, 1, x32);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(y32[k + 8], y32[k]) << k;
  // Period 16 in 32 and period 12 in 36 leave exact zeros off the coarse grid.
  for (const int i : {26, 29}) {
    const int64_t n = kLengths[i], p = n == 32 ? 16 : 12;
    const std::vector<cd> z = zeb_test::random_complex(p, 9);
    std::vector<cd> x(n);
    for (int64_t j = 0; j < n; ++j) x[j] = z[j % p];
    const std::vector<cd> y = transform(i, 0, x);
    for (int64_t k = 0; k < n; ++k)
      if (k % (n / p) != 0) {
        EXPECT_EQ(y[k], cd(0.0)) << "length " << n << ", k " << k;
      }
  }
}

// All but the lengths whose backward kernels go their own ways: 32 by
// index classes, 36 with complex 12-point transforms of its twiddled parts,
// 50 with 25-point halves that turn the frequencies 4 and 2 (the forward
// ones 1 and 2), 54 with 18-point transforms split by output parity.
TEST(EngineDirect, ForwardAndBackwardAreConjugateTwins) {
  for (int i = 2; i <= 45; ++i) {
    const int64_t n = kLengths[i];
    if (n == 32 || n == 36 || n == 50 || n == 54) continue;
    const std::vector<cd> x = zeb_test::random_complex(n, 700 + n);
    std::vector<cd> xc(n);
    for (int64_t j = 0; j < n; ++j) xc[j] = std::conj(x[j]);
    const std::vector<cd> f = transform(i, 0, xc), b = transform(i, 1, x);
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(std::conj(f[k]), b[k]) << "length " << n << ", k " << k;
  }
}

TEST(EngineDirect, CountZeroOrNegativeTouchesNothing) {
  for (bool contig : {false, true})
    for (int64_t count : {0, -1}) {
      std::vector<cd> data(64, cd(2.0, 3.0));
      zeb_dft_mr_direct_node node = steps(1, 1);
      double* p = reinterpret_cast<double*>(data.data());
      EXPECT_EQ(table(contig, 0)[44](&node, p, p, nullptr, 0, count, 0), 0);
      for (const cd& v : data) EXPECT_EQ(v, cd(2.0, 3.0));
    }
}

TEST(EngineDirect, NodeSelectsByLengthIndex) {
  struct Case {
    int64_t n, index;
  } cases[] = {{2, 1}, {16, 15}, {18, 16}, {60, 42}, {128, 45}, {17, 0}, {34, 0}, {129, 0}, {1, 0}, {-2, 0}};
  alignas(16) unsigned char block[4096];
  for (const Case& c : cases)
    for (int layout = 0; layout < 2; ++layout)
      for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << (layout ? " contig" : " strided") << (d ? " bwd" : ""));
        zeb_dft_arena arena;
        zeb_dft_arena_init(&arena, block, sizeof block);
        const uint64_t start = arena.cursor;
        using Make = zeb_dft_mr_direct_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);
        const Make make[2][2] = {{zeb_dft_mr_direct_strided_construct_fwd, zeb_dft_mr_direct_strided_construct_bwd},
                                 {zeb_dft_mr_direct_contig_construct_fwd, zeb_dft_mr_direct_contig_construct_bwd}};
        EXPECT_EQ(make[layout][d](nullptr, &arena, c.n, 1, 1, 1, 1), nullptr);
        void* memory = zeb_dft_arena_take(&arena, 256);
        zeb_dft_mr_direct_node* node = make[layout][d](memory, &arena, c.n, 40, 3, 50, 4);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->in_step, 3);
        EXPECT_EQ(node->out_step, 4);
        EXPECT_EQ(node->cls->commit(node), 7) << "before the select";
        const int64_t st = node->cls->select(node);
        EXPECT_EQ(node->length_index, c.index);
        EXPECT_EQ(st, c.index ? 0 : 7);
        EXPECT_EQ(node->cls->commit(node), c.index ? 0 : 7);
        if (c.index) {
          EXPECT_EQ(node->kernel, table(layout, d)[c.index]);
        }
        node->cls->base.destroy(node);
        zeb_dft_arena_give(&arena, memory, 256);
        EXPECT_EQ(arena.cursor, start) << "the chain record is given back";
      }
}

// The plan text names the child that runs aligned data.
TEST(EnginePlan, TextNamesTheDirectNode) {
  struct Case {
    int64_t n, distance, stride, count;
    int backward;
    const char* text;
  } cases[] = {
      {60, 1, 4, 4, 0, "engine(60 x4 fwd: direct strided 60)"},
      {16, 16, 1, 7, 1, "engine(16 x7 bwd: direct contig 16)"},
  };
  for (const Case& c : cases) {
    zeb_dft_mr_plan* plan = nullptr;
    ASSERT_EQ(c.backward ? zeb_dft_mr_plan_create_bwd(&plan, c.n, c.distance, c.stride, c.count, 1)
                         : zeb_dft_mr_plan_create_fwd(&plan, c.n, c.distance, c.stride, c.count, 1),
              0);
    char buffer[256];
    zeb_dft_text t = zeb_dft_text_start(buffer, sizeof buffer);
    zeb_dft_mr_plan_describe(plan, &t);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(zeb_dft_mr_plan_destroy(plan), 0);
  }
}
