// The commit loop over a candidate list, recommit and free: the order the
// candidates are asked in, which answer is reported, and that committed
// state is released exactly once.
#include <gtest/gtest.h>

#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"

namespace {

using zeb_test::asked;
using zeb_test::Candidate;
using zeb_test::make_candidate;

struct ListCase {
  std::vector<Candidate> candidates;
  int64_t status;
  std::string asked;
};

TEST(CommitLoop, AsksInOrderUntilOneAcceptsAndReportsTheFirstFailureOverRefusals) {
  const ListCase cases[] = {
      {{make_candidate('a', 100), make_candidate('b', 7), make_candidate('c', 0), make_candidate('d', 0)}, 0, "abc"},
      {{make_candidate('a', 0), make_candidate('b', 0)}, 0, "a"},
      // A failing generic step followed by a candidate that does not apply:
      // the failure is the answer, not the refusal after it.
      {{make_candidate('g', 1), make_candidate('b', 100)}, 1, "gb"},
      {{make_candidate('a', 101), make_candidate('b', 1), make_candidate('c', 7), make_candidate('d', 100)}, 1,
       "abcd"},
      {{make_candidate('a', 100), make_candidate('b', 5)}, 5, "ab"},
      // Refusals alone: the last one, 100 as 3.
      {{make_candidate('a', 100), make_candidate('b', 101)}, 101, "ab"},
      {{make_candidate('a', 101), make_candidate('b', 100)}, 3, "ab"},
      {{}, 3, ""},
  };
  for (const ListCase& c : cases) {
    std::vector<const zeb_dft_commit_candidate*> list;
    for (const Candidate& k : c.candidates) list.push_back(&k.record);
    list.push_back(nullptr);
    dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 16, list.data());
    ASSERT_NE(d, nullptr);
    asked().clear();
    EXPECT_EQ(dfti_commit_descriptor(d), c.status) << c.asked;
    EXPECT_EQ(asked(), c.asked);
    int32_t state = 0;
    ASSERT_EQ(dfti_get_value(d, DFTI_COMMIT_STATE, &state), 0);
    EXPECT_EQ(state, c.status == 0 ? DFTI_STATE_COMMITTED : DFTI_STATE_UNCOMMITTED);
    if (c.status == 0) {
      EXPECT_EQ(d->committed_candidate, &c.candidates[c.asked.size() - 1].record);
    }
    dfti_free_descriptor(&d);
  }
}

TEST(CommitLoop, NoListAndANonPositiveTransformCountDoNotCommit) {
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 16, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(dfti_commit_descriptor(d), 3);
  Candidate accept = make_candidate('a', 0);
  const zeb_dft_commit_candidate* const list[] = {&accept.record, nullptr};
  d->candidate_list = list;
  for (int64_t count : {int64_t{0}, int64_t{-5}, INT64_MIN}) {
    asked().clear();
    ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
    EXPECT_EQ(dfti_commit_descriptor(d), 3) << count;
    EXPECT_EQ(asked(), "");
  }
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{16}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{16}), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->transform_count, 2);
  dfti_free_descriptor(&d);
}

TEST(CommitLoop, RecommitAndFreeReleaseEverythingTheCommitBuilt) {
  zeb_test::count_allocations();
  const int64_t before = zeb_test::live_blocks();
  Candidate accept = make_candidate('a', 0);
  const zeb_dft_commit_candidate* const list[] = {&accept.record, nullptr};
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 16, list);
  ASSERT_NE(d, nullptr);
  const int64_t created = zeb_test::live_blocks();
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const int64_t committed = zeb_test::live_blocks();
  EXPECT_EQ(committed, created + 1);  // the candidate's state
  // Recommits release the previous state before building anew, also after
  // a configuration change that only uncommitted.
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(zeb_test::live_blocks(), committed);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{44}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(zeb_test::live_blocks(), committed);
  // A new stride releases at once.
  const int64_t strides[2] = {0, 2};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  EXPECT_EQ(zeb_test::live_blocks(), created);
  EXPECT_EQ(d->candidate_state, nullptr);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  EXPECT_EQ(zeb_test::live_blocks(), before);
}

TEST(CommitLoop, NormalisesTheShapeByDomain) {
  Candidate accept = make_candidate('a', 0);
  const zeb_dft_commit_candidate* const list[] = {&accept.record, nullptr};
  const int64_t lengths[3] = {1, 7, 1};  // innermost first
  struct Case { int32_t domain; int32_t rank; int64_t first_length; };
  for (const Case& c : {Case{DFTI_COMPLEX_DOMAIN, 1, 7}, Case{DFTI_REAL, 3, 1}}) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, c.domain, 3, lengths), 0);
    d->candidate_list = list;
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(d->normalised_rank, c.rank) << c.domain;
    EXPECT_EQ(d->length, c.first_length) << c.domain;
    dfti_free_descriptor(&d);
  }
}

