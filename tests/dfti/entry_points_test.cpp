// The public entry points: argument checks, bad descriptors, the data
// pointers a compute call passes on, and the internal status mapping.
#include <gtest/gtest.h>

#include <cstring>

#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"
#include "tests/service/child.h"

namespace {

// The tests drive the public create, set, commit, compute and free calls and check the status each
// answers. Where a test needs to see what a compute call hands on, the descriptor is made with
// g_list, whose one candidate is a test double, and last_compute() then shows the direction and
// the data pointers. Compute needs a commit first, and again after a setting changes. Several
// tests write descriptor fields by hand to reach a state directly, and put back what matters
// before the free. The last ones check the status mapping and the method tables of the six builds.
zeb_test::Candidate g_accept = zeb_test::make_candidate('A', 0);
const zeb_dft_commit_candidate* const g_list[] = {&g_accept.record, nullptr};

TEST(Create, RefusesBadDomainsAndLengthsAndLeavesTheHandleNull) {
  const struct { int32_t domain; int64_t length; int64_t status; } cases[] = {
      {34, 6, 2}, {DFTI_COMPLEX_DOMAIN, 0, 2}, {DFTI_COMPLEX_DOMAIN, -1, 2},
      {DFTI_REAL, 0, 2}, {DFTI_REAL, INT64_MIN, 2}};
  for (const auto& c : cases) {
    // Starting from a non-null value proves that the failing call itself writes null; the pointer
    // is only compared, not followed.
    dfti_descriptor* d = reinterpret_cast<dfti_descriptor*>(&g_accept);  // not null before
    EXPECT_EQ(dfti_create_descriptor_1d_double(&d, c.domain, c.length), c.status)
        << c.domain << " " << c.length;
    EXPECT_EQ(d, nullptr);
  }
  // With no place to store a handle the answer is 3, although the domain and length are valid.
  EXPECT_EQ(dfti_create_descriptor_1d_double(nullptr, DFTI_COMPLEX_DOMAIN, int64_t{6}), 3);
}

TEST(Create, MakesADescriptorOfTheProcessorClassWithAFilledThreadingRecord) {
  for (int32_t domain : {DFTI_COMPLEX_DOMAIN, DFTI_REAL}) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, domain, int64_t{6}), 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->forward_domain, domain);
    EXPECT_NE(d->candidate_list, nullptr);
    ASSERT_NE(d->threading, nullptr);
    EXPECT_NE(d->threading->fft_max_threads, nullptr);
    EXPECT_NE(d->threading->cache_size, nullptr);
    const int cls = zeb_serv_cpu_type();
    // The processor class is used directly as the index, so the order of this table must follow
    // the values zeb_serv_cpu_type() answers.
    const zeb_dft_descriptor_methods* tables[6] = {
        &zeb_dft_descriptor_methods_sse2, &zeb_dft_descriptor_methods_sse3,
        &zeb_dft_descriptor_methods_ssse3, &zeb_dft_descriptor_methods_sse42,
        &zeb_dft_descriptor_methods_avx, &zeb_dft_descriptor_methods_avx2};
    EXPECT_EQ(d->methods, tables[cls]);
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
    EXPECT_EQ(d, nullptr);
  }
}

TEST(Free, NullHandlePointerAndNullOrStaleDescriptors) {
  // A null pointer to the handle answers 3, while a handle that is itself null answers 5.
  EXPECT_EQ(dfti_free_descriptor(nullptr), 3);
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_free_descriptor(&d), 5);
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{8}), 0);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  EXPECT_EQ(dfti_free_descriptor(&d), 5);  // the handle was nulled
}

TEST(Entry, WrongMagicIsABadDescriptorEverywhere) {
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 8, g_list);
  ASSERT_NE(d, nullptr);
  // Committing first makes sure that the 5 from the compute calls comes from the magic, as an
  // uncommitted descriptor would answer 2.
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  d->magic ^= 1;
  double data[16] = {};
  int32_t state;
  EXPECT_EQ(dfti_commit_descriptor(d), 5);
  EXPECT_EQ(dfti_compute_forward(d, data), 5);
  EXPECT_EQ(dfti_compute_backward(d, data), 5);
  EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{44}), 5);
  EXPECT_EQ(dfti_get_value(d, DFTI_COMMIT_STATE, &state), 5);
  // The refused free must leave both the handle and the memory alone, because the next lines
  // restore the magic through the handle and free it properly.
  EXPECT_EQ(dfti_free_descriptor(&d), 5);
  d->magic ^= 1;
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  EXPECT_EQ(dfti_commit_descriptor(nullptr), 5);
  EXPECT_EQ(dfti_compute_forward(nullptr, data), 5);
}

