// The engine's twiddle codelets: every radix's eight members against the
// long-double reference on a built table, bit for bit alike on aligned and
// unaligned data; the backward
// member the conjugate of the forward one (all radices but 11); the values
// their grouping fixes on row 0; the selects; and calls with no group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/engine/mr_nodes.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int64_t kRadix[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};

// A twiddle node of radix r over `rows` rows with the builder's table of a
// direction; the table lives in a 16-aligned arena of its own.
struct Node {
  Node(int64_t r, int64_t rows, int backward) : block(4096 + 2 * 64 * rows * 32 / 8) {
    zeb_dft_arena_init(&arena, block.data() + 2 - (reinterpret_cast<uintptr_t>(block.data()) & 15) / 8,
                       8 * block.size() - 32);
    helper = {&zeb_dft_mr_angle_loop_class, &arena, r, r * rows};
    tw.arena = &arena;
    tw.radix = r;
    tw.radix_index = zeb_dft_mr_radix_index(r);
    tw.rows = rows;
    tw.ip_helper = &helper;
    EXPECT_EQ(backward ? zeb_dft_mr_tw_ip_loop_a_build_bwd(&tw) : zeb_dft_mr_tw_ip_loop_a_build_fwd(&tw), 0);
  }
  std::vector<uint64_t> block;
  zeb_dft_arena arena;
  zeb_dft_mr_angle_helper helper;
  zeb_dft_mr_tw_node tw{};
};

// Complex values at an address of the test's choice: on a 16-byte boundary
// or 8 bytes off it.
struct Buffer {
  Buffer(const std::vector<cd>& x, bool off) : raw(2 * x.size() + 1), p(raw.data() + (off ? 1 : 0)) {
    std::memcpy(p, x.data(), 16 * x.size());
  }
  std::vector<cd> values() const {
    std::vector<cd> v((raw.size() - 1) / 2);
    std::memcpy(static_cast<void*>(v.data()), p, 16 * v.size());
    return v;
  }
  std::vector<double> raw;
  double* p;
};

// The twiddle stage of `count` transforms of length n = r rows, the element
// of row v and leg k at v + k rows, transforms n apart: every member of
// radix index i and direction d, each returning its output in that layout.
// The out-of-place members write at twice the input's strides; instance a
// runs on aligned data, instance b on data 8 bytes off.
std::vector<std::vector<cd>> run_members(int i, int d, zeb_dft_mr_tw_node& tw, const std::vector<cd>& x,
                                         int64_t count) {
  const int64_t rows = tw.rows, n = kRadix[i] * rows;
  std::vector<std::vector<cd>> got;
  for (int inst = 0; inst < 2; ++inst) {
    tw.element_stride = rows;
    tw.out_element_stride = 2 * rows;
    for (int row_form = 0; row_form < 2; ++row_form) {
      // Loop forms step along the rows of one transform; row forms along the
      // transforms of one row.
      tw.step = row_form ? n : 1;
      tw.out_step = 2 * tw.step;
      Buffer ip(x, inst), in(x, inst), oop(std::vector<cd>(2 * x.size(), cd(7, 7)), inst);
      for (int64_t c = 0; c < (row_form ? rows : count); ++c) {
        const int64_t first = row_form ? c : c * n;
        const int64_t st =
            row_form ? zeb_dft_mr_tw_ip_row_members[d][inst][i](&tw, ip.p, nullptr, first, count, c) |
                           zeb_dft_mr_tw_oop_row_members[d][inst][i](&tw, oop.p, in.p, nullptr, first, count,
                                                                     2 * first, c)
                     : zeb_dft_mr_tw_ip_loop_members[d][inst][i](&tw, ip.p, nullptr, first) |
                           zeb_dft_mr_tw_oop_loop_members[d][inst][i](&tw, oop.p, in.p, nullptr, first, 2 * first);
        EXPECT_EQ(st, 0);
      }
      EXPECT_EQ(in.values(), x) << "out of place leaves its input";
      const std::vector<cd> spread = oop.values();
      std::vector<cd> gathered(x.size());
      for (size_t k = 0; k < x.size(); ++k) gathered[k] = spread[2 * k];
      got.push_back(ip.values());
      got.push_back(gathered);
    }
  }
  return got;
}

bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), 16 * a.size()) == 0;
}

