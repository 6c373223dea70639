// The conjugating copy of the class this process runs as, and the complex
// multiply loops of the SSE builds: exact bits at every destination
// alignment, special values included, nothing written outside the outputs,
// odd counts, and the streamed outputs of long multiplies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dft/support/complex_loops.h"
#include "tests/support/reference_dft.h"

namespace {

int this_class() { return zeb_test::forced_class() < 0 ? 0 : zeb_test::forced_class(); }

typedef void (*ConjCopy)(const double*, double*, uint32_t);
ConjCopy conj_copy_of_this_class() {
  static const ConjCopy members[] = {zeb_dft_sup_conj_copy_body_sse2,
                                     zeb_dft_sup_conj_copy_body_sse3,
                                     zeb_dft_sup_conj_copy_body_ssse3,
                                     zeb_dft_sup_conj_copy_body_sse42,
                                     zeb_dft_sup_conj_copy_body_avx,
                                     zeb_dft_sup_conj_copy_body_avx};
  return members[this_class()];
}

uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

// Doubles at a byte offset of a guarded buffer.
struct Guarded {
  Guarded(size_t doubles, size_t offset) : raw(8 * doubles + 64, 0xA5), offset(offset) {
    const uintptr_t base = ((uintptr_t)raw.data() + 31) & ~(uintptr_t)31;
    at = (double*)(base + offset);
  }
  bool guards_intact(size_t doubles) const {
    const unsigned char* first = (const unsigned char*)at;
    const unsigned char* end = first + 8 * doubles;
    for (const unsigned char* p = raw.data(); p < raw.data() + raw.size(); ++p)
      if ((p < first || p >= end) && *p != 0xA5) return false;
    return true;
  }
  std::vector<unsigned char> raw;
  size_t offset;
  double* at;
};

// With NaNs, the bits of a product depend on which operand the processor
// takes its NaN from: the multiply tests leave them out.
std::vector<double> values(size_t n, uint64_t seed, bool nans = true) {
  std::vector<double> v(2 * n);
  const std::vector<zeb_test::cd> c = zeb_test::random_complex(n, seed);
  for (size_t i = 0; i < n; ++i) v[2 * i] = c[i].real(), v[2 * i + 1] = c[i].imag();
  // Zeros, infinities and NaNs of both signs among them.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double special[] = {0.0, -0.0, inf, -inf, nan, -nan};
  for (size_t i = 0; i < v.size() && i < 12; ++i) v[i] = special[i % (nans ? 6 : 4)];
  return v;
}

// The SSE2 build forms the imaginary part as 0 minus it, the others flip its
// sign bit: the two differ on a zero imaginary part, which comes out +0 from
// both zeros in the one and with its sign flipped in the others.
uint64_t conjugated_imaginary(double im) {
  return this_class() == 0 ? bits(0.0 - im) : bits(im) ^ UINT64_C(0x8000000000000000);
}

TEST(ConjugatingCopy, ConjugatesOnlyTheImaginaryPartsAtEveryAlignment) {
  const ConjCopy copy = conj_copy_of_this_class();
  for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 1000u})
    for (size_t s_off : {0, 8, 3})
      for (size_t d_off : {0, 8, 4, 1}) {
        const std::vector<double> v = values(n, n);
        Guarded src(2 * n, s_off), dst(2 * n, d_off);
        std::memcpy(src.at, v.data(), 16 * n);
        copy(src.at, dst.at, n);
        for (size_t i = 0; i < 2 * n; ++i) {
          const uint64_t want = i % 2 ? conjugated_imaginary(v[i]) : bits(v[i]);
          uint64_t got;
          std::memcpy(&got, (const char*)dst.at + 8 * i, 8);
          ASSERT_EQ(got, want) << "n " << n << " source +" << s_off << " destination +" << d_off
                                           << " double " << i;
        }
        ASSERT_TRUE(dst.guards_intact(2 * n)) << "n " << n << " destination +" << d_off;
        ASSERT_EQ(std::memcmp(src.at, v.data(), 16 * n), 0) << "the source is only read";
      }
  const double plus_zero[10] = {1.0, 0.0, 2.0, 0.0, 3.0, -0.0, 4.0, 0.0, 5.0, 0.0};
  double out[10];
  copy(plus_zero, out, 5);
  for (int i = 1; i < 10; i += 2)
    EXPECT_EQ(bits(out[i]), this_class() == 0 || i == 5 ? 0 : UINT64_C(0x8000000000000000)) << "double " << i;
}

