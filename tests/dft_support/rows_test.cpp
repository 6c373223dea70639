// The row gathers and scatters of the class under test: round trips that
// restore the strided rows and leave everything between them alone, the
// conversion out of the blocked split layout, and the split variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/rows.h"
#include "tests/dft_support/class_under_test.h"

namespace {

struct Members {
  void (*gather)(const double*, double*, int32_t, int32_t, int32_t);
  void (*scatter)(double*, const double*, int32_t, int32_t, int32_t, int32_t);
  void (*split_gather)(const double*, const double*, double*, int32_t, int32_t, int32_t);
  void (*split_scatter)(double*, double*, const double*, int32_t, int32_t, int32_t);
  int group;  // L
};

#define MEMBERS(b, group)                                                                          \
  Members {                                                                                        \
    zeb_dft_sup_gather_rows_##b, zeb_dft_sup_scatter_rows_##b, zeb_dft_sup_split_gather_rows_##b, \
        zeb_dft_sup_split_scatter_rows_##b, group                                                  \
  }

const Members* members() {
  static const Members table[6] = {{},           MEMBERS(sse3, 2), MEMBERS(ssse3, 2),
                                   MEMBERS(sse42, 2), MEMBERS(avx, 4), MEMBERS(avx, 4)};
  const int cls = zeb_test::class_under_test();
  return cls >= 1 && cls <= 5 ? &table[cls] : nullptr;
}

#define REQUIRE_MEMBERS(m) \
  const Members* m = members(); \
  if (!m) GTEST_SKIP() << "the SSE2 build has no row movers"

// A 32-byte aligned pool of doubles, the array starting `shift` doubles in.
struct Pool {
  std::vector<double> v;
  double* at;
  Pool(size_t n, size_t shift) : v(n + 8) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(v.data());
    at = v.data() + ((32 - base % 32) % 32) / 8 + shift;
    for (size_t i = 0; i < n; ++i) at[i] = 0.5 + static_cast<double>(i);
  }
};

// Gather then scatter restores the rows, and the gaps beside them keep their
// contents; the strided side both on and 8 bytes off a 16-byte boundary.
TEST(Rows, RoundTripLeavesTheGaps) {
  REQUIRE_MEMBERS(m);
  struct Case {
    int32_t stride, rows, len;
  };
  for (const Case c : {Case{32, 32, 32}, Case{24, 5, 8}, Case{8, 3, 8}, Case{40, 4, 16}})
    for (size_t shift : {size_t{0}, size_t{1}}) {
      SCOPED_TRACE(::testing::Message() << "stride " << c.stride << " rows " << c.rows << " len " << c.len
                                        << " shift " << shift);
      const size_t units = static_cast<size_t>(c.stride) * c.rows;
      Pool data(2 * units, shift), buffer(2 * static_cast<size_t>(c.rows) * c.len, 0);
      const std::vector<double> before(data.at, data.at + 2 * units);
      m->gather(data.at, buffer.at, c.stride, c.rows, c.len);
      for (int32_t r = 0; r < c.rows; ++r)
        ASSERT_EQ(0, std::memcmp(buffer.at + 2 * r * c.len, data.at + 2 * r * c.stride, 16 * c.len)) << "row " << r;
      // The rows are cleared, then scattered back.
      for (int32_t r = 0; r < c.rows; ++r)
        for (int32_t j = 0; j < 2 * c.len; ++j) data.at[2 * r * c.stride + j] = -1.0;
      m->scatter(data.at, buffer.at, c.stride, c.rows, c.len, 0);
      EXPECT_EQ(0, std::memcmp(data.at, before.data(), 16 * units));

      // The split pair on two arrays of doubles.
      Pool re(units, shift), im(units, shift);
      for (size_t i = 0; i < units; ++i) im.at[i] = -re.at[i];
      const std::vector<double> re0(re.at, re.at + units), im0(im.at, im.at + units);
      Pool split(2 * static_cast<size_t>(c.rows) * c.len, 0);
      m->split_gather(re.at, im.at, split.at, c.stride, c.rows, c.len);
      for (int32_t r = 0; r < c.rows; ++r)
        for (int32_t j = 0; j < c.len; ++j) {
          const double* group = split.at + 2 * (r * c.len + j / m->group * m->group);
          ASSERT_EQ(group[j % m->group], re0[r * c.stride + j]);
          ASSERT_EQ(group[m->group + j % m->group], im0[r * c.stride + j]);
        }
      for (int32_t r = 0; r < c.rows; ++r)
        for (int32_t j = 0; j < c.len; ++j) re.at[r * c.stride + j] = im.at[r * c.stride + j] = 0.0;
      m->split_scatter(re.at, im.at, split.at, c.stride, c.rows, c.len);
      EXPECT_EQ(0, std::memcmp(re.at, re0.data(), 8 * units));
      EXPECT_EQ(0, std::memcmp(im.at, im0.data(), 8 * units));
    }
}

TEST(Rows, StrideEqualToLengthIsAPlainCopy) {
  REQUIRE_MEMBERS(m);
  Pool src(2 * 6 * 16, 0), dst(2 * 6 * 16, 0);
  for (int i = 0; i < 2 * 6 * 16; ++i) dst.at[i] = 0.0;
  m->gather(src.at, dst.at, 16, 6, 16);
  EXPECT_EQ(0, std::memcmp(src.at, dst.at, 16 * 6 * 16));
}

// The orders the blocked split layout converts to: one group of 4 points in
// the AVX build, two groups of 2 in the SSE builds.  Gathering does not
// convert back.
TEST(Rows, ConvertingScatter) {
  REQUIRE_MEMBERS(m);
  Pool buffer(8, 0), out(8, 0), again(8, 0);
  for (int i = 0; i < 8; ++i) buffer.at[i] = i;
  m->scatter(out.at, buffer.at, 4, 1, 4, 1);
  const std::vector<double> got(out.at, out.at + 8);
  const std::vector<double> want = m->group == 4 ? std::vector<double>{0, 4, 1, 5, 2, 6, 3, 7}
                                                 : std::vector<double>{0, 2, 1, 3, 4, 6, 5, 7};
  EXPECT_EQ(got, want);
  m->gather(out.at, again.at, 4, 1, 4);
  EXPECT_EQ(std::vector<double>(again.at, again.at + 8), want);
}

TEST(Rows, SplitGatherOrder) {
  REQUIRE_MEMBERS(m);
  Pool re(4, 0), im(4, 0), buffer(8, 0);
  for (int i = 0; i < 4; ++i) {
    re.at[i] = i;
    im.at[i] = 1000 + i;
  }
  m->split_gather(re.at, im.at, buffer.at, 4, 1, 4);
  const std::vector<double> want = m->group == 4
                                       ? std::vector<double>{0, 1, 2, 3, 1000, 1001, 1002, 1003}
                                       : std::vector<double>{0, 1, 1000, 1001, 2, 3, 1002, 1003};
  EXPECT_EQ(std::vector<double>(buffer.at, buffer.at + 8), want);
}

}  // namespace