// Row 0 alone (every twiddle 1), a_j = 1 and every other element 0: the
// results of the members of direction d.
std::vector<cd> unit_leg(int64_t r, int d, int64_t j) {
  Node node(r, 1, d);
  std::vector<cd> x(static_cast<size_t>(r));
  x[j] = 1;
  return run_members(zeb_dft_mr_radix_index(r), d, node.tw, x, 1)[0];
}

}  // namespace

// Each radix and direction on three transforms over a table of 3 rows
// (odd, so the two-copy radices find their second copy past a rounding
// gap): the stage finishes y(v + j rows) = sum_k a(v + k rows) w^(k (v + j
// rows)), w = e^(-+2 pi i / n), and all eight members give the same bits.
TEST(EngineTwiddle, MembersMatchTheReferenceAndEachOther) {
  for (int i = 1; i < 20; ++i)
    for (int d = 0; d < 2; ++d) {
      const int64_t r = kRadix[i], rows = 3, n = r * rows, count = 3;
      SCOPED_TRACE(testing::Message() << "radix " << r << (d ? " backward" : " forward"));
      Node node(r, rows, d);
      const auto x = zeb_test::random_complex(static_cast<size_t>(n * count), 5 + i);
      const auto got = run_members(i, d, node.tw, x, count);
      for (size_t m = 1; m < got.size(); ++m) EXPECT_TRUE(same_bits(got[m], got[0])) << "member " << m;
      for (int64_t t = 0; t < count; ++t)
        for (int64_t v = 0; v < rows; ++v) {
          std::vector<cd> out(static_cast<size_t>(r));
          std::vector<zeb_test::cld> ref(static_cast<size_t>(r));
          for (int64_t j = 0; j < r; ++j) {
            out[j] = got[0][t * n + v + j * rows];
            for (int64_t k = 0; k < r; ++k)
              ref[j] += zeb_test::cld(x[t * n + v + k * rows]) *
                        zeb_test::unit_root(static_cast<uint64_t>(k * (v + j * rows)), n, d ? 1 : -1);
          }
          EXPECT_LE(zeb_test::rel_rms_error(out.data(), ref), zeb_test::log2_bound(n, 3.0))
              << "transform " << t << ", row " << v;
        }
    }
}

// The forward member on x with a table T gives, bit for bit, the conjugate
// of the backward member on conj(x) with conj(T); radix 11 groups its sine
// sums apart in the two directions.
TEST(EngineTwiddle, BackwardIsTheConjugateOfForward) {
  for (int i = 1; i < 20; ++i) {
    if (kRadix[i] == 11) continue;
    const int64_t r = kRadix[i], rows = 5, n = r * rows;
    SCOPED_TRACE(testing::Message() << "radix " << r);
    Node fwd(r, rows, 0), bwd(r, rows, 1);
    const int64_t doubles = zeb_dft_mr_table_bytes(i, rows) / 8;
    double* t = const_cast<double*>(bwd.tw.table);
    for (int64_t q = 0; q < doubles; q += 4) {
      t[q] = t[q + 1] = fwd.tw.table[q];
      t[q + 2] = -fwd.tw.table[q + 2];
      t[q + 3] = -fwd.tw.table[q + 3];
    }
    const auto x = zeb_test::random_complex(static_cast<size_t>(n), 40 + i);
    std::vector<cd> xc(x.size());
    for (size_t k = 0; k < x.size(); ++k) xc[k] = std::conj(x[k]);
    const auto f = run_members(i, 0, fwd.tw, x, 1);
    const auto b = run_members(i, 1, bwd.tw, xc, 1);
    for (size_t m = 0; m < f.size(); ++m) {
      std::vector<cd> bc(b[m].size());
      for (size_t k = 0; k < bc.size(); ++k) bc[k] = std::conj(b[m][k]);
      EXPECT_TRUE(same_bits(f[m], bc)) << "member " << m;
    }
  }
}