// The product as its definition gives it, for x = a + ib, y = c + id.
void expected_product(const double* x, const double* y, double* z) {
  const double a = x[0], b = x[1], c = y[0], d = y[1];
  const double ac = a * c, bd = b * d, bc = b * c, ad = a * d;
  z[0] = ac - bd;
  z[1] = bc + ad;
}

class MultiplyLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    const int k = this_class();
    if (k < 1 || k > 3) GTEST_SKIP() << "the SSE3 loops serve the SSE3, SSSE3 and SSE4.2 classes";
  }
};

// Short counts at every alignment path; long ones that stream (more than
// 16384 pairs in place, 10922 into a third array) and one just below.
const uint32_t kCounts[] = {1, 2, 3, 17, 2 * 10922 + 1, 2 * 10923, 2 * 16384 + 1, 2 * 16385 + 1};

TEST_F(MultiplyLoops, InPlaceWritesTheProductIntoTheSecondArray) {
  for (int32_t n : kCounts)
    for (size_t x_off : {0, 8, 4})
      for (size_t y_off : {0, 8}) {
        const std::vector<double> xv = values(n, 1, false), yv = values(n, 2, false);
        Guarded x(2 * n, x_off), y(2 * n, y_off);
        std::memcpy(x.at, xv.data(), 16 * n);
        std::memcpy(y.at, yv.data(), 16 * n);
        zeb_dft_util_mul_z_inplace_body_sse3(x.at, y.at, n);
        for (int32_t i = 0; i < n; ++i) {
          double want[2];
          expected_product(&xv[2 * i], &yv[2 * i], want);
          ASSERT_EQ(std::memcmp(want, y.at + 2 * i, 16), 0) << "n " << n << " element " << i;
        }
        ASSERT_EQ(std::memcmp(x.at, xv.data(), 16 * n), 0) << "the first array is only read";
        ASSERT_TRUE(y.guards_intact(2 * n)) << "n " << n;
      }
}

TEST_F(MultiplyLoops, ThreeArraysWriteTheThird) {
  for (int32_t n : kCounts)
    for (size_t x_off : {0, 8})
      for (size_t z_off : {0, 8, 4}) {
        const std::vector<double> xv = values(n, 3, false), yv = values(n, 4, false);
        Guarded x(2 * n, x_off), y(2 * n, 8), z(2 * n, z_off);
        std::memcpy(x.at, xv.data(), 16 * n);
        std::memcpy(y.at, yv.data(), 16 * n);
        zeb_dft_util_mul_z_body_sse3(x.at, y.at, z.at, n);
        for (int32_t i = 0; i < n; ++i) {
          double want[2];
          expected_product(&xv[2 * i], &yv[2 * i], want);
          ASSERT_EQ(std::memcmp(want, z.at + 2 * i, 16), 0) << "n " << n << " element " << i;
        }
        ASSERT_EQ(std::memcmp(y.at, yv.data(), 16 * n), 0);
        ASSERT_TRUE(z.guards_intact(2 * n)) << "n " << n;
      }
}

