// The generic commit steps on descriptors the library's own candidate lists
// commit: derived thread count, large-transform slots, the cache footprint
// flag and the plan record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"
#include "tests/service/fake_machine.h"

namespace {

// The program's teams of four on any machine: where it has fewer processors
// the library's probe is shown four, and the budget has the caller run the
// members it holds back.
const bool g_four_shown = zeb_test::ensure_processors(4);

dfti_descriptor* commit(int32_t domain, int64_t n, int64_t user_threads) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, domain, n), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, user_threads), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  return d;
}

TEST(CommitSteps, FootprintFlagComparesTheSquareWithTheCacheOfAtLeastOneMebibyte) {
  // 16 N^2 (complex) or 8 N^2 (real) bytes against max(last-level cache, 1 MiB):
  // at most 1 MiB never counts as large, 4 GiB always does.  The real lengths
  // are ones the generic candidate commits on any team (the large parallel
  // real candidate takes even lengths on several threads and keeps no flag).
  const struct { int32_t domain; int64_t n; bool large; } cases[] = {
      {DFTI_COMPLEX_DOMAIN, 256, false}, {DFTI_COMPLEX_DOMAIN, 16384, true},
      {DFTI_REAL, 362, false}, {DFTI_REAL, 32769, true}};
  for (const auto& c : cases) {
    dfti_descriptor* d = commit(c.domain, c.n, 1);
    EXPECT_EQ((d->flags & ZEB_DFT_FLAG_LARGE_FOOTPRINT) != 0, c.large) << c.domain << " " << c.n;
    dfti_free_descriptor(&d);
  }
}

TEST(CommitSteps, SeveralUserThreadsGetOneLibraryThreadAndNoLargeDriver) {
  for (int32_t domain : {DFTI_COMPLEX_DOMAIN, DFTI_REAL}) {
    dfti_descriptor* d = commit(domain, 1 << 13, 2);
    EXPECT_EQ(d->thread_count, 1) << domain;
    EXPECT_EQ(d->plan.large_forward, nullptr);
    EXPECT_EQ(d->plan.large_backward, nullptr);
    // Committing again builds afresh on the released state.
    EXPECT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(d->thread_count, 1);
    dfti_free_descriptor(&d);
  }
}

// A multi-dimensional descriptor of the class in force, lengths innermost
// first, with the complex candidate list of the public create.
dfti_descriptor* complex_nd(std::vector<int64_t> lengths) {
  dfti_descriptor* one = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&one, DFTI_COMPLEX_DOMAIN, int64_t{4}), 0);
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN,
                                             static_cast<int32_t>(lengths.size()), lengths.data()),
            0);
  d->candidate_list = one->candidate_list;
  dfti_free_descriptor(&one);
  return d;
}

std::vector<zeb_dft_plan> plans(const dfti_descriptor* d) {
  std::vector<zeb_dft_plan> p;
  for (; d != nullptr; d = d->next) p.push_back(d->plan);
  return p;
}

bool same_plans(const std::vector<zeb_dft_plan>& a, const std::vector<zeb_dft_plan>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(zeb_dft_plan)) == 0;
}

// Commit writes the scales into the plan of the scale node alone (the
// smallest length above 1) and the team into the root's; compute only
// reads the plan, and a commit after a new scale writes it anew.
TEST(CommitSteps, ThePlanHoldsTheScalesAndTheTeamAndComputeOnlyReadsIt) {
  const struct { std::vector<int64_t> lengths; size_t scale_node; int64_t user_threads; } cases[] = {
      {{64}, 0, 1}, {{1000}, 0, 2}, {{7, 4}, 1, 1}, {{4, 7}, 0, 1}, {{9, 3, 5}, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lengths.size() << "-D, first length " << c.lengths[0]);
    dfti_descriptor* d = complex_nd(c.lengths);
    int64_t points = 1;
    for (int64_t n : c.lengths) points *= n;
    ASSERT_EQ(dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, c.user_threads), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 0.5), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 0.25), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    const std::vector<zeb_dft_plan> planned = plans(d);
    ASSERT_EQ(planned.size(), c.lengths.size());
    for (size_t i = 0; i < planned.size(); ++i) {
      const bool scaled = i == c.scale_node;
      EXPECT_EQ(planned[i].forward_scale, scaled ? 0.5 : 1.0) << i;
      EXPECT_EQ(planned[i].backward_scale_single, scaled ? 0.25f : 1.0f) << i;
    }
    EXPECT_EQ(planned[0].team.count, d->thread_count);
    EXPECT_EQ(planned[0].team.kind, c.user_threads > 1     ? ZEB_DFT_TEAM_USER_SLOTS
                                    : d->thread_count > 1 ? ZEB_DFT_TEAM_LIBRARY
                                                          : ZEB_DFT_TEAM_CALLER);
    // An impulse at the origin gives the forward scale in every bin.
    std::vector<double> x(2 * static_cast<size_t>(points), 0.0);
    x[0] = 1.0;
    ASSERT_EQ(dfti_compute_forward(d, x.data()), 0);
    for (size_t k = 0; k < x.size(); k += 2) ASSERT_EQ(x[k], 0.5) << k;
    ASSERT_EQ(dfti_compute_backward(d, x.data()), 0);
    EXPECT_TRUE(same_plans(plans(d), planned));
    ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 2.0), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(d->next == nullptr ? d->plan.forward_scale : plans(d)[c.scale_node].forward_scale, 2.0);
    dfti_free_descriptor(&d);
  }
}

