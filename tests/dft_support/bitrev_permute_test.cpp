// The bit-reversal permutations of the processor class under test, every
// element kind, against out[x] = in[bitrev(x)] element by element, on
// aligned and shifted arrays; and the blocked procedure of the large drivers
// with the large index table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/support/bitrev.h"
#include "dft/support/rows.h"
#include "tests/support/reference_dft.h"
#include "tests/dft_support/class_under_test.h"

namespace {

// Runs the bit-reversal routines of one processor class and compares their output with a slow
// reference that reverses the index bits one at a time. The class number selects a row of function
// pointers, and the tests walk that row through pointers to members, so one loop serves several
// element kinds. Lookup tables come from the library's own builders and must match the order being
// permuted. The last test assembles the blocked algorithm from row gather, block permutation and
// row scatter. A class without a row skips its tests.
typedef void (*inplace_fn)(void*, int64_t, const int32_t*);
typedef void (*outplace_fn)(const void*, void*, int64_t, const int32_t*);

// Rows are filled by position, so the order of these fields must stay in step with the MEMBERS
// macro; many neighbours share a type, and a swapped pair would still compile.
struct Members {
  inplace_fn z_in, d_in, c_in, s_in;
  outplace_fn z_out, d_out, c_out, s_out;
  inplace_fn block_z, block_split, block_c, block_s, pairwise_s_in, pairwise_c_in;
  outplace_fn pairwise_s_out, pairwise_c_out;
  // The first order the blocked test runs, and h, where a block is 2^h by 2^h elements.
  int large_from, block_order;
  void (*gather_rows)(const double*, double*, int32_t, int32_t, int32_t);
  void (*scatter_rows)(double*, const double*, int32_t, int32_t, int32_t, int32_t);
};

#define MEMBERS(b, kt, h)                                                                                 \
  Members {                                                                                               \
    zeb_dft_sup_bitrev_z_inplace_##b, zeb_dft_sup_bitrev_d_inplace_##b, zeb_dft_sup_bitrev_c_inplace_##b, \
        zeb_dft_sup_bitrev_s_inplace_##b, zeb_dft_sup_bitrev_z_outplace_##b,                              \
        zeb_dft_sup_bitrev_d_outplace_##b, zeb_dft_sup_bitrev_c_outplace_##b,                             \
        zeb_dft_sup_bitrev_s_outplace_##b, zeb_dft_sup_bitrev_block_z_##b,                                \
        reinterpret_cast<inplace_fn>(zeb_dft_sup_bitrev_block_split_##b), zeb_dft_sup_bitrev_block_c_##b, \
        zeb_dft_sup_bitrev_block_s_##b, zeb_dft_sup_bitrev_pairwise_s_inplace_##b,                        \
        zeb_dft_sup_bitrev_pairwise_c_inplace_##b, zeb_dft_sup_bitrev_pairwise_s_outplace_##b,            \
        zeb_dft_sup_bitrev_pairwise_c_outplace_##b, kt, h, zeb_dft_sup_gather_rows_##b,                   \
        zeb_dft_sup_scatter_rows_##b                                                                      \
  }

// The members that serve a class; SSE2 has none.
const Members* members_of(int cls) {
  // The index is the class number. Row 0 holds null pointers and is not handed out; classes 4 and
  // 5 share the AVX routines.
  static const Members table[6] = {{},
                                   MEMBERS(sse3, 19, 6),
                                   MEMBERS(ssse3, 18, 5),
                                   MEMBERS(sse42, 18, 5),
                                   MEMBERS(avx, 18, 5),
                                   MEMBERS(avx, 18, 5)};
  return cls >= 1 && cls <= 5 ? &table[cls] : nullptr;
}

// Expands to a declaration plus a skip that returns from the enclosing function, so it belongs
// directly in a test body.
#define REQUIRE_MEMBERS(m)                                   \
  const Members* m = members_of(zeb_test::class_under_test()); \
  if (!m) GTEST_SKIP() << "this class has no bit-reversal permutations"

// Bit b moves to position bits - 1 - b: with 3 bits, 1 becomes 4 and 6 becomes 3. With 0 bits the
// result is 0.
int64_t rev(int64_t x, int bits) {
  int64_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

// n elements of `width` bytes, each byte pattern distinct, placed `shift`
// bytes past a 32-byte boundary of their own pool.
struct Array {
  // The 64 spare bytes cover up to 31 bytes of alignment plus the shift. Since `at` points into
  // this pool, pass an Array by reference: a copy would still point into the original's pool.
  std::vector<unsigned char> pool;
  unsigned char* at;
  Array(int64_t n, int width, size_t shift) : pool(static_cast<size_t>(n * width) + 64) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(pool.data());
    // The outer remainder turns a step of 32 into 0 when the pool already starts on a boundary.
    at = pool.data() + ((32 - base % 32) % 32) + shift;
  }
};

void fill(Array& a, int64_t n, int width, uint64_t seed) {
  for (int64_t i = 0; i < n * width; ++i) a.at[i] = static_cast<unsigned char>((i * 131 + seed * 7 + (i >> 9)) & 0xff);
}

// out[x] == in[bitrev_k(x)] for every element.
::testing::AssertionResult is_reversed(const unsigned char* in, const unsigned char* out, int64_t n, int width) {
  // n is a power of two, so this ends at its exact order: 3 for n = 8.
  int k = 0;
  while ((int64_t{1} << k) < n) ++k;
  for (int64_t x = 0; x < n; ++x)
    if (std::memcmp(out + x * width, in + rev(x, k) * width, static_cast<size_t>(width)) != 0)
      return ::testing::AssertionFailure() << "n " << n << " element " << x;
  return ::testing::AssertionSuccess();
}

std::vector<int32_t> index_table(int k) {
  // The builder writes 2^(k-2) entries and a closing 0, 17 for k = 6; the spare 16 leave room for
  // the terminator.
  std::vector<int32_t> t((size_t{1} << (k > 2 ? k - 2 : 0)) + 16);
  zeb_dft_sup_bitrev_index_table(k, t.data());
  return t;
}

std::vector<int32_t> pair_table(int p) {
  // The table lists swap pairs, a 0, the self-partnered entries and a final 0, with indices scaled
  // by 4. Order 4 gives 4, 8, 0, 12, 0: groups 1 and 2 trade places and group 3 is its own
  // partner.
  std::vector<int32_t> t((size_t{1} << (p > 2 ? p - 2 : 0)) + 16);
  zeb_dft_sup_bitrev_pairs(p, t.data());
  return t;
}

struct Kind {
  const char* name;
  int width;
  // Pointers to members rather than functions, so this one table works with whichever class row
  // the test was given.
  inplace_fn Members::*in;
  outplace_fn Members::*out;
  size_t shift;  // an address off the element kind's natural boundary
};

const Kind kKinds[] = {{"z", 16, &Members::z_in, &Members::z_out, 8},
                       {"d", 8, &Members::d_in, &Members::d_out, 8},
                       {"c", 8, &Members::c_in, &Members::c_out, 4},
                       {"s", 4, &Members::s_in, &Members::s_out, 4}};

// n = 8, one self-partnered group (16), and up to both sides of the
// out-of-place thresholds (65536 and 131072 elements).
TEST(BitrevPermute, IndexDriven) {
  REQUIRE_MEMBERS(m);
  for (const Kind& kind : kKinds)
    for (int k : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18})
      for (size_t shift : {size_t{0}, kind.shift}) {
        SCOPED_TRACE(::testing::Message() << kind.name << " order " << k << " shift " << shift);
        const int64_t n = int64_t{1} << k;
        const std::vector<int32_t> t = index_table(k);
        Array in(n, kind.width, shift), out(n, kind.width, shift), work(n, kind.width, shift);
        fill(in, n, kind.width, k);
        (m->*kind.out)(in.at, out.at, n, t.data());
        EXPECT_TRUE(is_reversed(in.at, out.at, n, kind.width));
        std::memcpy(work.at, in.at, static_cast<size_t>(n * kind.width));
        (m->*kind.in)(work.at, n, t.data());
        // The out-of-place result was just checked against the reference, so it serves as the
        // expected value here; if that check failed, this one says little.
        EXPECT_EQ(0, std::memcmp(work.at, out.at, static_cast<size_t>(n * kind.width)));
      }
}

struct PairMember {
  const char* name;
  int width;
  inplace_fn Members::*fn;
};

TEST(BitrevPermute, PairDrivenInPlace) {
  REQUIRE_MEMBERS(m);
  const PairMember members[] = {{"block_z", 16, &Members::block_z},
                                {"block_split", 8, &Members::block_split},
                                {"block_c", 8, &Members::block_c},
                                {"block_s", 4, &Members::block_s},
                                {"pairwise_s_inplace", 4, &Members::pairwise_s_in},
                                {"pairwise_c_inplace", 8, &Members::pairwise_c_in}};
  for (const PairMember& pm : members)
    for (int p = 0; p <= 12; ++p)
      for (size_t shift : {size_t{0}, size_t{4}, size_t{8}}) {
        SCOPED_TRACE(::testing::Message() << pm.name << " order " << p << " shift " << shift);
        const int64_t n = int64_t{1} << p;
        // The builder writes nothing below order 2, so orders 0 and 1 borrow the table of order 2,
        // which is 0, 0.
        const std::vector<int32_t> t = pair_table(p < 2 ? 2 : p);
        Array in(n, pm.width, shift), work(n, pm.width, shift);
        fill(in, n, pm.width, p);
        std::memcpy(work.at, in.at, static_cast<size_t>(n * pm.width));
        (m->*pm.fn)(work.at, n, t.data());
        // Reversing 0 or 1 index bits is the identity; from n = 4 on, elements 1 and 2 trade
        // places.
        if (n < 4)  // nothing moves
          EXPECT_EQ(0, std::memcmp(work.at, in.at, static_cast<size_t>(n * pm.width)));
        else
          EXPECT_TRUE(is_reversed(in.at, work.at, n, pm.width));
      }
}

TEST(BitrevPermute, PairDrivenOutOfPlace) {
  REQUIRE_MEMBERS(m);
  const struct {
    const char* name;
    int width;
    outplace_fn Members::*fn;
  } members[] = {{"pairwise_s_outplace", 4, &Members::pairwise_s_out},
                 {"pairwise_c_outplace", 8, &Members::pairwise_c_out}};
  for (const auto& pm : members)
    for (int p = 0; p <= 12; ++p) {
      SCOPED_TRACE(::testing::Message() << pm.name << " order " << p);
      const int64_t n = int64_t{1} << p;
      const std::vector<int32_t> t = pair_table(p < 2 ? 2 : p);
      Array in(n, pm.width, 4), out(n, pm.width, 0);
      fill(in, n, pm.width, p);
      (m->*pm.fn)(in.at, out.at, n, t.data());
      // Holds for one and two elements as well, where the routine still has to copy its input
      // across although no element changes position.
      EXPECT_TRUE(is_reversed(in.at, out.at, n, pm.width));
    }
}

// The large drivers' procedure: B x B blocks (rows 2^(k-h) elements apart)
// gathered into scratch by the row gather, permuted by the block routine
// with the swap-pair table at entry 2^(k-2h) of the large table, and
// scattered to the partner's place.
void blocked_inplace(const Members& m, unsigned char* bytes, int k, const std::vector<int32_t>& large) {
  // An index splits into h row bits, k - 2h block bits and h column bits. Reversal swaps row with
  // column inside a block and sends block i to block bitrev(i). For k = 18 and h = 5 that makes
  // 256 blocks of 32 x 32, with rows 8192 elements apart.
  const int h = m.block_order;
  const int32_t b = 1 << h, row = 1 << (k - h);
  const int64_t blocks = int64_t{1} << (k - 2 * h);
  // The large table starts with one entry per block; the swap pairs for order 2h follow directly.
  const int32_t* pairs = large.data() + blocks;
  double* data = reinterpret_cast<double*>(bytes);
  Array s1(int64_t{b} * b, 16, 0), s2(int64_t{b} * b, 16, 0);
  double* one = reinterpret_cast<double*>(s1.at);
  double* two = reinterpret_cast<double*>(s2.at);
  for (int64_t i = 0; i < blocks; ++i) {
    // Table entries are already element offsets, bitrev(i) * b, so they compare directly with own.
    // For k = 18 and h = 5, block 1 has own 32 and source 4096.
    const int64_t own = i * b, source = large[static_cast<size_t>(i)];
    // The pair was exchanged when the loop stood at its lower block; doing it again would undo the
    // work, as bit reversal is its own inverse.
    if (source < own) continue;
    m.gather_rows(data + 2 * own, one, row, b, b);
    m.block_z(one, int64_t{b} * b, pairs);
    if (source == own) {
      m.scatter_rows(data + 2 * own, one, row, b, b, 0);
      continue;
    }
    // The partner must be in scratch before the first scatter below overwrites its place.
    m.gather_rows(data + 2 * source, two, row, b, b);
    m.block_z(two, int64_t{b} * b, pairs);
    m.scatter_rows(data + 2 * source, one, row, b, b, 0);
    m.scatter_rows(data + 2 * own, two, row, b, b, 0);
  }
}

TEST(BitrevPermute, BlockedWithTheLargeTable) {
  REQUIRE_MEMBERS(m);
  for (int k = m->large_from; k <= m->large_from + 2; ++k) {
    SCOPED_TRACE(::testing::Message() << "order " << k);
    const int64_t n = int64_t{1} << k;
    // Block entries, then 2^(2h-2) pair entries, then spare room that includes the closing 0: 256
    // + 256 + 16 for k = 18 and h = 5, of which 513 are used.
    std::vector<int32_t> large(static_cast<size_t>((n >> (2 * m->block_order)) + (1 << (2 * m->block_order - 2)) + 16));
    zeb_dft_sup_bitrev_index_table_large(k, m->block_order, large.data());
    Array in(n, 16, 0), work(n, 16, 0);
    fill(in, n, 16, k);
    std::memcpy(work.at, in.at, static_cast<size_t>(16 * n));
    blocked_inplace(*m, work.at, k, large);
    EXPECT_TRUE(is_reversed(in.at, work.at, n, 16));
  }
}

}  // namespace