// The element moves no transform calls, in the builds that have them, for
// this class: sign bits flipped and nothing else, the 16-bit imaginary parts
// negated with saturation, the mirror reversed, at odd offsets and counts.
TEST(ComplexMoves, BitsOfEveryMember) {
  const int k = this_class();
  if (k == 0) GTEST_SKIP();  // the SSE2 build has none of them
  struct doubles_members {
    void (*conj)(double*, uint32_t);
    void (*interleave)(const double*, const double*, double*, uint32_t);
    void (*deinterleave)(const double*, double*, double*, uint32_t);
  };
  const doubles_members dm[] = {{},
                                {zeb_dft_sup_conj_z_inplace_sse3, nullptr, nullptr},
                                {zeb_dft_sup_conj_z_inplace_ssse3, nullptr, nullptr},
                                {zeb_dft_sup_conj_z_inplace_sse42, zeb_dft_sup_interleave_z_sse42,
                                 zeb_dft_sup_deinterleave_z_sse42},
                                {zeb_dft_sup_conj_z_inplace_avx, zeb_dft_sup_interleave_z_avx, zeb_dft_sup_deinterleave_z_avx},
                                {zeb_dft_sup_conj_z_inplace_avx, zeb_dft_sup_interleave_z_avx, zeb_dft_sup_deinterleave_z_avx}};
  for (uint32_t n : {1u, 5u, 17u}) {
    const std::vector<double> v = values(n, n);
    std::vector<double> z(2 * n + 1);
    std::memcpy(z.data() + 1, v.data(), 16 * n);  // 8 bytes off
    dm[k].conj(z.data() + 1, n);
    for (uint32_t i = 0; i < 2 * n; ++i)
      ASSERT_EQ(bits(z[1 + i]), bits(v[i]) ^ (i % 2 ? uint64_t{1} << 63 : 0)) << "conj_z n " << n << " double " << i;
    if (!dm[k].interleave) continue;
    std::vector<double> re(n + 1), im(n + 1), back(2 * n + 1, -1.0);
    dm[k].deinterleave(v.data(), re.data() + 1, im.data() + 1, n);
    dm[k].interleave(re.data() + 1, im.data() + 1, back.data() + 1, n);
    for (uint32_t i = 0; i < n; ++i)
      ASSERT_TRUE(bits(re[1 + i]) == bits(v[2 * i]) && bits(im[1 + i]) == bits(v[2 * i + 1])) << "deinterleave " << i;
    EXPECT_EQ(0, std::memcmp(back.data() + 1, v.data(), 16 * n));
    EXPECT_EQ(back[0], -1.0);
  }
  if (k != 1 && k != 2) return;
  struct narrow_members {
    void (*conj_c)(float*, uint32_t);
    void (*copy_c)(const float*, float*, uint32_t);
    void (*conj_i)(int16_t*, uint32_t);
    void (*copy_i)(const int16_t*, int16_t*, uint32_t);
    void (*mirror)(const int16_t*, int16_t*, int16_t*, uint32_t);
  };
  const narrow_members nm[] = {
      {zeb_dft_sup_conj_c_inplace_sse3, zeb_dft_sup_conj_copy_c_sse3, zeb_dft_sup_conj_ci16_inplace_sse3,
       zeb_dft_sup_conj_copy_ci16_sse3, zeb_dft_sup_mirror_conj_ci16_sse3},
      {zeb_dft_sup_conj_c_inplace_ssse3, zeb_dft_sup_conj_copy_c_ssse3, zeb_dft_sup_conj_ci16_inplace_ssse3,
       zeb_dft_sup_conj_copy_ci16_ssse3, zeb_dft_sup_mirror_conj_ci16_ssse3}};
  const narrow_members& m = nm[k - 1];
  const float f[] = {1.5f, -0.0f, 0.0f, -2.25f, std::numeric_limits<float>::infinity(), 3.0f};
  float c[6], d[6];
  std::memcpy(c, f, sizeof f);
  m.conj_c(c, 3);
  m.copy_c(f, d, 3);
  for (int i = 0; i < 6; ++i) {
    uint32_t a, b, want;
    std::memcpy(&a, &c[i], 4), std::memcpy(&b, &d[i], 4), std::memcpy(&want, &f[i], 4);
    want ^= i % 2 ? 0x80000000u : 0;
    EXPECT_TRUE(a == want && b == want) << "float " << i;
  }
  const int16_t w[] = {7, -32768, -3, 32767, 0, 0, 12, -1, 5, 100};
  const int16_t conj[] = {7, 32767, -3, -32767, 0, 0, 12, 1, 5, -100};
  int16_t x[10], y[10], first[10], second[10];
  std::memcpy(x, w, sizeof w);
  m.conj_i(x, 5);
  m.copy_i(w, y, 5);
  m.mirror(w, first, second, 5);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(x[i] == conj[i] && y[i] == conj[i]) << "ci16 " << i;
    EXPECT_EQ(first[i], w[i]) << "mirror first " << i;
    EXPECT_EQ(second[i], conj[2 * (4 - i / 2) + i % 2]) << "mirror second " << i;
  }
  m.mirror(w, nullptr, nullptr, 0);  // n = 0 touches nothing
}

}  // namespace
