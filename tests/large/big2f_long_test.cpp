// Long transforms through the public interface against the self-check
// oracle, with the library's own threads (the four-step drivers where they
// apply) and on one thread with the two-factor split preferred (the serial
// split).  The prime cannot be split and goes to its own candidate.
#include <gtest/gtest.h>

#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"
#include "tests/support/self_check.h"

namespace {

using zeb_test::cd;

struct Case {
  int64_t n;
  bool preferred;
};

class Big2fLong : public ::testing::TestWithParam<Case> {};

TEST_P(Big2fLong, MatchesTheSelfCheck) {
  const Case c = GetParam();
  const size_t un = static_cast<size_t>(c.n);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, int32_t{DFTI_NOT_INPLACE}), 0);
  if (c.preferred) {
    ASSERT_EQ(dfti_set_value(d, DFTI_TWO_FACTOR_SELECT, int32_t{DFTI_TWO_FACTOR_PREFERRED}), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
  }
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const double bound = zeb_test::log2_bound(un, 4);
  for (int sign : {-1, +1}) {
    auto r = zeb_test::self_check({un, sign, 1.0, bound}, [&](cd* in, cd* out) -> int64_t {
      return sign < 0 ? dfti_compute_forward(d, in, out) : dfti_compute_backward(d, in, out);
    });
    EXPECT_TRUE(r.ok()) << "n " << c.n << " sign " << sign << ": " << r;
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Big2fLong,
                         ::testing::Values(Case{1 << 20, false}, Case{1 << 22, false}, Case{3 << 20, false},
                                           Case{1000000, false}, Case{10000000, false}, Case{16777259, false},
                                           Case{1 << 22, true}, Case{3 << 20, true}, Case{10000000, true}));

}  // namespace
