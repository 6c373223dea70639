// Transforms of two and three dimensions (made by the constructor, as the
// composite candidates make them) and repeated commit and free of every
// candidate's descriptors without a leak.
#include <gtest/gtest.h>

#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

// The reference of a dense multi-dimensional transform (innermost first).
std::vector<cld> reference(const std::vector<cd>& x, const std::vector<int64_t>& n, int sign) {
  return zeb_test::ref_dft_nd(x, n, sign);
}

// Passes once through the public create call, which multidim otherwise skips by calling the
// build's constructor itself; the small descriptor is thrown away.
void fill_threading() {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{4}), 0);
  dfti_free_descriptor(&d);
}

// Checks both directions of one descriptor against the reference. Layout and placement are written
// straight into its fields, so they must be in place before the commit.
void multidim(const std::vector<int64_t>& n, bool split, bool in_place) {
  SCOPED_TRACE(testing::Message() << n.size() << "-D " << (split ? "split" : "interleaved")
                                  << (in_place ? " in place" : " out of place"));
  fill_threading();
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, static_cast<int32_t>(n.size()), n.data()), 0);
  // The constructor is called directly, so the candidates the commit may choose from are attached
  // by hand.
  d->candidate_list = build().list;
  if (split) d->complex_storage = DFTI_REAL_REAL_SPLIT;
  d->placement = in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE;
  ASSERT_EQ(d->methods->commit(d), 0);
  int64_t total = 1;
  for (int64_t len : n) total *= len;
  const auto x = zeb_test::random_complex(static_cast<size_t>(total), 5);
  for (int sign : {-1, +1}) {
    const auto ref = reference(x, n, sign);
    // Fresh copies for each sign: an in-place forward run overwrites its input, and the backward
    // run must start from x again.
    std::vector<cd> z = x, out(x.size());
    std::vector<double> re(x.size()), im(x.size()), ore(x.size()), oim(x.size());
    for (size_t k = 0; k < x.size(); ++k) re[k] = x[k].real(), im[k] = x[k].imag();
    auto compute = sign < 0 ? d->compute_forward : d->compute_backward;
    int st;
    // The entry points take four pointers whose meaning depends on layout and placement: split
    // data uses real and imaginary pairs, interleaved data one pointer per array, and unused
    // places are null.
    if (split)
      st = in_place ? compute(d, re.data(), im.data(), nullptr, nullptr) : compute(d, re.data(), im.data(), ore.data(), oim.data());
    else
      st = in_place ? compute(d, z.data(), nullptr, nullptr, nullptr) : compute(d, z.data(), out.data(), nullptr, nullptr);
    ASSERT_EQ(st, 0);
    auto got = [&](size_t k) {
      if (split) return in_place ? cd(re[k], im[k]) : cd(ore[k], oim[k]);
      return in_place ? z[k] : out[k];
    };
    // The tolerance is taken for the product of the lengths, 480 points for {8, 6, 10}, not for a
    // single axis.
    EXPECT_LE(rel_rms(ref, 1, got), bound(static_cast<size_t>(total))) << "sign " << sign;
  }
  // Released through its own method, matching the direct constructor call above.
  d->destroy(d);
}

}  // namespace

TEST(ComplexMultiDim, TwoAndThreeDimensions) {
  for (bool split : {false, true})
    for (bool in_place : {true, false}) {
      multidim({12, 5}, split, in_place);
      multidim({8, 6, 10}, split, in_place);
      // Four dimensions, 3*4*5*6 = 360 points.
      multidim({3, 4, 5, 6}, split, in_place);
    }
}

