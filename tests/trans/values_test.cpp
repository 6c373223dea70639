// Out of place, at scale 1 every path moves bits (NaN payloads, a
// signalling NaN, infinities, zeros of both signs), conjugation aside; a
// scale with a NaN makes every result NaN; and matrices past 16 MiB, whose
// tiles stream on the AVX build, come out whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "tests/trans/trans_support.h"

namespace {

using namespace zeb_trans_test;

// The first tests go through the dispatchers; the later ones call recursions and leaves by name
// from tables that macros fill, since a dispatcher would choose the kernel itself. Expected values
// are built with memcpy where bits must survive and with arithmetic where a product or conjugation
// is due. The comparison helper counts any two NaNs as equal, so tests that care which NaN comes
// out compare bits directly. The tests by name do so for the first element, where they plant a
// signalling NaN.
const char kOps[] = {'N', 'T', 'R', 'C'};

std::vector<double> specials(size_t n) {
  const double v[] = {std::numeric_limits<double>::infinity(), -0.0, 0.0,
                      std::numeric_limits<double>::signaling_NaN(), -std::nan("0x5a5"), -1.5, 0.25};
  std::vector<double> a(n);
  // The i / 3 term shifts the sequence, so it repeats after 21 doubles instead of 7 and the
  // special values meet in varied real and imaginary pairs.
  for (size_t i = 0; i < n; ++i) a[i] = v[(i * 5 + i / 3) % 7];
  return a;
}

TEST(TransValues, ScaleOneMovesBits) {
  // The imaginary part is -0, which compares equal to 0, so this must still count as scale 1; a
  // product would quiet the signalling NaNs.
  const double one[2] = {1.0, -0.0};
  // 37 and 45 each leave one row or column past the last 4 x 4 tile, and 1 and 3 are too small for
  // a tile at all.
  for (uint64_t rows : {1, 3, 37})
    for (uint64_t cols : {1, 8, 45})
      for (char op : kOps) {
        const bool t = op == 'T' || op == 'C', conj = op == 'R' || op == 'C';
        const uint64_t lda = cols, ldb = t ? rows : cols;
        // The real calls read the first half of this same array as a rows x cols matrix of
        // doubles.
        const std::vector<double> a = specials(2 * rows * lda);
        std::vector<double> want(2 * (t ? cols : rows) * ldb), got(want.size());
        std::vector<double> real_want(want.size() / 2), real_got(want.size() / 2);
        for (uint64_t i = 0; i < rows; ++i)
          for (uint64_t j = 0; j < cols; ++j) {
            const uint64_t d = t ? j * ldb + i : i * ldb + j, s = i * lda + j;
            std::memcpy(&want[2 * d], &a[2 * s], 16);
            // Subtracting from +0 turns both zeros into +0, where a sign flip would turn +0 into
            // -0. Just one operand can be a NaN, so the result's payload is settled and its bits
            // can be compared.
            if (conj) want[2 * d + 1] = 0.0 - a[2 * s + 1];
            // Conjugation does nothing to a real element, so 'R' must act as 'N' and 'C' as 'T'.
            std::memcpy(&real_want[d], &a[s], 8);
          }
        zeb_trans_matcopy_z_dispatch('R', op, rows, cols, one, a.data(), lda, got.data(), ldb);
        zeb_trans_matcopy_d_dispatch('R', op, rows, cols, 1.0, a.data(), lda, real_got.data(), ldb);
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(bits(got[i]), bits(want[i])) << "complex '" << op << "' " << rows << " x " << cols << " at " << i;
        for (size_t i = 0; i < real_got.size(); ++i)
          ASSERT_EQ(bits(real_got[i]), bits(real_want[i])) << "real '" << op << "' " << rows << " x " << cols << " at " << i;
      }
}

TEST(TransValues, NanScaleMakesNan) {
  // The first scale has a real part of exactly 1, so a test for scale 1 that looked at the real
  // part alone would move the elements and leave them finite.
  const double scales[][2] = {{1.0, NAN}, {NAN, 0.0}};
  for (const double* alpha : scales)
    for (char op : kOps) {
      // The source is 9 x 6, so destination rows hold 9 elements when transposed and 6 otherwise;
      // the total is 54 either way.
      const uint64_t ldb = op == 'T' || op == 'C' ? 9 : 6;
      const std::vector<double> a(2 * 9 * 6, 1.0);
      std::vector<double> b(a.size()), r(a.size() / 2);
      zeb_trans_matcopy_z_dispatch('R', op, 9, 6, alpha, a.data(), 6, b.data(), ldb);
      zeb_trans_matcopy_d_dispatch('R', op, 9, 6, alpha[0], a.data(), 6, r.data(), ldb);
      for (double x : b) ASSERT_TRUE(std::isnan(x)) << "complex '" << op << "'";
      // The real entry gets alpha[0] alone, which is 1.0 for the first scale, so its results are
      // NaN for the second scale only.
      if (std::isnan(alpha[0])) {
        for (double x : r) ASSERT_TRUE(std::isnan(x)) << "real '" << op << "'";
      }
    }
}

// Any byte offset of source and destination gives the same elements: the
// tiles fall back to unaligned stores, element by element where needed.
TEST(TransValues, Alignment) {
  const double one[2] = {1.0, 0.0};
  const uint64_t rows = 37, cols = 45, doubles = 2 * rows * cols;
  const std::vector<double> a = values(doubles, 13);
  // The 64 spare bytes cover up to 31 for rounding the start up to a multiple of 32 and up to 24
  // for the offset.
  std::vector<unsigned char> src(8 * doubles + 64), dst(8 * doubles + 64);
  for (size_t sa : {0, 8, 16, 24})
    for (size_t da : {0, 8, 16, 24}) {
      // Rounding up and then adding fixes the position within 32 bytes: a buffer starting 16 bytes
      // past a multiple gives (16 + 31) / 32 * 32 = 32, and an offset of 8 makes it 40. Offsets of
      // 8 and 24 put complex elements across 16-byte boundaries.
      double* s = reinterpret_cast<double*>(((uintptr_t)src.data() + 31) / 32 * 32 + sa);
      double* d = reinterpret_cast<double*>(((uintptr_t)dst.data() + 31) / 32 * 32 + da);
      std::memcpy(s, a.data(), 8 * doubles);
      zeb_trans_matcopy_z_dispatch('R', 'T', rows, cols, one, s, cols, d, rows);
      for (uint64_t i = 0; i < rows; ++i)
        for (uint64_t j = 0; j < cols; ++j)
          ASSERT_EQ(std::memcmp(d + 2 * (j * rows + i), &a[2 * (i * cols + j)], 16), 0)
              << "source + " << sa << ", destination + " << da << " at (" << i << ", " << j << ")";
    }
}

// 32-byte aligned destinations of 1100 x 1000 complex and 1460 x 1452 real
// elements: both footprints pass 16 MiB.
TEST(TransValues, LargeMatrices) {
  const double one[2] = {1.0, 0.0};
  const struct {
    int w;
    // The sizes are 1000 * 1100 * 16 = 17600000 and 1452 * 1460 * 8 = 16959360 bytes, against
    // 16777216 in 16 MiB. Both row counts are multiples of 4, so each destination row is a whole
    // number of 32-byte pieces and keeps the alignment of the first.
    uint64_t rows, cols;
  } cases[] = {{2, 1000, 1100}, {1, 1452, 1460}};
  for (const auto& c : cases) {
    const size_t n = c.w * c.rows * c.cols;
    const std::vector<double> a = values(n, 9);
    // aligned_alloc wants a size that is a multiple of the alignment; both byte counts divide by
    // 64, and a new case should too.
    double* b = static_cast<double*>(std::aligned_alloc(64, n * 8));
    if (c.w == 2)
      zeb_trans_matcopy_z_dispatch('R', 'T', c.rows, c.cols, one, a.data(), c.cols, b, c.rows);
    else
      zeb_trans_matcopy_d_dispatch('R', 'T', c.rows, c.cols, 1.0, a.data(), c.cols, b, c.rows);
    for (uint64_t i = 0; i < c.rows; ++i)
      for (uint64_t j = 0; j < c.cols; ++j)
        for (int k = 0; k < c.w; ++k)
          if (bits(b[c.w * (j * c.rows + i) + k]) != bits(a[c.w * (i * c.cols + j) + k])) {
            // FAIL returns from the test, so the buffer has to be released first.
            std::free(b);
            FAIL() << c.rows << " x " << c.cols << " at (" << i << ", " << j << ")";
          }
    std::free(b);
  }
}

// The two real recursions by name in the processor's build: the scaled one
// multiplies every element, by 1.0 as well (a signalling NaN comes out
// quiet), the unscaled one moves the bits; strides 1 and 2, the shapes at
// and around the 4 x 4 leaves.
namespace recursions {
typedef void (*scaled_fn)(uint64_t, uint64_t, double, const double*, uint64_t, uint64_t, double*, uint64_t, uint64_t);
typedef void (*unscaled_fn)(uint64_t, uint64_t, const double*, uint64_t, uint64_t, double*, uint64_t, uint64_t);
#define ZEB_T_RECURSIONS(b) {zeb_trans_d_transpose_leaf_##b, zeb_trans_d_transpose_unscaled_##b},
// One pair per build, looked up by processor class, so the build list must run in class order.
const struct {
  scaled_fn scaled;
  unscaled_fn unscaled;
} kBuilds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(ZEB_T_RECURSIONS)};
}  // namespace recursions

