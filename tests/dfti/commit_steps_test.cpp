// The generic commit steps on descriptors the library's own candidate lists
// commit: derived thread count, large-transform slots and the cache
// footprint flag.
#include <gtest/gtest.h>

#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"

namespace {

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
    EXPECT_EQ(d->large_forward, nullptr);
    EXPECT_EQ(d->large_backward, nullptr);
    // Committing again builds afresh on the released state.
    EXPECT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(d->thread_count, 1);
    dfti_free_descriptor(&d);
  }
}

}  // namespace
