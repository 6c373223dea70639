// Dimension-record operations and the split batch movers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dft/primitive/batch_movers.h"
#include "dft/primitive/dims_ops.h"
#include "service/service.h"
#include "tests/service/alloc_spy.h"

// Found by argument-dependent lookup from std::vector's comparison.
static bool operator==(const zeb_dft_dim_triple& a, const zeb_dft_dim_triple& b) {
  return a.length == b.length && a.input_stride == b.input_stride && a.output_stride == b.output_stride;
}

namespace {

typedef std::vector<zeb_dft_dim_triple> triples;

// Owns a dimension record whose array comes from the library's allocator, because the operations
// under test may replace it when they grow. The destructor frees whatever array the record ends up
// with. An empty list leaves the entries null and the count 0.
struct record {
  zeb_dft_dims r{0, nullptr};
  explicit record(const triples& t) {
    r.count = (int32_t)t.size();
    if (!t.empty()) {
      r.entries = (zeb_dft_dim_triple*)zeb_serv_malloc(sizeof(zeb_dft_dim_triple) * t.size(), 16);
      std::memcpy(r.entries, t.data(), sizeof(zeb_dft_dim_triple) * t.size());
    }
  }
  ~record() { zeb_serv_free(r.entries); }
  triples get() const { return triples(r.entries, r.entries + r.count); }
};

// Unit lengths go and the others keep their order, but a record of units alone keeps one of them:
// {1, 1} becomes {1}. An empty record stays empty.
TEST(DimsOps, DropUnitLengths) {
  struct {
    std::vector<int64_t> in, out;
  } cases[] = {{{5, 1, 1}, {5}}, {{1, 1, 5}, {5}}, {{1, 1}, {1}}, {{1, 7, 1}, {7}},
               {{1}, {1}},       {{4, 6}, {4, 6}}, {{}, {}}};
  for (auto& c : cases) {
    triples t;
    // Strides are derived from the length, so a survivor that picked up another entry's input
    // stride is noticed: in {1, 7, 1} the 7 must still carry 70.
    for (int64_t l : c.in) t.push_back({l, 10 * l, 20 * l});
    record r(t);
    zeb_dft_dims_drop_unit_sse42(&r.r);
    std::vector<int64_t> got;
    for (auto& x : r.get()) {
      got.push_back(x.length);
      EXPECT_EQ(x.input_stride, 10 * x.length);
    }
    EXPECT_EQ(got, c.out);
  }
}

// Mode 0 copies the triples as they are. Mode 1 writes the input stride into the output stride as
// well, so {8, 1, 3} arrives as {8, 1, 1}.
TEST(DimsOps, CopyGrowsOnlyWhenNeededAndAppliesTheMode) {
  int32_t (*copies[])(zeb_dft_dims*, const zeb_dft_dims*, int32_t) = {
      zeb_dft_dims_copy_avx, zeb_dft_dims_copy_sse42, zeb_dft_dims_copy_ssse3, zeb_dft_dims_copy_sse3,
      zeb_dft_dims_copy_sse2};
  for (auto copy : copies) {
    record src({{8, 1, 3}});
    record dst({{2, 2, 2}, {4, 4, 4}});
    // One triple fits in the room for two, so the array must stay the same. The three triples
    // copied later exceed that room and force growth.
    zeb_dft_dim_triple* kept = dst.r.entries;
    EXPECT_EQ(copy(&dst.r, &src.r, 1), 0);
    EXPECT_EQ(dst.r.entries, kept);
    EXPECT_EQ(dst.get(), (triples{{8, 1, 1}}));
    record big({{3, 1, 5}, {5, 3, 7}, {7, 15, 9}});
    EXPECT_EQ(copy(&dst.r, &big.r, 0), 0);
    EXPECT_EQ(dst.get(), big.get());
    // failing to grow leaves the destination as it was
    record small({{9, 1, 1}});
    // Declared after the records are built, since their constructor allocates too and must
    // succeed.
    zeb_test::AllocSpy spy;
    spy.fail_all();
    EXPECT_EQ(copy(&small.r, &big.r, 0), 1);
    EXPECT_EQ(small.get(), (triples{{9, 1, 1}}));
  }
}

TEST(DimsOps, ConcatenateKeepsTheDestinationWholeWhenMemoryRunsOut) {
  for (auto concat : {zeb_dft_dims_concat_avx, zeb_dft_dims_concat_ssse3}) {
    record a({{2, 1, 1}, {3, 2, 2}}), b({{4, 6, 6}});
    // Starts with a null array, so the first concatenation has to allocate all of its room.
    record empty({});
    EXPECT_EQ(concat(&empty.r, &a.r, &b.r), 0);
    EXPECT_EQ(empty.get(), (triples{{2, 1, 1}, {3, 2, 2}, {4, 6, 6}}));
    // Room for four holds the result of three, so the array is kept and only the count shrinks.
    record roomy({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    zeb_dft_dim_triple* kept = roomy.r.entries;
    EXPECT_EQ(concat(&roomy.r, &a.r, &b.r), 0);
    EXPECT_EQ(roomy.r.count, 3);
    EXPECT_EQ(roomy.r.entries, kept);
    record small({{9, 9, 9}});
    {
      // The inner block ends the forced failure, so that the same record can be retried below with
      // memory available.
      zeb_test::AllocSpy spy;
      spy.fail_all();
      EXPECT_EQ(concat(&small.r, &a.r, &b.r), 1);
    }
    // count and array still agree: the record is usable and releasable
    EXPECT_EQ(small.get(), (triples{{9, 9, 9}}));
    EXPECT_EQ(concat(&small.r, &a.r, &b.r), 0);
    EXPECT_EQ(small.r.count, 3);
  }
}

// Gather packs element i of column j from offset i * b + j * s into position j * a + i, and
// scatter does the reverse. Bytes are compared because == would accept -0.0 for 0.0 and reject a
// NaN that was moved correctly.
TEST(BatchMovers, GatherThenScatterRestoresStridedDataBitForBit) {
  typedef void (*gather_fn)(int64_t, int64_t, double*, double*, int64_t, const double*, const double*, int64_t,
                            int64_t);
  typedef void (*scatter_fn)(int64_t, int64_t, const double*, const double*, int64_t, double*, double*, int64_t,
                             int64_t);
  struct {
    gather_fn g;
    scatter_fn s;
  } builds[] = {{zeb_dft_batch_gather_avx, zeb_dft_batch_scatter_avx},
                {zeb_dft_batch_gather_sse42, zeb_dft_batch_scatter_sse42},
                {zeb_dft_batch_gather_ssse3, zeb_dft_batch_scatter_ssse3},
                {zeb_dft_batch_gather_sse2, zeb_dft_batch_scatter_sse2}};
  struct {
    // The last shape walks backwards: its lowest offset is 3 * -2 + 2 * -9 = -24, well inside the
    // 200 elements kept before the origin.
    int64_t n, k, b, s;
  } shapes[] = {{9, 1, 3, 0}, {7, 8, 8, 1}, {5, 2, 2, 1}, {6, 4, 4, 1}, {5, 3, 1, 7}, {4, 3, -2, -9}};
  for (auto& bld : builds)
    for (auto& sh : shapes) {
      const int64_t span = 200;
      std::vector<double> re(2 * span), im(2 * span);
      for (size_t i = 0; i < re.size(); ++i) re[i] = (double)i + 0.25, im[i] = -(double)i;
      // The special values sit at offset 0, which every shape reads as the first element of its
      // first column.
      re[span] = -0.0;
      im[span] = std::numeric_limits<double>::quiet_NaN();
      double* sr = re.data() + span;  // room for negative strides
      double* si = im.data() + span;
      // The column step exceeds n, leaving a gap between packed columns, and is odd, so
      // neighbouring columns differ in 16-byte alignment.
      int64_t a = 2 * sh.n + 1;
      std::vector<double> cr(a * sh.k), ci(a * sh.k);
      bld.g(sh.n, sh.k, cr.data(), ci.data(), a, sr, si, sh.b, sh.s);
      // Checks the real part only; the imaginary part is covered by the comparison after the
      // scatter.
      for (int64_t j = 0; j < sh.k; ++j)
        for (int64_t i = 0; i < sh.n; ++i)
          ASSERT_EQ(0, std::memcmp(&cr[j * a + i], sr + i * sh.b + j * sh.s, 8));
      // Filled with a value absent from the source, so an element the scatter skipped cannot pass
      // as restored.
      std::vector<double> re2(re.size(), 1e300), im2(im.size(), 1e300);
      bld.s(sh.n, sh.k, cr.data(), ci.data(), a, re2.data() + span, im2.data() + span, sh.b, sh.s);
      for (int64_t j = 0; j < sh.k; ++j)
        for (int64_t i = 0; i < sh.n; ++i) {
          int64_t at = span + i * sh.b + j * sh.s;
          ASSERT_EQ(0, std::memcmp(&re2[at], &re[at], 8));
          ASSERT_EQ(0, std::memcmp(&im2[at], &im[at], 8));
        }
    }
}

TEST(BatchMovers, ScaleMultipliesEveryElement) {
  for (auto scale : {zeb_dft_batch_scale_avx, zeb_dft_batch_scale_sse42, zeb_dft_batch_scale_ssse3,
                     zeb_dft_batch_scale_sse2}) {
    // Seven elements is no multiple of two or four, so a loop over whole vectors of those widths
    // leaves a remainder to handle.
    std::vector<double> re = {1, 2, INFINITY, 4, 5, 6, 7}, im = {-1, -2, -3, -4, -5, -6, -7};
    scale(7, 0.5, re.data(), im.data());
    EXPECT_EQ(re[1], 1.0);
    EXPECT_EQ(im[6], -3.5);
    // A count of 0 must touch nothing: a stray multiplication by this zero factor would turn the
    // 0.5 into 0.
    scale(0, 0.0, re.data(), im.data());
    EXPECT_EQ(re[0], 0.5);
    // Infinity is still infinity after the halving, and infinity times zero is NaN, whereas
    // storing zeros would leave 0.
    scale(7, 0.0, re.data(), im.data());
    EXPECT_TRUE(std::isnan(re[2]));  // multiplied, not filled
  }
}

}  // namespace