TEST(Compute, UncommittedAnswersTwoAndCommittedPassesExactlyTheLayoutsPointers) {
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 8, g_list);
  ASSERT_NE(d, nullptr);
  double a[16], b[16], c[16], e[16];
  EXPECT_EQ(dfti_compute_forward(d, a), 2);
  EXPECT_EQ(dfti_compute_backward(d, a), 2);

  const struct { int32_t count; int taken; } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}};
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  for (const auto& k : cases) {
    // The count is written straight into the committed descriptor, so one descriptor can stand for
    // each layout.
    d->data_argument_count = k.count;
    void* given[4] = {a, b, c, e};
    // All four pointers are given each time, so the entry has to choose by the count: with 2, a
    // and b arrive and the other two are null. A count of 5 still takes four.
    ASSERT_EQ(dfti_compute_backward(d, a, b, c, e), 0);
    EXPECT_EQ(zeb_test::last_compute().forward, 0);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(zeb_test::last_compute().p[i], i < k.taken ? given[i] : nullptr) << k.count << i;
  }
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{DFTI_NOT_INPLACE}), 0);
  // The loop left the count at 5. The next call gives two pointers and expects the third to arrive
  // as null, so this commit has to set the count anew for the layout.
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_EQ(dfti_compute_forward(d, a, b), 0);
  EXPECT_EQ(zeb_test::last_compute().forward, 1);
  EXPECT_EQ(zeb_test::last_compute().p[1], b);
  EXPECT_EQ(zeb_test::last_compute().p[2], nullptr);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// A descriptor for one user thread with a workspace refuses a call while
// another holds the workspace, and gives the flag back after a call; several
// user threads, or no workspace, never consult it.  Each count of arrays
// takes its own path through the entry.
TEST(Compute, ABusyWorkspaceAnswersEightOnEveryPathAndOnlyWhereItIsShared) {
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 8, g_list);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  double a[16], b[16], c[16], e[16], scratch[16];
  // Only the first row is refused: one user thread, a workspace and a raised flag. The others each
  // change one of these conditions, and the call goes through.
  const struct { int32_t user_threads; bool workspace; int32_t busy; int64_t status; } cases[] = {
      {1, true, 1, 8}, {1, true, 0, 0}, {2, true, 1, 0}, {1, false, 1, 0}};
  for (int32_t count : {1, 2, 4})
    for (const auto& k : cases) {
      d->data_argument_count = count;
      d->user_threads = k.user_threads;
      d->workspace = k.workspace ? scratch : nullptr;
      d->compute_busy = k.busy;
      // Clearing the record puts `forward` at -1, so a refused call can be seen not to have
      // reached the candidate, while one that did leaves 1.
      zeb_test::last_compute() = {};
      EXPECT_EQ(dfti_compute_forward(d, a, b, c, e), k.status) << count << " " << k.user_threads << k.busy;
      EXPECT_EQ(zeb_test::last_compute().forward, k.status == 0 ? 1 : -1) << count;
      EXPECT_EQ(d->compute_busy, k.busy) << "a call leaves the flag as it found it";
    }
  // The workspace is an array on this function's stack, so it is detached before the descriptor is
  // freed.
  d->workspace = nullptr;
  d->compute_busy = 0;
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// A call that held the workspace when the process forked runs on a thread
// the child does not have: there the workspace is free, in the parent not.
TEST(Compute, AWorkspaceHeldWhenTheProcessForkedIsFreeInTheChild) {
  dfti_descriptor* d = zeb_test::create(DFTI_COMPLEX_DOMAIN, 8, g_list);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  double a[16], b[16], scratch[16];
  d->data_argument_count = 2;
  d->workspace = scratch;
  // The mark is set before the fork, so the child inherits it in its copy of the descriptor. What
  // the child does to that copy does not reach the parent, whose own call afterwards still finds
  // the workspace held and answers 8.
  d->compute_busy = zeb_dft_busy_mark();
  // The child's exit code carries the status of its compute call, so 0 means that the call was
  // accepted there.
  const int code = zeb_test::run_in_child([&] { return static_cast<int>(dfti_compute_forward(d, a, b)); }, 5).exit_code;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dfti_compute_forward(d, a, b), 8);
  d->workspace = nullptr;
  d->compute_busy = 0;
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

TEST(Status, InternalCodesMapToPublicOnes) {
  // Besides 0, only -9 has an answer of its own here, 1; the other negative codes and the positive
  // 3 all give 7.
  const struct { int32_t internal; int32_t expected; } cases[] = {
      {0, 0}, {-9, 1}, {-6, 7}, {-8, 7}, {-15, 7}, {-16, 7}, {-17, 7}, {3, 7}};
  for (const auto& c : cases) EXPECT_EQ(zeb_dft_prim_status_to_dfti(c.internal), c.expected) << c.internal;
  EXPECT_EQ(zeb_dft_noop(), 0);
}

}  // namespace

namespace {

TEST(MethodTables, EveryBuildFillsAllTwentySlots) {
  const zeb_dft_descriptor_methods* tables[6] = {
      &zeb_dft_descriptor_methods_sse2, &zeb_dft_descriptor_methods_sse3,
      &zeb_dft_descriptor_methods_ssse3, &zeb_dft_descriptor_methods_sse42,
      &zeb_dft_descriptor_methods_avx, &zeb_dft_descriptor_methods_avx2};
  // The copy below reads the table as a plain array of 20 function pointers. If a slot is added or
  // removed, this stops the build, so the copy cannot miss a slot or read past the end.
  static_assert(sizeof(zeb_dft_descriptor_methods) == 20 * sizeof(void (*)()), "20 slots");
  for (int k = 0; k < 6; ++k) {
    void (*slots[20])();
    std::memcpy(slots, tables[k], sizeof slots);
    for (int s = 0; s < 20; ++s) EXPECT_NE(slots[s], nullptr) << "build " << k << " slot " << s;
  }
}

}  // namespace