// On row 0, a_j = 1 gives e^(-+2 pi i j k / r) with the bits the grouping
// fixes: radix 9's forward mirror y8 one unit below y1 in the sine, radix
// 32's forward y31 and y15 three units above the sine of pi/16 from the
// half-sum step; the stored constants, exact zeros and ones elsewhere.
TEST(EngineTwiddle, UnitLegOnRowZero) {
  const double s16 = 0.19509032201612828, h = 0.7071067811865476, r3 = 0.8660254037844386;
  const double s16_3ulp = std::nextafter(std::nextafter(std::nextafter(s16, 1.0), 1.0), 1.0);
  const struct {
    int64_t r;
    int d;
    int64_t j, k;
    double re, im;
  } cases[] = {
      {4, 0, 1, 1, 0, -1},
      {4, 0, 1, 3, 0, 1},
      {5, 0, 1, 1, 0.30901699437494745, -0.9510565162951535},
      {5, 0, 1, 2, -0.8090169943749475, -0.5877852522924731},
      {6, 0, 1, 1, 0.5, -r3},
      {6, 0, 1, 2, -0.5, -r3},
      {6, 0, 1, 3, -1, 0},
      {6, 1, 3, 5, -1, 0},
      {7, 0, 1, 1, 0.6234898018587335, -0.7818314824680298},
      {7, 0, 1, 6, 0.6234898018587335, 0.7818314824680298},
      {7, 1, 1, 2, -0.2225209339563144, 0.9749279121818236},
      {7, 1, 1, 3, -0.9009688679024191, 0.4338837391175581},
      {8, 0, 1, 2, 0, -1},
      {8, 0, 1, 4, -1, 0},
      {8, 1, 1, 3, -h, h},
      {8, 1, 1, 7, h, -h},
      {9, 0, 1, 1, 0.766044443118978, -0.6427876096865394},
      {9, 0, 1, 8, 0.766044443118978, 0.6427876096865393},
      {9, 1, 3, 4, -0.5, r3},
      {9, 1, 3, 8, -0.5, -r3},
      {10, 0, 1, 1, 0.8090169943749475, -0.5877852522924731},
      {10, 0, 1, 5, -1, 0},
      {10, 1, 5, 7, -1, 0},
      {14, 1, 7, 13, -1, 0},
      {15, 1, 5, 13, -0.5, r3},
      {15, 1, 5, 14, -0.5, -r3},
      {16, 1, 1, 1, 0.9238795325112867, 0.3826834323650898},
      {16, 1, 1, 4, 0, 1},
      {16, 1, 1, 15, 0.9238795325112867, -0.3826834323650898},
      {20, 1, 1, 1, 0.9510565162951535, 0.30901699437494745},
      {20, 1, 1, 19, 0.9510565162951535, -0.30901699437494745},
      {25, 1, 5, 6, 0.30901699437494745, 0.9510565162951535},
      {25, 1, 5, 23, -0.8090169943749475, -0.5877852522924731},
      {25, 1, 1, 10, -0.8090169943749475, 0.5877852522924731},
      {25, 1, 1, 20, 0.30901699437494745, -0.9510565162951535},
      {32, 0, 1, 0, 1, 0},
      {32, 0, 1, 1, 0.9807852804032304, -s16},
      {32, 0, 1, 17, -0.9807852804032304, s16},
      {32, 0, 1, 4, h, -h},
      {32, 0, 1, 8, 0, -1},
      {32, 0, 1, 16, -1, 0},
      {32, 0, 1, 31, 0.9807852804032304, s16_3ulp},
      {32, 0, 1, 15, -0.9807852804032304, -s16_3ulp},
      {32, 1, 1, 3, 0.8314696123025452, 0.5555702330196022},
      {32, 1, 1, 24, 0, -1},
      {64, 1, 32, 63, -1, 0},
      {64, 1, 16, 5, 0, 1},
      {64, 1, 16, 6, -1, 0},
  };
  for (const auto& c : cases) {
    const cd y = unit_leg(c.r, c.d, c.j)[static_cast<size_t>(c.k)];
    EXPECT_EQ(y.real(), c.re) << "radix " << c.r << (c.d ? " backward" : " forward") << ", a" << c.j << ", y" << c.k;
    EXPECT_EQ(y.imag(), c.im) << "radix " << c.r << (c.d ? " backward" : " forward") << ", a" << c.j << ", y" << c.k;
  }
}