TEST(TransValues, RealRecursionsByName) {
  const auto& r = recursions::kBuilds[class_under_test()];
  const double snan = std::numeric_limits<double>::signaling_NaN();
  // Besides the full 4 x 4 leaf, these leave one or more rows or columns over, or have no rows at
  // all, in which case nothing may be written.
  const uint64_t shapes[][2] = {{4, 4}, {5, 1}, {1, 5}, {5, 5}, {6, 5}, {0, 3}, {9, 7}};
  for (const auto& sh : shapes)
    for (uint64_t stride : {1, 2})
      for (double alpha : {1.0, 1.0 + 0x1p-52, -2.5}) {
        // The strides leave gaps and the extra 1 and 3 leave padding: 9 x 7 at stride 2 has lda 15
        // and ldb 21, so element (1, 2) goes from 15 + 4 = 19 to 42 + 2 = 44.
        const uint64_t rows = sh[0], cols = sh[1], lda = stride * cols + 1, ldb = stride * rows + 3;
        // The extra double keeps the array from being empty when rows is 0, so a[0] exists.
        std::vector<double> a = values(rows * lda + 1, rows * 10 + cols);
        if (!a.empty()) a[0] = snan;
        const size_t nb = cols * ldb + 1;
        std::vector<double> scaled(nb, sentinel()), moved(nb, sentinel()), want_s(nb, sentinel()), want_m(nb, sentinel());
        for (uint64_t i = 0; i < rows; ++i)
          for (uint64_t j = 0; j < cols; ++j) {
            const double x = a[i * lda + j * stride];
            want_s[j * ldb + i * stride] = alpha * x;
            want_m[j * ldb + i * stride] = x;
          }
        r.scaled(rows, cols, alpha, a.data(), lda, stride, scaled.data(), ldb, stride);
        r.unscaled(rows, cols, a.data(), lda, stride, moved.data(), ldb, stride);
        if (zeb_test::machine_supports_class(3)) {  // the SSE4.2 transposition under its band code's name
          std::vector<double> top(nb, sentinel());
          zeb_trans_d_transpose_block_sse42(rows, cols, alpha, a.data(), lda, stride, top.data(), ldb, stride);
          EXPECT_EQ(differences(top, alpha == 1.0 ? want_m : want_s), std::vector<size_t>{}) << "block_sse42";
        }
        SCOPED_TRACE(testing::Message() << rows << " x " << cols << " stride " << stride << " alpha " << alpha);
        EXPECT_EQ(differences(moved, want_m), std::vector<size_t>{});
        EXPECT_EQ(differences(scaled, want_s), std::vector<size_t>{});
        // With no rows, index 0 still holds the sentinel and there is no NaN to look for.
        if (rows && cols) {
          EXPECT_EQ(bits(moved[0]), bits(snan));  // moved, not multiplied
          // Being NaN is not enough: changed bits show that a multiplication took place, at alpha
          // 1.0 too.
          EXPECT_TRUE(std::isnan(scaled[0]) && bits(scaled[0]) != bits(snan));
        }
      }
}

