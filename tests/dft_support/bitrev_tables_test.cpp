// The bit-reversal table builders: exact entries, terminators and the
// 32-byte boundary each returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dft/support/bitrev.h"

namespace {

typedef int32_t* (*builder)(int32_t, int32_t*);

// Runs a builder into a 32-byte aligned pool, starting `shift` bytes past a
// boundary; the pool is filled with a marker first.
struct Built {
  std::vector<int32_t> entries;  // the first `count` entries written
  intptr_t returned_offset;      // returned address minus the pool's boundary
  bool tail_untouched;           // the marker survives beyond the entries
};

constexpr int32_t kMarker = 0x5a5a5a5a;

Built build(builder f, int32_t order, size_t count, size_t shift_words) {
  alignas(32) static int32_t pool[1 << 14];
  for (int32_t& x : pool) x = kMarker;
  int32_t* t = pool + shift_words;
  int32_t* end = f(order, t);
  Built b;
  b.entries.assign(t, t + count);
  b.returned_offset = reinterpret_cast<char*>(end) - reinterpret_cast<char*>(pool);
  b.tail_untouched = true;
  for (int32_t* p = t + count; p < pool + (1 << 14); ++p) b.tail_untouched &= *p == kMarker;
  return b;
}

int32_t* pairs(int32_t p, int32_t* t) { return zeb_dft_sup_bitrev_pairs(p, t); }
int32_t* pairs_sse2(int32_t p, int32_t* t) { return zeb_dft_sup_bitrev_pairs_sse2(p, t); }

TEST(BitrevTables, IndexTableEntries) {
  EXPECT_EQ(build(zeb_dft_sup_bitrev_index_table, 2, 2, 0).entries, (std::vector<int32_t>{0, 0}));
  const Built six = build(zeb_dft_sup_bitrev_index_table, 6, 17, 0);
  EXPECT_EQ(six.entries, (std::vector<int32_t>{0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0}));
  EXPECT_EQ(six.returned_offset, 96);  // 68 bytes of entries
  EXPECT_TRUE(six.tail_untouched);
}

TEST(BitrevTables, OrdersBelowTwoWriteNothing) {
  for (builder f : {zeb_dft_sup_bitrev_index_table, pairs, pairs_sse2})
    for (int32_t order : {0, 1}) {
      const Built b = build(f, order, 0, 3);
      EXPECT_EQ(b.returned_offset, 12) << order;
      EXPECT_TRUE(b.tail_untouched) << order;
    }
}

TEST(BitrevTables, SwapPairTables) {
  const std::vector<std::vector<int32_t>> expected = {
      {0, 0},
      {0, 4, 0},
      {4, 8, 0, 12, 0},
      {4, 16, 12, 24, 0, 28, 20, 8, 0},
      {4, 32, 8, 16, 12, 48, 20, 40, 28, 56, 44, 52, 0, 60, 36, 24, 0},
  };
  for (builder f : {pairs, pairs_sse2})
    for (size_t i = 0; i < expected.size(); ++i) {
      const int32_t order = static_cast<int32_t>(i) + 2;
      const Built b = build(f, order, expected[i].size(), 0);
      EXPECT_EQ(b.entries, expected[i]) << "order " << order;
      EXPECT_EQ(b.returned_offset, (4 * static_cast<intptr_t>(expected[i].size()) + 31) / 32 * 32);
      EXPECT_TRUE(b.tail_untouched);
    }
}

// Every pair (4i, 4c) has i < c = bitrev(i), every self entry i = bitrev(i),
// and together with index 0 they cover every i exactly once.
TEST(BitrevTables, SwapPairTablesCoverEveryIndex) {
  for (int32_t p = 2; p <= 14; ++p) {
    const int64_t m = int64_t{1} << (p - 2);
    const Built b = build(pairs, p, static_cast<size_t>(m + 1), 0);
    auto rev = [p](int64_t i) {
      int64_t r = 0;
      for (int bit = 0; bit < p - 2; ++bit) r |= ((i >> bit) & 1) << (p - 3 - bit);
      return r;
    };
    std::vector<int> seen(static_cast<size_t>(m), 0);
    seen[0] = 1;
    size_t e = 0;
    for (; b.entries[e] > 0; e += 2) {
      const int64_t i = b.entries[e] / 4, c = b.entries[e + 1] / 4;
      ASSERT_LT(i, c);
      ASSERT_EQ(rev(i), c);
      ++seen[i];
      ++seen[c];
    }
    for (++e; b.entries[e] != 0; ++e) {
      const int64_t i = b.entries[e] / 4;
      ASSERT_EQ(rev(i), i);
      ++seen[i];
    }
    EXPECT_EQ(e, static_cast<size_t>(m)) << "the final 0 closes the table, order " << p;
    for (int64_t i = 0; i < m; ++i) ASSERT_EQ(seen[i], 1) << "order " << p << " index " << i;
  }
}

TEST(BitrevTables, LargeTable) {
  auto large5 = [](int32_t k, int32_t* t) { return zeb_dft_sup_bitrev_index_table_large(k, 5, t); };
  const Built b = build(large5, 12, 4 + 257, 0);
  EXPECT_EQ(std::vector<int32_t>(b.entries.begin(), b.entries.begin() + 4), (std::vector<int32_t>{0, 64, 32, 96}));
  const std::vector<int32_t> head = {4, 512, 8, 256, 12, 768};
  EXPECT_EQ(std::vector<int32_t>(b.entries.begin() + 4, b.entries.begin() + 10), head);
  const std::vector<int32_t> tail = {0, 1020, 924, 876, 780, 756, 660, 612, 516, 504, 408, 360, 264, 240, 144, 96, 0};
  EXPECT_EQ(std::vector<int32_t>(b.entries.end() - 17, b.entries.end()), tail);
  EXPECT_EQ(b.returned_offset, (4 * (4 + 257) + 31) / 32 * 32);
  EXPECT_TRUE(b.tail_untouched);

  // k = 2h: the block index is the single entry 0.
  const Built one = build(large5, 10, 1 + 257, 0);
  EXPECT_EQ(one.entries[0], 0);
  EXPECT_EQ(one.entries[1], 4);
}

// The boundary after the last entry is returned unchanged when it already is
// one: 9 entries (36 bytes) placed 28 bytes past a boundary end on the next.
TEST(BitrevTables, EndOnABoundaryIsReturnedAsIs) {
  const Built b = build(zeb_dft_sup_bitrev_index_table, 5, 9, 7);
  EXPECT_EQ(b.returned_offset, 64);
  EXPECT_EQ(b.entries, (std::vector<int32_t>{0, 8, 4, 12, 2, 10, 6, 14, 0}));
}

}  // namespace
