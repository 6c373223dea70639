// The plan object's AVX2-named compute entries on descriptors that the
// plan-object candidate committed (at classes 4 and 5): in place forward
// and backward and out of place backward against the long-double
// reference.
#include <gtest/gtest.h>

#include <vector>

#include "dft/complex1d/candidates.h"
#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"

extern "C" {
// These prototypes are written by hand with C linkage, so the linker won't catch a mismatch in
// parameters. The calls below pass one array in place, or input then output, and null for the
// rest.
int zeb_dft_z1d_plan_compute_fwd_avx2(dfti_descriptor*, void*, void*, void*, void*);
int zeb_dft_z1d_plan_compute_bwd_avx2(dfti_descriptor*, void*, void*, void*, void*);
int zeb_dft_z1d_plan_compute_bwd_out_avx2(dfti_descriptor*, void*, void*, void*, void*);
}

TEST(PlanEntryNames, Avx2NamesMatchTheReference) {
  const int cls = zeb_test::forced_class();
  if (cls != 4 && cls != 5) GTEST_SKIP() << "the AVX build's plan object serves classes 4 and 5";
  // Counts the length and placement pairs that reach the checks, at most 5 * 2 = 10.
  int hits = 0;
  for (int64_t n : {7, 12, 30, 45, 97}) {
    for (bool in_place : {true, false}) {
      SCOPED_TRACE(testing::Message() << "n " << n << (in_place ? " in place" : " out of place"));
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
      // Without this call the descriptor keeps its default placement, in place.
      if (!in_place) { ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0); }
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      // The entries are called directly, not through the descriptor's own dispatch, so a
      // descriptor that committed another candidate is passed over.
      if (d->committed_candidate == &zeb_dft_z1d_plan_candidate_avx || d->committed_candidate == &zeb_dft_z1d_plan_candidate_avx2) {
        ++hits;
        const std::vector<zeb_test::cd> x = zeb_test::random_complex(n, 3);
        const double bound = zeb_test::log2_bound(n, 4.0);
        std::vector<zeb_test::cd> a = x, y(n);
        if (in_place) {
          ASSERT_EQ(zeb_dft_z1d_plan_compute_fwd_avx2(d, a.data(), nullptr, nullptr, nullptr), 0);
          EXPECT_LE(zeb_test::rel_rms_error(a.data(), zeb_test::ref_dft(x, -1)), bound);
          // The forward call overwrote a, so it is reloaded for the backward result to be compared
          // with the reference of x itself.
          a = x;
          ASSERT_EQ(zeb_dft_z1d_plan_compute_bwd_avx2(d, a.data(), nullptr, nullptr, nullptr), 0);
          EXPECT_LE(zeb_test::rel_rms_error(a.data(), zeb_test::ref_dft(x, +1)), bound);
        } else {
          ASSERT_EQ(zeb_dft_z1d_plan_compute_bwd_out_avx2(d, a.data(), y.data(), nullptr, nullptr), 0);
          EXPECT_LE(zeb_test::rel_rms_error(y.data(), zeb_test::ref_dft(x, +1)), bound);
          // An out-of-place transform must leave its input exactly as it was.
          EXPECT_EQ(a, x);
        }
      }
      dfti_free_descriptor(&d);
    }
  }
  // Keeps the test from passing with nothing compared.
  EXPECT_GT(hits, 0) << "no length took the plan object";
}
