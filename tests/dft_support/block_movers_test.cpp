// The block gather and scatter of the class under test against their
// formula on every path (shapes, strides and distances of every sign,
// aligned and shifted pointers), round trips that leave every other element
// alone, and the reorder kernels on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/block_copy.h"
#include "tests/dft_support/class_under_test.h"

namespace {

typedef void (*gather_fn)(int64_t, int64_t, void*, int64_t, const void*, int64_t, int64_t);
typedef void (*scatter_fn)(int64_t, int64_t, const void*, int64_t, void*, int64_t, int64_t);
typedef void (*gather_body_fn)(const void*, const int64_t*, const int64_t*, void*);
typedef void (*scatter_body_fn)(void*, const int64_t*, const int64_t*, const void*);

struct Members {
  gather_fn gather;
  scatter_fn scatter;
  gather_body_fn gather4, gather8;
  scatter_body_fn scatter4, scatter8;
};

#define MEMBERS(b)                                                                          \
  Members {                                                                                 \
    zeb_dft_block_gather_##b, zeb_dft_block_scatter_##b, zeb_dft_block_gather4_body_##b,    \
        zeb_dft_block_gather8_body_##b, zeb_dft_block_scatter4_body_##b,                    \
        zeb_dft_block_scatter8_body_##b                                                     \
  }

const Members& members() {
  static const Members table[6] = {MEMBERS(sse2), MEMBERS(sse3), MEMBERS(ssse3),
                                   MEMBERS(sse42), MEMBERS(avx), MEMBERS(avx2)};
  return table[zeb_test::class_under_test()];
}

// Complex elements in a 32-byte aligned pool of doubles; index 0 sits at
// `origin` elements in, plus `shift` bytes (0, 8 or 16).
struct Area {
  std::vector<double> pool;
  double* base;
  Area(int64_t lo, int64_t hi, size_t shift_bytes) : pool(static_cast<size_t>(2 * (hi - lo + 1) + 16)) {
    const uintptr_t p = reinterpret_cast<uintptr_t>(pool.data());
    double* start = pool.data() + ((32 - p % 32) % 32) / 8 + shift_bytes / 8;
    base = start - 2 * lo;
    for (size_t i = 0; i < pool.size(); ++i) pool[i] = -1.0 - static_cast<double>(i);
  }
  double* at(int64_t e) { return base + 2 * e; }
};

struct Case {
  int64_t m, n, ld, stride, dist;
  size_t block_shift, strided_shift;
};

::testing::Message describe(const Case& c) {
  return ::testing::Message() << "m " << c.m << " n " << c.n << " ld " << c.ld << " stride " << c.stride
                              << " dist " << c.dist << " shifts " << c.block_shift << "/" << c.strided_shift;
}

// Every path: the 256-bit ones (n 2, 4, 8 with distance 1 at 32-byte
// alignment), the kernels (n 4, 8, ld = m, 16-byte aligned), the row groups
// (n 2, 4, 8, 16 at any alignment) and the general loop.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (int64_t n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17})
    for (int64_t m : {0, 1, 2, 3, 4, 6, 7, 8, 13})
      for (int64_t stride : {int64_t{0}, int64_t{1}, int64_t{-3}, n, n + 3})
        for (int64_t dist : {int64_t{1}, int64_t{0}, int64_t{2}, int64_t{-41}, 5 * m + 50})
          for (int64_t extra : {0, 3})
            for (size_t shift : {size_t{0}, size_t{8}, size_t{16}}) {
              const int64_t ld = n == 1 && extra ? 0 : m + extra;
              out.push_back({m, n, ld, stride, dist, shift, shift == 8 ? size_t{16} : shift});
              if (shift == 8) out.push_back({m, n, ld, stride, dist, 0, 8});
            }
  return out;
}

void extent(const Case& c, int64_t* lo, int64_t* hi) {
  *lo = 0;
  *hi = 0;
  for (int64_t j : {int64_t{0}, std::max<int64_t>(c.n - 1, 0)})
    for (int64_t i : {int64_t{0}, std::max<int64_t>(c.m - 1, 0)}) {
      *lo = std::min(*lo, j * c.dist + i * c.stride);
      *hi = std::max(*hi, j * c.dist + i * c.stride);
    }
}

