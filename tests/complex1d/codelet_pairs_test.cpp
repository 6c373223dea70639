// Batches of short transforms through the public interface keep the bits of
// the committed node kernel called once per transform, at every length of
// the whole-transform codelets.  The AVX builds' batch loops take pairs of
// transforms in the two halves of each register and an odd last one alone,
// so the rows mix odd and even counts, in place and out of place, distances
// beyond the transform, a stride (which leaves the loop) and a scale (which
// the loop does not take).  One row is held to the long-double reference
// too, and every gap between transforms keeps its value.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

constexpr double kGap = -7.25;

struct Layout {
  int64_t count;
  bool in_place;
  int64_t in_pad, out_pad;  // complex values between one transform and the next
  int64_t stride;
  double scale;
  bool reference;  // held to the long-double reference as well
};

const Layout kLayouts[] = {
    {7, false, 0, 0, 1, 1.0, true},  {8, false, 1, 3, 1, 1.0, false}, {3, false, 0, 0, 1, 1.0, false},
    {5, true, 2, 2, 1, 1.0, false},  {6, true, 0, 0, 1, 1.0, false},  {4, false, 0, 1, 2, 1.0, false},
    {5, false, 1, 0, 1, 0.5, false},
};

TEST(CodeletPairs, BatchesKeepTheMembersBits) {
  for (int64_t n = 2; n <= 64; ++n)
    for (const Layout& l : kLayouts)
      for (const int sign : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << "N=" << n << " count " << l.count << (l.in_place ? " in place" : "")
                                        << " pads " << l.in_pad << "," << l.out_pad << " stride " << l.stride
                                        << " scale " << l.scale << (sign < 0 ? " forward" : " backward"));
        const int64_t din = l.stride * n + l.in_pad, dout = l.in_place ? din : l.stride * n + l.out_pad;
        const int64_t strides[2] = {0, l.stride};
        dfti_descriptor* d = nullptr;
        ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, l.count), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, din), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, dout), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, l.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
        ASSERT_EQ(dfti_set_value(d, sign < 0 ? DFTI_FORWARD_SCALE_FACTOR : DFTI_BACKWARD_SCALE_FACTOR, l.scale), 0);
        ASSERT_EQ(dfti_commit_descriptor(d), 0);
        const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(l.count * din), 90 + n);
        std::vector<cd> in = x, out(static_cast<size_t>(l.count * dout), cd(kGap, kGap));
        auto gap = [&](int64_t j) { return j % l.stride != 0 || j >= l.stride * n; };
        for (int64_t t = 0; t < l.count; ++t)
          for (int64_t j = 0; j < din; ++j)
            if (gap(j)) in[t * din + j] = cd(kGap, kGap);
        auto compute = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
        ASSERT_EQ(l.in_place ? compute(d, in.data()) : compute(d, in.data(), out.data()), 0);
        const cd* y = l.in_place ? in.data() : out.data();
        const zeb_dft_kernel k = sign < 0 ? d->plan.node_forward : d->plan.node_backward;
        ASSERT_NE(k, nullptr);
        std::vector<cd> a(n), b(n);
        for (int64_t t = 0; t < l.count; ++t) {
          SCOPED_TRACE(testing::Message() << "transform " << t);
          for (int64_t j = 0; j < n; ++j) a[j] = x[t * din + j * l.stride];
          ASSERT_EQ(k(a.data(), b.data(), d, nullptr), 0);
          for (int64_t j = 0; j < dout; ++j) {
            const cd want = gap(j) ? cd(kGap, kGap) : b[j / l.stride];
            EXPECT_EQ(std::memcmp(&y[t * dout + j], &want, sizeof(cd)), 0) << "at " << j;
          }
          if (!l.reference) continue;
          const auto ref = zeb_test::ref_dft(a, sign);
          EXPECT_LE(rel_rms(ref, l.scale, [&](size_t j) { return y[t * dout + j]; }), bound(n));
        }
        EXPECT_EQ(dfti_free_descriptor(&d), 0);
      }
}

}  // namespace