// Row 0 of radix 32: a constant group gives (32, 0) and thirty-one positive
// zeros, an alternating one (32, 0) at y16 alone; an impulse at a_0 gives
// exact ones at every radix.
TEST(EngineTwiddle, ExactGroupsOnRowZero) {
  Node node(32, 1, 0);
  std::vector<cd> ones(32, cd(1, 0)), alternating(32);
  for (int k = 0; k < 32; ++k) alternating[k] = cd(k % 2 ? -1 : 1, 0);
  const auto y = run_members(18, 0, node.tw, ones, 1)[0];
  const auto z = run_members(18, 0, node.tw, alternating, 1)[0];
  for (int j = 0; j < 32; ++j) {
    EXPECT_EQ(y[j], j == 0 ? cd(32, 0) : cd(0, 0)) << j;
    EXPECT_EQ(z[j], j == 16 ? cd(32, 0) : cd(0, 0)) << j;
    EXPECT_FALSE(std::signbit(y[j].real()) || std::signbit(y[j].imag())) << j;
  }
  for (int i = 1; i < 20; ++i)
    for (int d = 0; d < 2; ++d) {
      Node one(kRadix[i], 1, d);
      std::vector<cd> x(static_cast<size_t>(kRadix[i]));
      x[0] = 1;
      const auto y1 = run_members(i, d, one.tw, x, 1)[0];
      for (const cd& v : y1) EXPECT_EQ(v, cd(1, 0)) << "radix " << kRadix[i];
    }
}

// A loop member over no rows and a row member over no transforms return 0
// and read neither the data nor the table (both null here).
TEST(EngineTwiddle, NoGroupTouchesNothing) {
  for (int i = 1; i < 20; ++i)
    for (int d = 0; d < 2; ++d)
      for (int inst = 0; inst < 2; ++inst)
        for (int64_t none : {0, -1}) {
          zeb_dft_mr_tw_node tw{};
          tw.radix = kRadix[i];
          tw.element_stride = tw.step = tw.out_element_stride = tw.out_step = 1;
          tw.rows = none;
          EXPECT_EQ(zeb_dft_mr_tw_ip_loop_members[d][inst][i](&tw, nullptr, nullptr, 0), 0);
          EXPECT_EQ(zeb_dft_mr_tw_oop_loop_members[d][inst][i](&tw, nullptr, nullptr, nullptr, 0, 0), 0);
          tw.rows = 4;
          EXPECT_EQ(zeb_dft_mr_tw_ip_row_members[d][inst][i](&tw, nullptr, nullptr, 0, none, 1), 0);
          EXPECT_EQ(zeb_dft_mr_tw_oop_row_members[d][inst][i](&tw, nullptr, nullptr, nullptr, 0, none, 0, 1), 0);
        }
}

// The selects, through the class records: the radix index and the family's
// member for the 19 radices, 7 with index 0 and the codelet kept otherwise.
TEST(EngineTwiddle, SelectsMapRadices) {
  const struct {
    int64_t radix, index;
  } cases[] = {{2, 1}, {16, 15}, {20, 16}, {25, 17}, {32, 18}, {64, 19}, {1, 0}, {17, 0}, {18, 0}, {19, 0}, {21, 0}};
  for (int d = 0; d < 2; ++d)
    for (const auto& c : cases) {
      const zeb_dft_mr_class_record* classes = d ? &zeb_dft_mr_tw_classes_bwd[0][0][0] : &zeb_dft_mr_tw_classes_fwd[0][0][0];
      for (int cls = 0; cls < 8; ++cls) {
        zeb_dft_mr_tw_node tw{};
        tw.radix = c.radix;
        tw.radix_index = 5;
        tw.codelet.ip_loop = zeb_dft_mr_tw_ip_loop_members[0][0][3];
        EXPECT_EQ(classes[cls].select(&tw), c.index ? 0 : 7) << c.radix;
        EXPECT_EQ(tw.radix_index, c.index) << c.radix;
        const int oop = cls / 4, row = cls / 2 % 2, inst = cls % 2;
        const void* want = c.index == 0 ? reinterpret_cast<const void*>(zeb_dft_mr_tw_ip_loop_members[0][0][3])
                           : oop && row ? reinterpret_cast<const void*>(zeb_dft_mr_tw_oop_row_members[d][inst][c.index])
                           : oop        ? reinterpret_cast<const void*>(zeb_dft_mr_tw_oop_loop_members[d][inst][c.index])
                           : row        ? reinterpret_cast<const void*>(zeb_dft_mr_tw_ip_row_members[d][inst][c.index])
                                        : reinterpret_cast<const void*>(zeb_dft_mr_tw_ip_loop_members[d][inst][c.index]);
        EXPECT_EQ(reinterpret_cast<const void*>(tw.codelet.ip_loop), want) << c.radix << ", class " << cls;
      }
    }
}