TEST(CommitLoop, InPlaceComplexUsesTheInputStridesOnBothSides) {
  Candidate accept = make_candidate('a', 0);
  const zeb_dft_commit_candidate* const list[] = {&accept.record, nullptr};
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 16, list);
  ASSERT_NE(d, nullptr);
  const int64_t in[2] = {0, 3}, out[2] = {1, 5};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{99}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{64}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->input_stride, 3);
  EXPECT_EQ(d->output_stride, 3);
  EXPECT_EQ(d->output_distance, 64);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{DFTI_NOT_INPLACE}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->output_stride, 5);
  EXPECT_EQ(d->output_distance, 99);
  dfti_free_descriptor(&d);
}

TEST(Copy, IsAnUncommittedIndependentDescriptorWithoutItsName) {
  Candidate accept = make_candidate('a', 0);
  const zeb_dft_commit_candidate* const list[] = {&accept.record, nullptr};
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 16, list);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_set_value(d, DFTI_DESCRIPTOR_LABEL, "name"), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 0.5), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  dfti_descriptor* c = nullptr;
  ASSERT_EQ(d->methods->copy(d, &c), 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->commit_state, DFTI_STATE_UNCOMMITTED);
  EXPECT_EQ(c->name[0], 0);
  EXPECT_EQ(c->backward_scale, 0.5);
  EXPECT_NE(c->dims.entries, d->dims.entries);
  double data[32];
  EXPECT_EQ(dfti_compute_forward(c, data), 2);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  ASSERT_EQ(dfti_commit_descriptor(c), 0);
  EXPECT_EQ(dfti_compute_forward(c, data), 0);
  EXPECT_EQ(dfti_free_descriptor(&c), 0);
}

}  // namespace

namespace {

TEST(Create, AnAllocationThatFailsAnswersOneAndFreesWhatWasMade) {
  zeb_test::count_allocations();
  // The record, then the four dimension and batch arrays.
  for (int k = 1; k <= 5; ++k) {
    const int64_t before = zeb_test::live_blocks();
    dfti_descriptor* d = nullptr;
    zeb_test::fail_allocation(k);
    EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{16}), 1) << k;
    zeb_test::fail_allocation(0);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(zeb_test::live_blocks(), before) << k;
  }
  const int64_t before = zeb_test::live_blocks();
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{16}), 0);
  EXPECT_EQ(zeb_test::live_blocks(), before + 5);
  dfti_free_descriptor(&d);
}

}  // namespace

namespace {

// Out of memory at any allocation of a real commit (the library's own
// candidate lists; N = 512 scaled, which the fixed-size candidates of the
// SSE builds refuse) answers 1 unless another candidate still commits, and
// leaves nothing allocated once the descriptor is freed.
TEST(Commit, AnAllocationThatFailsAnswersOneNotTheRefusalsAfterIt) {
  zeb_test::count_allocations();
  for (const int32_t domain : {DFTI_COMPLEX_DOMAIN, DFTI_REAL}) {
    const auto make = [domain] {
      dfti_descriptor* d = nullptr;
      EXPECT_EQ(dfti_create_descriptor_1d_double(&d, domain, int64_t{512}), 0);
      EXPECT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 3.0), 0);
      return d;
    };
    dfti_descriptor* d = make();
    const int64_t before = zeb_test::allocations();
    ASSERT_EQ(dfti_commit_descriptor(d), 0) << domain;
    const int64_t asked = zeb_test::allocations() - before;
    dfti_free_descriptor(&d);
    ASSERT_GT(asked, 0) << domain;
    int failed = 0;
    for (int k = 1; k <= asked; ++k) {
      const int64_t live = zeb_test::live_blocks();
      d = make();
      zeb_test::fail_allocation(k);
      const int32_t status = dfti_commit_descriptor(d);
      zeb_test::fail_allocation(0);
      EXPECT_TRUE(status == 0 || status == 1) << "domain " << domain << " allocation " << k << ": " << status;
      failed += status == 1;
      dfti_free_descriptor(&d);
      EXPECT_EQ(zeb_test::live_blocks(), live) << "domain " << domain << " allocation " << k;
    }
    EXPECT_GT(failed, 0) << domain;
  }
}

}  // namespace