namespace {

// One configuration of each candidate: commit, compute both ways, commit
// again, free.
void round_trip(int64_t n, void (*configure)(dfti_descriptor*)) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  configure(d);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  // Room for the largest layout in kScenarios: the split batch of 30 has 304 doubles, so each half
  // has 152, and its last input transform ends at 2*31 + 30 = 92.
  std::vector<double> a(static_cast<size_t>(8 * n + 64), 0.5), b(a.size(), 0.0);
  const bool split = d->complex_storage == DFTI_REAL_REAL_SPLIT;
  double* a_im = a.data() + a.size() / 2;
  double* b_im = b.data() + b.size() / 2;
  // The argument count must match layout and placement. Only the status is checked here, not the
  // values.
  if (d->placement == DFTI_IN_PLACE_MODE) {
    EXPECT_EQ(split ? dfti_compute_forward(d, a.data(), a_im) : dfti_compute_forward(d, a.data()), 0);
    EXPECT_EQ(split ? dfti_compute_backward(d, a.data(), a_im) : dfti_compute_backward(d, a.data()), 0);
  } else {
    EXPECT_EQ(split ? dfti_compute_forward(d, a.data(), a_im, b.data(), b_im) : dfti_compute_forward(d, a.data(), b.data()), 0);
    EXPECT_EQ(split ? dfti_compute_backward(d, b.data(), b_im, a.data(), a_im) : dfti_compute_backward(d, b.data(), a.data()), 0);
  }
  // Committing again with nothing changed replaces a live plan, so blocks the first commit failed
  // to give back would show in the leak count.
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// One value of a scenario's configuration, which the descriptor must accept.
template <class T>
void set(dfti_descriptor* d, int32_t param, T value) {
  // T is deduced by value, so a stride array arrives here as a pointer.
  EXPECT_EQ(dfti_set_value(d, param, value), 0) << "parameter " << param;
}

// Static storage, because the descriptor keeps the pointer after configure returns and the second
// commit uses it again. Slot 1 is never written and stays null after the single candidate.
const zeb_dft_commit_candidate* g_only[2];

// configure is a plain function pointer, so the lambdas below cannot capture; that is why the
// Bluestein row goes through g_only.
struct Scenario {
  const char* name;
  int64_t n;
  void (*configure)(dfti_descriptor*);
};

// Stride arrays hold the offset first, then the stride. The split batch uses unequal distances:
// inputs start at 0, 31 and 62, outputs at 0, 30 and 60.
const Scenario kScenarios[] = {
    {"single transform", 93, [](dfti_descriptor*) {}},
    {"generic, offset", 1024, [](dfti_descriptor* d) { const int64_t s[2] = {1, 1}; set(d, DFTI_INPUT_STRIDE_ARRAY, s); }},
    {"generic batch", 100, [](dfti_descriptor* d) { set(d, DFTI_TRANSFORM_COUNT, int64_t{3}); set(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{100}); set(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{100}); }},
    {"generic, unordered", 6000, [](dfti_descriptor* d) { set(d, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED); set(d, DFTI_TRANSFORM_COUNT, int64_t{1}); }},
    {"user threads", 1000, [](dfti_descriptor* d) { set(d, DFTI_NUMBER_OF_USER_THREADS, int64_t{3}); set(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE); const int64_t s[2] = {2, 1}; set(d, DFTI_INPUT_STRIDE_ARRAY, s); }},
    {"Bluestein", 5000, [](dfti_descriptor* d) { g_only[0] = build().bluestein; d->candidate_list = g_only; }},
    {"split batch", 30, [](dfti_descriptor* d) { set(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT); set(d, DFTI_TRANSFORM_COUNT, int64_t{3}); set(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{31}); set(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE); set(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{30}); }},
};

}  // namespace

TEST(ComplexLeaks, RepeatedCommitAndFreeOfEveryCandidate) {
  // Installed before the first descriptor and kept to the end of the test. Only blocks from the
  // library's hooks count, not the test's own vectors.
  Allocations a;
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    round_trip(s.n, s.configure);  // warms the per-thread buffer caches
    // A baseline rather than zero, since cached buffers stay live between runs.
    const int64_t before = a.blocks();
    for (int i = 0; i < 3; ++i) round_trip(s.n, s.configure);
    EXPECT_EQ(a.blocks(), before);
  }
  // The composite split candidates, through a three-dimensional descriptor.
  multidim({8, 6, 10}, true, false);
  // The call above serves as the warm-up, so its cached blocks belong to the baseline.
  const int64_t before = a.blocks();
  for (int i = 0; i < 3; ++i) multidim({8, 6, 10}, true, false);
  EXPECT_EQ(a.blocks(), before);
}
