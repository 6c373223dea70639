// Dimension and batch records and the per-dimension chain.
#include <gtest/gtest.h>

#include <vector>

#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"

// These tests check the routines that shape lists of (length, input stride, output stride)
// triples, and the chain of nodes a descriptor builds from its lengths. A list test loads triples
// into a Record, runs one routine on the record in place and compares what is left with an
// expected list, which is what this equality serves. The chain tests mostly go through chained(),
// which sets scales, placement and batch before it builds the chain, because the nodes are
// expected to carry those values. A descriptor that was made is freed by the test that uses it.
static bool operator==(const zeb_dft_dim_triple& a, const zeb_dft_dim_triple& b) {
  return a.length == b.length && a.input_stride == b.input_stride && a.output_stride == b.output_stride;
}

namespace {

using Triples = std::vector<zeb_dft_dim_triple>;

// A record owning a copy of `t`, released at scope end.
struct Record {
  zeb_dft_dims r{};
  explicit Record(const Triples& t) {
    EXPECT_EQ(zeb_dft_dims_init(&r, static_cast<int32_t>(t.size())), 0);
    for (size_t i = 0; i < t.size(); ++i) r.entries[i] = t[i];
  }
  ~Record() { zeb_dft_dims_release(&r); }
  // Reads only the first `count` entries, so triples that a routine dropped or merged away do not
  // show up even if the array still holds them.
  Triples triples() const { return Triples(r.entries, r.entries + r.count); }
};

TEST(Dims, ConstructorFillsUnsetStridesWithRunningProducts) {
  const int64_t lengths[3] = {8, 4, 5};
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 3, lengths), 0);
  // Each stride is the product of the lengths before it: 1, then 8, then 8 * 4 = 32, the same on
  // both sides.
  const Triples expected = {{8, 1, 1}, {4, 8, 8}, {5, 32, 32}};
  EXPECT_EQ(Triples(d->dims.entries, d->dims.entries + 3), expected);
  EXPECT_EQ(Triples(d->normalised_dims.entries, d->normalised_dims.entries + 3), expected);
  dfti_free_descriptor(&d);
  const int64_t with_zero[2] = {8, 0};
  EXPECT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 2, with_zero), 2);
  EXPECT_EQ(d, nullptr);
}

TEST(Dims, DropUnitLengthsKeepsAtLeastOneEntry) {
  // The second case has unit lengths alone: its first triple stays, so the record does not become
  // empty. The third shows that the survivors keep their order.
  const struct { Triples in, out; } cases[] = {
      {{{1, 1, 1}, {5, 2, 2}, {1, 9, 9}}, {{5, 2, 2}}},
      {{{1, 1, 1}, {1, 3, 3}}, {{1, 1, 1}}},
      {{{3, 1, 1}, {1, 3, 3}, {4, 3, 3}}, {{3, 1, 1}, {4, 3, 3}}},
  };
  for (const auto& c : cases) {
    Record r(c.in);
    zeb_dft_dims_drop_unit(&r.r);
    EXPECT_EQ(r.triples(), c.out);
  }
}

TEST(Dims, MergeJoinsContiguousNeighboursOnBothSides) {
  // Two neighbours join when length times stride of the first equals the stride of the second on
  // both sides; the second and third cases break one side each. In the last case 2 * 3 = 6 and 2 *
  // 1 = 2 give {10, 3, 1}, then 10 * 3 = 30 and 10 * 1 = 10 give {70, 3, 1}.
  const struct { Triples in, out; } cases[] = {
      {{{4, 1, 1}, {3, 4, 4}}, {{12, 1, 1}}},
      {{{4, 1, 1}, {3, 5, 4}}, {{4, 1, 1}, {3, 5, 4}}},
      {{{4, 1, 1}, {3, 4, 5}}, {{4, 1, 1}, {3, 4, 5}}},
      {{{2, 3, 1}, {5, 6, 2}, {7, 30, 10}}, {{70, 3, 1}}},
  };
  for (const auto& c : cases) {
    Record r(c.in);
    zeb_dft_dims_merge(&r.r);
    EXPECT_EQ(r.triples(), c.out);
  }
}

TEST(Dims, SortByInputStrideMovesWholeTriplesAndKeepsTies) {
  // The output strides are all different, so they show which triple went where. Lengths 3 and 5
  // tie at input stride 1 and must stay in that order.
  Record r({{2, 8, 100}, {3, 1, 200}, {4, 64, 300}, {5, 1, 400}});
  zeb_dft_dims_sort_by_input_stride(&r.r);
  const Triples expected = {{3, 1, 200}, {5, 1, 400}, {2, 8, 100}, {4, 64, 300}};
  EXPECT_EQ(r.triples(), expected);
}