// The complex leaves by name, every build the machine runs: scaled ones
// multiply at scale 1 too, unscaled ones move (conjugates as re, 0 - im),
// the four-column kernel moves four columns; strides 1 and 2.
namespace leaves {
// Finds the class from the build suffix of a kernel's name, or -1 if none fits. The leading
// underscore keeps the suffixes apart: a name ending in _ssse3 does not end in _sse3, so it gives
// 2 and not 1.
int class_of(const char* name) {
  const std::string n(name);
  for (int k : {5, 4, 3, 2, 1, 0}) {
    static const char* const sfx[] = {"_sse2", "_sse3", "_ssse3", "_sse42", "_avx", "_avx2"};
    const std::string s(sfx[k]);
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    if (n.size() > s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0) return k;
  }
  return -1;
}
// One of the two pointers is null in each entry, and the test tells a scaled leaf from an unscaled
// one by that.
struct leaf {
  const char* name;
  bool conj;
  void (*scaled)(uint64_t, uint64_t, const double*, const double*, uint64_t, uint64_t, double*, uint64_t, uint64_t);
  void (*unscaled)(uint64_t, uint64_t, const double*, uint64_t, uint64_t, double*, uint64_t, uint64_t);
};
// The macro argument is used twice, as text for class_of and as the function's address, so the two
// cannot drift apart.
#define ZEB_T_S(name) {#name, false, name, nullptr},
#define ZEB_T_SC(name) {#name, true, name, nullptr},
#define ZEB_T_U(name) {#name, false, nullptr, name},
#define ZEB_T_UC(name) {#name, true, nullptr, name},
const leaf kLeaves[] = {ZEB_TRANS_Z_SCALED_LEAVES(ZEB_T_S) ZEB_TRANS_ZC_SCALED_LEAVES(ZEB_T_SC)
                            ZEB_TRANS_Z_UNSCALED_LEAVES(ZEB_T_U) ZEB_TRANS_ZC_UNSCALED_LEAVES(ZEB_T_UC)};
}  // namespace leaves