TEST(BlockMovers, GatherAndScatterFollowTheFormula) {
  const Members& f = members();
  for (const Case& c : cases()) {
    SCOPED_TRACE(describe(c));
    int64_t lo, hi;
    extent(c, &lo, &hi);
    const int64_t block_hi = std::max<int64_t>(c.n, 1) * std::max(c.ld, c.m) + 4;
    Area strided(lo - 2, hi + 2, c.strided_shift), block(0, block_hi, c.block_shift);
    const std::vector<double> strided0 = strided.pool, block0 = block.pool;

    f.gather(c.m, c.n, block.base, c.ld, strided.base, c.stride, c.dist);
    std::vector<double> want = block0;
    for (int64_t j = 0; j < c.n; ++j)
      for (int64_t i = 0; i < c.m; ++i) {
        const size_t to = static_cast<size_t>(block.at(j * c.ld + i) - block.pool.data());
        std::memcpy(&want[to], strided.at(j * c.dist + i * c.stride), 16);
      }
    ASSERT_EQ(0, std::memcmp(block.pool.data(), want.data(), 8 * want.size())) << "gather";
    ASSERT_EQ(0, std::memcmp(strided.pool.data(), strided0.data(), 8 * strided0.size())) << "gather wrote its source";

    // Scatter a distinct block back onto the original: exactly the touched
    // elements change (the last write wins where positions repeat).
    for (size_t i = 0; i < block.pool.size(); ++i) block.pool[i] = 1000.0 + static_cast<double>(i);
    const std::vector<double> block1 = block.pool;
    f.scatter(c.m, c.n, block.base, c.ld, strided.base, c.stride, c.dist);
    std::vector<double> expect = strided0;
    for (int64_t j = 0; j < c.n; ++j)
      for (int64_t i = 0; i < c.m; ++i) {
        const size_t to = static_cast<size_t>(strided.at(j * c.dist + i * c.stride) - strided.pool.data());
        std::memcpy(&expect[to], block.at(j * c.ld + i), 16);
      }
    // Where positions repeat no order among the writes is promised.
    std::vector<int64_t> positions;
    for (int64_t j = 0; j < c.n; ++j)
      for (int64_t i = 0; i < c.m; ++i) positions.push_back(j * c.dist + i * c.stride);
    std::sort(positions.begin(), positions.end());
    if (std::adjacent_find(positions.begin(), positions.end()) == positions.end()) {
      ASSERT_EQ(0, std::memcmp(strided.pool.data(), expect.data(), 8 * expect.size())) << "scatter";
    }
    ASSERT_EQ(0, std::memcmp(block.pool.data(), block1.data(), 8 * block1.size())) << "scatter wrote its block";
  }
}

// Gather then scatter with the same arguments puts every element back, for
// strides and distances of every sign and zero, and touches nothing else.
TEST(BlockMovers, RoundTripRestores) {
  const Members& f = members();
  for (const Case& c : cases()) {
    SCOPED_TRACE(describe(c));
    int64_t lo, hi;
    extent(c, &lo, &hi);
    Area strided(lo - 2, hi + 2, c.strided_shift);
    Area block(0, std::max<int64_t>(c.n, 1) * std::max(c.ld, c.m) + 4, c.block_shift);
    const std::vector<double> before = strided.pool;
    f.gather(c.m, c.n, block.base, c.ld, strided.base, c.stride, c.dist);
    f.scatter(c.m, c.n, block.base, c.ld, strided.base, c.stride, c.dist);
    ASSERT_EQ(0, std::memcmp(strided.pool.data(), before.data(), 8 * before.size()));
  }
}

// The kernels of the packed shape on their own: 4, 2 and 1 row steps, a
// source 8 bytes off a 16-byte boundary, and the integers behind the
// references left alone.
TEST(BlockMovers, ReorderKernels) {
  const Members& f = members();
  for (int width : {4, 8})
    for (int64_t m : {0, 1, 2, 3, 7, 12})
      for (int64_t stride : {int64_t{width}, int64_t{width + 3}})
        for (size_t shift : {size_t{0}, size_t{8}}) {
          SCOPED_TRACE(::testing::Message() << "width " << width << " m " << m << " stride " << stride << " shift "
                                            << shift);
          Area src(0, stride * std::max<int64_t>(m, 1) + width, shift), block(0, width * m + 2, 0);
          const std::vector<double> block0 = block.pool;
          const int64_t stride_in = stride, m_in = m;
          (width == 4 ? f.gather4 : f.gather8)(src.base, &stride_in, &m_in, block.base);
          EXPECT_EQ(stride_in, stride);
          EXPECT_EQ(m_in, m);
          std::vector<double> want = block0;
          for (int64_t j = 0; j < width; ++j)
            for (int64_t i = 0; i < m; ++i)
              std::memcpy(&want[static_cast<size_t>(block.at(j * m + i) - block.pool.data())], src.at(i * stride + j), 16);
          ASSERT_EQ(0, std::memcmp(block.pool.data(), want.data(), 8 * want.size()));
          if (shift != 0) continue;  // the scatter bodies need both sides aligned
          Area dst(0, stride * std::max<int64_t>(m, 1) + width, 0);
          const std::vector<double> dst0 = dst.pool;
          (width == 4 ? f.scatter4 : f.scatter8)(dst.base, &stride_in, &m_in, block.base);
          std::vector<double> expect = dst0;
          for (int64_t j = 0; j < width; ++j)
            for (int64_t i = 0; i < m; ++i)
              std::memcpy(&expect[static_cast<size_t>(dst.at(i * stride + j) - dst.pool.data())], block.at(j * m + i), 16);
          ASSERT_EQ(0, std::memcmp(dst.pool.data(), expect.data(), 8 * expect.size()));
        }
}