TEST(Dims, CopyReusesALargeEnoughArrayAndModeOneMirrorsInputStrides) {
  Record big({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  Record small({{7, 2, 9}});
  zeb_dft_dim_triple* kept = big.r.entries;
  ASSERT_EQ(zeb_dft_dims_copy(&big.r, &small.r, 1), 0);
  EXPECT_EQ(big.r.entries, kept);
  // Mode 1 replaces the source's output stride 9 with its input stride 2, and the count falls from
  // three to one.
  EXPECT_EQ(big.triples(), (Triples{{7, 2, 2}}));
  Record two({{1, 4, 5}, {2, 6, 7}});
  // The target was made for one entry and receives two, so the copy has to provide the room; mode
  // 0 keeps the output strides 5 and 7.
  ASSERT_EQ(zeb_dft_dims_copy(&small.r, &two.r, 0), 0);
  EXPECT_EQ(small.triples(), (Triples{{1, 4, 5}, {2, 6, 7}}));
}

// The chain of a descriptor whose normalised shape is `lengths`.
dfti_descriptor* chained(int32_t domain, const std::vector<int64_t>& lengths) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, domain,
                                             static_cast<int32_t>(lengths.size()), lengths.data()),
            0);
  // The two scales differ from each other and from 1, so a test can tell which node carries them
  // and for which direction. Both are exact in single precision too, so they compare with ==.
  d->forward_scale = 0.5;
  d->backward_scale = 0.25;
  d->placement = DFTI_NOT_INPLACE;
  d->batch.entries[0] = {3, 100, 200};
  EXPECT_EQ(zeb_dft_build_dim_chain(d), 0);
  zeb_dft_plan_write(d);  // what an accepting commit then writes
  return d;
}

TEST(Chain, EveryFurtherDimensionIsANodeAndTheSmallestLengthCarriesTheScales) {
  // The scales go to the first of the smallest lengths above 1: {7, 4, 4} picks node 1, and {9, 1,
  // 3} passes over the unit length to node 2. With unit lengths alone the root carries them.
  const struct { std::vector<int64_t> lengths; int scale_node; } cases[] = {
      {{4, 7}, 0}, {{7, 4}, 1}, {{7, 4, 4}, 1}, {{1, 1}, 0}, {{9, 1, 3}, 2}};
  for (const auto& c : cases) {
    dfti_descriptor* r = chained(DFTI_COMPLEX_DOMAIN, c.lengths);
    int64_t product = 1, half_product = 1, longest = 1;
    int i = 0;
    dfti_descriptor* prev = nullptr;
    for (dfti_descriptor* n = r; n != nullptr; prev = n, n = n->next, ++i) {
      SCOPED_TRACE(i);
      const int64_t len = c.lengths[i];
      product *= len;
      // Only the first length is halved: {7, 4, 4} gives 4 * 4 * 4 = 64 against a full product of
      // 112.
      half_product *= i == 0 ? len / 2 + 1 : len;
      if (len > longest) longest = len;
      EXPECT_EQ(n->node_index, i);
      EXPECT_EQ(n->length, len);
      EXPECT_EQ(n->half_length, i == 0 ? len / 2 + 1 : len);
      EXPECT_EQ(n->parent, prev);
      // The root is left out because it holds the product of all lengths, checked after the loop.
      // Later nodes hold the product up to themselves: 9 and then 27 for {9, 1, 3}.
      if (i > 0) {
        EXPECT_EQ(n->input_product, product);
      }
      EXPECT_EQ(n->plan.forward_scale, i == c.scale_node ? 0.5 : 1.0);
      EXPECT_EQ(n->plan.backward_scale_single, i == c.scale_node ? 0.25f : 1.0f);
      EXPECT_EQ(n->placement, DFTI_NOT_INPLACE);
      EXPECT_EQ(n->transform_count, 3);
      EXPECT_EQ(n->output_distance, 200);
      EXPECT_EQ(n->normalised_rank, static_cast<int32_t>(c.lengths.size()));
    }
    EXPECT_EQ(i, static_cast<int>(c.lengths.size()));
    // This needs a second walk, since the longest length is known only once the first has ended.
    for (dfti_descriptor* n = r; n != nullptr; n = n->next) EXPECT_EQ(n->max_length, longest);
    EXPECT_EQ(r->input_product, product);
    EXPECT_EQ(r->half_product, half_product);
    dfti_free_descriptor(&r);
  }
}

TEST(Chain, Log2AndPowerOfTwoFlagOfEachNode) {
  // The logarithm is rounded down: 3000 lies between 2048 and 4096 and gives 11. The last length
  // does not fit in 32 signed bits.
  const struct { int64_t n, log2; int32_t not_pow2; } cases[] = {
      {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {1024, 10, 0}, {2000, 10, 1}, {3000, 11, 1},
      {65536, 16, 0}, {(int64_t{1} << 31) + 1, 31, 1}};
  for (const auto& c : cases) {
    dfti_descriptor* r = chained(DFTI_COMPLEX_DOMAIN, {c.n});
    EXPECT_EQ(r->log2_length, c.log2) << c.n;
    EXPECT_EQ(r->not_power_of_two, c.not_pow2) << c.n;
    dfti_free_descriptor(&r);
  }
}

TEST(Chain, RealTransformsOfMoreThanSevenDimensionsAreNotImplemented) {
  const std::vector<int64_t> lengths(8, 2);
  dfti_descriptor* d = nullptr;
  // The constructor accepts eight dimensions and the chain build refuses them, so this test cannot
  // use chained(), which expects the build to succeed.
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, DFTI_REAL, 8, lengths.data()), 0);
  EXPECT_EQ(zeb_dft_build_dim_chain(d), 6);
  dfti_free_descriptor(&d);
}

}  // namespace