TEST(TransValues, ComplexLeavesByName) {
  const double snan = std::numeric_limits<double>::signaling_NaN();
  const double one[2] = {1.0, 0.0}, scale[2] = {0.75, -1.25};
  for (const auto& l : leaves::kLeaves) {
    const int cls = leaves::class_of(l.name);
    // The table holds leaves of several builds, and running one whose instructions the processor
    // lacks would end the whole test program.
    if (!zeb_test::machine_supports_class(cls)) continue;
    // Unscaled leaves take no scale, so they run the same check under both.
    for (const double* alpha : {one, scale})
      for (uint64_t stride : {1, 2})
        for (const auto& sh : {std::pair<uint64_t, uint64_t>{4, 4}, {5, 1}, {6, 5}, {0, 2}, {9, 7}}) {
          const uint64_t rows = sh.first, cols = sh.second, lda = stride * cols + 1, ldb = stride * rows + 2;
          SCOPED_TRACE(testing::Message() << l.name << " " << rows << " x " << cols << " stride " << stride);
          std::vector<double> a = values(2 * (rows * lda + 1), rows + 3 * cols);
          // This is the real part of element (0, 0), which conjugation leaves alone, so both kinds
          // of unscaled leaf must deliver its bits.
          a[0] = snan;
          const size_t nb = 2 * (cols * ldb + 1);
          std::vector<double> got(nb, sentinel()), want(nb, sentinel());
          for (uint64_t i = 0; i < rows; ++i)
            for (uint64_t j = 0; j < cols; ++j) {
              const double* x = &a[2 * (i * lda + j * stride)];
              double* y = &want[2 * (j * ldb + i * stride)];
              const double xr = x[0], xi = l.conj ? 0.0 - x[1] : x[1];
              // The shared element helper does not fit here: it moves at scale 1, where scaled
              // leaves multiply, and it chooses fused arithmetic by the class under test, not by
              // the leaf's own build.
              if (!l.scaled) {
                std::memcpy(y, x, 8);
                y[1] = xi;
                if (!l.conj) std::memcpy(y + 1, x + 1, 8);
              } else if (cls == 5) {
                // One product is rounded on its own and the other is fused into the sum, so the
                // last bit can differ from the plain formula below.
                y[0] = std::fma(xr, alpha[0], -(xi * alpha[1]));
                y[1] = std::fma(xr, alpha[1], xi * alpha[0]);
              } else {
                // For x = (2, 4) and scale (0.75, -1.25) this gives 1.5 + 5 = 6.5 and -2.5 + 3 =
                // 0.5.
                y[0] = xr * alpha[0] - xi * alpha[1];
                y[1] = xr * alpha[1] + xi * alpha[0];
              }
            }
          if (l.scaled) l.scaled(rows, cols, alpha, a.data(), lda, stride, got.data(), ldb, stride);
          else l.unscaled(rows, cols, a.data(), lda, stride, got.data(), ldb, stride);
          EXPECT_EQ(differences(got, want), std::vector<size_t>{});
          if (rows && cols && l.scaled) { EXPECT_NE(bits(got[0]), bits(snan)); }  // multiplied, quieted
          if (rows && cols && !l.scaled) { EXPECT_EQ(bits(got[0]), bits(snan)); }
        }
  }
  // This return ends the test, so checks that do not need SSE4.2 belong above it.
  if (!zeb_test::machine_supports_class(3)) return;
  // The source has five columns of which four are moved, and destination rows have seven places
  // for six elements, so the seventh must keep the sentinel.
  const std::vector<double> a = values(2 * 6 * 5, 77);
  std::vector<double> got(2 * 4 * 7, sentinel()), want(got);
  for (uint64_t i = 0; i < 6; ++i)
    for (uint64_t j = 0; j < 4; ++j) std::memcpy(&want[2 * (j * 7 + i)], &a[2 * (i * 5 + j)], 16);
  // The last arguments are lda 5, ldb 7 and the row count 6; element (5, 3) goes from double 2 *
  // 28 = 56 to 2 * 26 = 52.
  zeb_trans_z_transpose_leaf_sse42(a.data(), got.data(), 5, 7, 6);
  EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << "four columns";
}

}  // namespace