// The kernels the commit chose sit in the plan beside the scales and the
// team: the node pair, a single transform's drivers on a team and the real
// node pair read the same after computes in both directions.
TEST(CommitSteps, ComputeLeavesThePlannedKernelsAsCommitted) {
  const struct { int32_t domain; int64_t n, cap; int32_t placement; } cases[] = {
      {DFTI_COMPLEX_DOMAIN, 1024, 1, DFTI_NOT_INPLACE},
      {DFTI_COMPLEX_DOMAIN, 1 << 20, 4, DFTI_NOT_INPLACE},
      {DFTI_COMPLEX_DOMAIN, 1 << 20, 4, DFTI_IN_PLACE_MODE},
      {DFTI_REAL, 1000, 1, DFTI_NOT_INPLACE},
      {DFTI_REAL, 4096, 2, DFTI_IN_PLACE_MODE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.domain == DFTI_REAL ? "real " : "complex ") << c.n << " cap " << c.cap
                                    << (c.placement == DFTI_IN_PLACE_MODE ? " in place" : ""));
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, c.domain, c.n), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, c.cap), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, c.placement), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    SCOPED_TRACE(zeb_test::plan_of(d));
    if (c.domain == DFTI_REAL) {
      EXPECT_NE(d->plan.real_node_forward, nullptr);
    } else if (c.cap > 1) {
      EXPECT_GT(d->plan.team.count, 1);
      EXPECT_NE(d->plan.large_forward, nullptr);
    }
    const std::vector<zeb_dft_plan> planned = plans(d);
    std::vector<double> x(2 * static_cast<size_t>(c.n) + 2, 0.25), y(x.size(), 0.0);
    if (c.placement == DFTI_IN_PLACE_MODE) {
      ASSERT_EQ(dfti_compute_forward(d, x.data()), 0);
      ASSERT_EQ(dfti_compute_backward(d, x.data()), 0);
    } else {
      ASSERT_EQ(dfti_compute_forward(d, x.data(), y.data()), 0);
      ASSERT_EQ(dfti_compute_backward(d, y.data(), x.data()), 0);
    }
    EXPECT_TRUE(same_plans(plans(d), planned));
    dfti_free_descriptor(&d);
  }
}

// The strided scale and block scatter rows of the commit-time dispatch
// table, which no driver of the two-factor split calls since its rows are
// placed straight from the columns: reached through the rows, the class
// under test's members scale and place exactly the elements they are given.
TEST(CommitSteps, StridedScaleAndBlockScatterRowsTouchOnlyTheirElements) {
  std::vector<double> x(2 * 9);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 1.0 + static_cast<double>(i);
  const std::vector<double> x0 = x;
  const int64_t n = 3, inc = 3;
  const double half = 0.5;
  zeb_dft_scale_z_strided_dispatch(&n, &half, x.data(), &inc);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], (i / 2) % 3 == 0 ? x0[i] * 0.5 : x0[i]) << i;

  // A 3 x 2 block (leading dimension 4) to stride 2, distance 7.
  const int64_t m = 3, cols = 2, ld = 4, stride = 2, distance = 7;
  std::vector<double> block(2 * ld * cols), dst(2 * 14, -1.0);
  for (size_t i = 0; i < block.size(); ++i) block[i] = 100.0 + static_cast<double>(i);
  std::vector<double> expect = dst;
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < m; ++i)
      for (int part = 0; part < 2; ++part)
        expect[2 * (j * distance + i * stride) + part] = block[2 * (j * ld + i) + part];
  zeb_dft_block_scatter_dispatch(m, cols, block.data(), ld, dst.data(), stride, distance);
  EXPECT_EQ(dst, expect);
}

}  // namespace