// The double gather and scatter of the class's build: the formula on double
// elements (a negative stride too), nothing else touched.
TEST(BlockMovers, DoubleBlocksFollowTheFormula) {
  typedef void (*dgather)(int64_t, int64_t, double*, int64_t, const double*, int64_t, int64_t);
  typedef void (*dscatter)(int64_t, int64_t, const double*, int64_t, double*, int64_t, int64_t);
#define ZEB_T_D(b) {zeb_dft_d_strided_gather_##b, zeb_dft_d_strided_scatter_##b},
  static const struct {
    dgather gather;
    dscatter scatter;
  } table[6] = {ZEB_FOR_EACH_BUILD(ZEB_T_D)};
  const auto& f = table[zeb_test::class_under_test()];
  const int64_t cases[][5] = {{5, 3, 7, 2, 11}, {1, 1, 0, 1, 0}, {4, 8, 4, 1, 4}, {3, 2, 5, -2, 9}, {0, 2, 3, 1, 3}};
  for (const auto& c : cases) {
    const int64_t m = c[0], n = c[1], ld = c[2], stride = c[3], dist = c[4];
    SCOPED_TRACE(::testing::Message() << "m " << m << " n " << n << " ld " << ld << " stride " << stride);
    const int64_t base = 16;  // room for the negative stride
    std::vector<double> src(200), block(100, -1.0), back(200, -2.0);
    for (size_t i = 0; i < src.size(); ++i) src[i] = 0.5 + i;
    f.gather(m, n, block.data(), ld, src.data() + base, stride, dist);
    f.scatter(m, n, block.data(), ld, back.data() + base, stride, dist);
    std::vector<double> want_block(100, -1.0), want_back(200, -2.0);
    for (int64_t j = 0; j < n; ++j)
      for (int64_t i = 0; i < m; ++i) {
        want_block[j * ld + i] = src[base + j * dist + i * stride];
        want_back[base + j * dist + i * stride] = src[base + j * dist + i * stride];
      }
    EXPECT_EQ(block, want_block);
    EXPECT_EQ(back, want_back);
  }
}
}  // namespace

// The column shuffles of the real multi-dimensional workers: the build's
// 4- and 8-column reorder gathers (a and b swapped in the AVX build).
TEST(BlockMovers, ColumnShufflesAreTheReorderGathers) {
  typedef void (*shuffle_fn)(const void*, const int64_t*, const int64_t*, void*);
#define ZEB_T_SHUFFLE(b) {zeb_dft_zblock_shuffle_a_##b, zeb_dft_zblock_shuffle_b_##b},
  static const shuffle_fn table[6][2] = {ZEB_FOR_EACH_BUILD(ZEB_T_SHUFFLE)};
  const int k = zeb_test::class_under_test();
  const bool swapped = k == 4;
  for (int width : {4, 8})
    for (int64_t m : {1, 5}) {
      const int64_t stride = width + 2;
      std::vector<double> src(2 * stride * m + 2 * width);
      for (size_t i = 0; i < src.size(); ++i) src[i] = 0.25 * i - 3;
      alignas(16) double want[2 * 8 * 5], got[2 * 8 * 5];
      (width == 4 ? members().gather4 : members().gather8)(src.data(), &stride, &m, want);
      table[k][(width == 8) != swapped](src.data(), &stride, &m, got);
      EXPECT_EQ(0, std::memcmp(want, got, 16 * width * m)) << "width " << width << " m " << m;
      for (int c = 0; c < width; ++c)
        for (int64_t r = 0; r < m; ++r)
          ASSERT_TRUE(got[2 * (c * m + r)] == src[2 * (r * stride + c)]) << "column " << c << " row " << r;
    }
}
