// Layouts that commit and compute refuse, and those they must keep taking:
// two elements of an output (in place, of either side) on one address, a
// position below an array's start, and out of place an output that shares
// bytes with its input.  Each row gives the commit's status and each
// direction's; a direction that answers 0 is held to the long-double
// reference and touches nothing but its output, one that answers 3 leaves
// every array as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "dfti/builds.h"
#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "tests/dfti/layout_calls.h"
#include "tests/support/reference_dft.h"

namespace {

using namespace zeb_layout;

struct Row {
  const char* name;
  Layout layout;
  // Where each pointer passed starts in one buffer, in doubles: input then
  // output (split storage: in_re, in_im, out_re, out_im; in place the first
  // one or two).
  int64_t at[4];
  int64_t commit, forward, backward;
  int64_t shift = 0;  // bytes more on the last pointer of an out-of-place call
};

constexpr int64_t kFar = 4096;  // far enough apart for any row's arrays

const Row kRows[] = {
    // Outputs whose elements meet.
    {"complex 8 x 2, output distance 4", C, OUT, CC, 8, 2, {0, 1}, {0, 1}, 8, 4, {0, kFar}, 3, 0, 0},
    {"complex 8 x 3, output stride 2, distance 1", C, OUT, CC, 8, 3, {0, 1}, {0, 2}, 8, 1, {0, kFar}, 3, 0, 0},
    {"complex in place 16 x 2 at distance 8", C, IN, CC, 16, 2, {0, 1}, {0, 1}, 8, 8, {0}, 3, 0, 0},
    {"split in place 8 x 3, stride 2, distance 1", C, IN, SPLIT, 8, 3, {0, 2}, {0, 2}, 1, 1, {0, kFar}, 3, 0, 0},
    {"real 16 x 2, output distance 4", R, OUT, PACKED, 16, 2, {0, 1}, {0, 1}, 16, 4, {0, kFar}, 3, 0, 0},
    {"real in place 16 x 2, packed rows at distance 16", R, IN, PACKED, 16, 2, {0, 1}, {0, 1}, 16, 16, {0}, 3, 0, 0},
    {"complex in place, a batch with no distance", C, IN, CC, 8, 4, {0, 1}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, input distance 0", C, OUT, CC, 8, 4, {0, 1}, {0, 1}, 0, 8, {0, kFar}, 3, 0, 0},
    {"complex in place, the output distance unread", C, IN, CC, 8, 4, {0, 1}, {0, 1}, 8, 0, {0}, 0, 0, 0},
    {"complex, output distance 0", C, OUT, CC, 8, 4, {0, 1}, {0, 1}, 8, 0, {0, kFar}, 3, 0, 0},
    {"complex in place, stride 0", C, IN, CC, 8, 1, {0, 0}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, output stride 0", C, OUT, CC, 8, 1, {0, 1}, {0, 0}, 0, 0, {0, kFar}, 3, 0, 0},
    {"real, a batch with no distances", R, OUT, CC, 8, 3, {0, 1}, {0, 1}, 0, 0, {0, kFar}, 3, 0, 0},
    {"real in place, output distance 0", R, IN, CC, 8, 3, {0, 1}, {0, 1}, 10, 0, {0}, 3, 0, 0},
    {"real, input stride 0", R, OUT, CC, 8, 1, {0, 0}, {0, 1}, 0, 0, {0, kFar}, 3, 0, 0},
    // Packed in place the input's values serve both sides: their zeros stay refused.
    {"real in place packed, a batch with no input distance", R, IN, PACKED, 16, 3, {0, 1}, {0, 1}, 0, 18, {0}, 3, 0, 0},
    {"real in place packed, input stride 0", R, IN, PACKED, 16, 1, {0, 0}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    // Positions below the array's start.
    {"complex in place, stride -1 at offset 0", C, IN, CC, 8, 1, {0, -1}, {0, 1}, 0, 0, {0}, 3, 0, 0},
    {"complex, output distance -8 at offset 0", C, OUT, CC, 8, 2, {0, 1}, {0, 1}, 8, -8, {0, kFar}, 3, 0, 0},
    {"real, output stride -1 at offset 0", R, OUT, CC, 8, 1, {0, 1}, {0, -1}, 0, 0, {0, kFar}, 3, 0, 0},
    // Each direction of a real layout on its own: the sides swap kinds.
    {"real forward batch, 16 x 2 at distances 16 and 9", R, OUT, CC, 16, 2, {0, 1}, {0, 1}, 16, 9, {0, kFar}, 0, 0, 3},
    {"real backward batch, 16 x 2 at distances 9 and 16 (forward: input windows overlap)", R, OUT, CC, 16, 2, {0, 1},
     {0, 1}, 9, 16, {0, kFar}, 0, 0, 0},
    {"real in place, padded rows of 18 doubles (9 complex values)", R, IN, CC, 16, 2, {0, 1}, {0, 1}, 18, 9, {0}, 0, 0,
     3},
    {"real in place, packed rows of 18 doubles", R, IN, PACKED, 16, 2, {0, 1}, {0, 1}, 18, 18, {0}, 0, 0, 0},
    {"real, output stride -1 at offset 15 (18 packed doubles need 17)", R, OUT, PACKED, 16, 1, {0, 1}, {15, -1}, 0, 0,
     {0, kFar}, 0, 3, 0},
    // Out of place, outputs that share bytes with the input.
    {"complex, output one element past the input", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {0, 2}, 0, 3, 3},
    {"complex, output ending on the input's first value", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {15, 0}, 0, 3, 3},
    {"real, output one double past the input", R, OUT, CC, 16, 1, {0, 1}, {0, 1}, 0, 0, {0, 1}, 0, 3, 3},
    {"split, output imaginary parts over the input real parts", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, 2 * kFar, kFar, 4}, 0, 3, 3},
    {"split, output real parts over the input imaginary parts", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, kFar + 7, 2 * kFar}, 0, 3, 3},
    // Split outputs whose real and imaginary arrays put elements on one address.
    {"split, the output's two arrays one array", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, 2 * kFar, 2 * kFar}, 0, 3, 3},
    {"split, the output's imaginary array half a row into its real one", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, 2 * kFar, 2 * kFar + 4}, 0, 3, 3},
    {"split, the output's real array ending on its imaginary one", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, 2 * kFar + 7, 2 * kFar}, 0, 3, 3},
    {"split 8 x 3 at distance 8, the output's imaginary array a row on", C, OUT, SPLIT, 8, 3, {0, 1}, {0, 1}, 8, 8,
     {0, kFar, 2 * kFar, 2 * kFar + 8}, 0, 3, 3},
    // The output's reach is 7 doubles and 7 bytes: its imaginary array that
    // far on overlaps the real array's last double by one byte.
    {"split, the output's imaginary array on its real one's last byte", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, kFar, 2 * kFar, 2 * kFar + 7}, 0, 3, 3, 7},
    // The output's reach, not the input's, bounds where its parts may meet:
    // at stride 2 the parts meet at 10, 12 and 14 doubles on.
    {"split, output stride 2, the output's imaginary array 10 doubles on", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 2}, 0, 0,
     {0, kFar, 2 * kFar, 2 * kFar + 10}, 0, 3, 3},
    {"split in place, the real and imaginary arrays one array", C, IN, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0, {0, 0}, 0, 3,
     3},
    {"split in place, the imaginary array half a row into the real one", C, IN, SPLIT, 8, 1, {0, 1}, {0, 1}, 0, 0,
     {0, 4}, 0, 3, 3},
    {"split in place 8 x 3 at distance 8, the imaginary array a row on", C, IN, SPLIT, 8, 3, {0, 1}, {0, 1}, 8, 8,
     {0, 8}, 0, 3, 3},
    {"split in place at stride 2, the imaginary array two doubles on", C, IN, SPLIT, 8, 1, {0, 2}, {0, 2}, 0, 0,
     {0, 2}, 0, 3, 3},
    // Layouts that stay legal.
    {"complex, batch at distance 8", C, OUT, CC, 8, 3, {0, 1}, {0, 1}, 8, 8, {0, kFar}, 0, 0, 0},
    {"complex, interleaved batch: stride 3, distance 1", C, OUT, CC, 8, 3, {0, 3}, {0, 3}, 1, 1, {0, kFar}, 0, 0, 0},
    {"complex in place, columns of a 4 x 4 array", C, IN, CC, 4, 4, {0, 4}, {0, 4}, 1, 1, {0}, 0, 0, 0},
    {"complex, input stride -1, distance -8 from offset 15", C, OUT, CC, 8, 2, {15, -1}, {0, 2}, -8, 16, {0, kFar}, 0,
     0, 0},
    {"complex, overlapping input windows at distance 4", C, OUT, CC, 8, 3, {0, 1}, {0, 1}, 4, 8, {0, kFar}, 0, 0, 0},
    {"complex, one array for both sides laid out alike", C, OUT, CC, 8, 2, {1, 1}, {1, 1}, 9, 9, {0, 0}, 0, 0, 0},
    {"complex, output right after the input", C, OUT, CC, 8, 1, {0, 1}, {0, 1}, 0, 0, {0, 16}, 0, 0, 0},
    {"complex in place, stride -1 at offset 7", C, IN, CC, 8, 1, {7, -1}, {0, 1}, 0, 0, {0}, 0, 0, 0},
    {"complex in place, an unread output stride beyond 64 bits", C, IN, CC, 8, 1, {0, 1}, {0, INT64_MAX / 4}, 0, 0,
     {0}, 0, 0, 0},
    {"complex in place, an unread output distance beyond 64 bits", C, IN, CC, 8, 3, {0, 1}, {0, 1}, 8, INT64_MAX / 4,
     {0}, 0, 0, 0},
    {"split, four arrays apart", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8, {0, kFar, 2 * kFar, 3 * kFar}, 0, 0, 0},
    {"split, one pair of arrays for both sides", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8, {0, kFar, 0, kFar}, 0, 0,
     0},
    {"real, one transform, unit strides", R, OUT, CC, 16, 1, {0, 1}, {0, 1}, 0, 0, {0, kFar}, 0, 0, 0},
    // Split arrays that interleave without sharing an address, and one
    // array read for both input parts.
    {"split in place at stride 2, the imaginary array one double on", C, IN, SPLIT, 8, 1, {0, 2}, {0, 2}, 0, 0, {0, 1},
     0, 0, 0},
    {"split, the output's arrays interleaved at stride 2", C, OUT, SPLIT, 8, 1, {0, 1}, {0, 2}, 0, 0,
     {0, kFar, 2 * kFar, 2 * kFar + 1}, 0, 0, 0},
    {"split 8 x 3, rows taking turns at distance 16", C, OUT, SPLIT, 8, 3, {0, 1}, {0, 1}, 16, 16,
     {0, 8, 2 * kFar, 2 * kFar + 8}, 0, 0, 0},
    {"split in place 8 x 3, rows taking turns at distance 16", C, IN, SPLIT, 8, 3, {0, 1}, {0, 1}, 16, 16, {0, 8}, 0,
     0, 0},
    {"split, one array for both input parts", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8, {0, 0, 2 * kFar, 3 * kFar}, 0,
     0, 0},
    {"split, the input's real array also the output's", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8,
     {0, kFar, 0, 2 * kFar}, 0, 0, 0},
    {"split, the input's imaginary array also the output's", C, OUT, SPLIT, 8, 2, {0, 1}, {0, 1}, 8, 8,
     {0, kFar, 2 * kFar, kFar}, 0, 0, 0},
};

// One direction of a committed row on fresh data: its status, and what the
// status promises.
void check_direction(dfti_descriptor* d, const Row& r, bool forward, int64_t expected) {
  SCOPED_TRACE(forward ? "forward" : "backward");
  // Room below the arrays for a layout that reaches there.
  const Arrays arrays{{r.at[0], r.at[1], r.at[2], r.at[3]}, kFar, 5 * kFar, r.shift};
  const Outcome o = run_direction(d, r.layout, arrays, forward);
  ASSERT_EQ(o.status, expected);
  if (expected != 0) {
    EXPECT_TRUE(o.unchanged) << "a refused call wrote";
    return;
  }
  EXPECT_LE(o.error, zeb_test::log2_bound((size_t)r.layout.n, 5.0));
  EXPECT_EQ(o.wrote_outside, -1) << "wrote outside its output";
}

TEST(Layouts, CommitAndComputeRefuseOverlapsAndPositionsBelowTheArray) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, r.layout.domain, r.layout.n), 0);
    ASSERT_EQ(configure(d, r.layout), 0);
    EXPECT_EQ(dfti_commit_descriptor(d), r.commit);
    if (r.commit == 0) {
      check_direction(d, r, true, r.forward);
      check_direction(d, r, false, r.backward);
    }
    dfti_free_descriptor(&d);
  }
}

// The output side of every small batch layout, with steps scaled far beyond
// the lengths too, against a search over all pairs of (element, transform).
TEST(Layouts, CommitRefusesExactlyTheOutputsWhosePairsMeet) {
  const int64_t kScales[] = {1, int64_t{1} << 40};
  for (int64_t scale : kScales)
    for (int64_t n = 1; n <= 6; ++n)
      for (int64_t count = 1; count <= 4; ++count)
        for (int64_t stride = -7; stride <= 7; ++stride)
          for (int64_t distance = -7; distance <= 7; ++distance) {
            const int64_t s = stride * scale, dist = distance * scale;
            bool meet = false;
            for (int64_t a = 0; a < n * count && !meet; ++a)
              for (int64_t b = a + 1; b < n * count && !meet; ++b)
                meet = (a % n) * s + (a / n) * dist == (b % n) * s + (b / n) * dist;
            // The offset keeps every position at or above the start.
            const int64_t offset = (n - 1) * std::abs(s) + (count - 1) * std::abs(dist);
            const int64_t in[2] = {0, 1}, out[2] = {offset, s};
            dfti_descriptor* d = nullptr;
            ASSERT_EQ(dfti_create_descriptor_1d_double(&d, C, n), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, OUT), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n), 0);
            ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, dist), 0);
            EXPECT_EQ(dfti_commit_descriptor(d), meet ? 3 : 0)
                << n << " x " << count << ", output stride " << s << ", distance " << dist;
            dfti_free_descriptor(&d);
          }
}

// Real in place with a packed format: the spectrum lies where the real
// values were, at the input's offset, strides and distance, so whatever
// output values are set (zeros, nonsense, values beyond 64 bits) the layout
// commits and gives the bits of the same layout with output values equal
// to the input's, on the ordinary plans and on a prime that the real plan
// takes by the chirp-z method.
TEST(Layouts, PackedRealInPlaceIgnoresTheOutputValues) {
  const Layout kIgnored[] = {
      {R, IN, PACKED, 16, 3, {0, 1}, {0, 1}, 18, 0},              // a batch whose output distance is left 0
      {R, IN, PACKED, 16, 1, {0, 1}, {0, 0}, 0, 0},               // output stride 0
      {R, IN, PACKED, 15, 2, {3, 2}, {0, 0}, 40, 0},              // odd, strided, output stride and distance 0
      {R, IN, PACKED, 16, 4, {0, 4}, {0, 4}, 1, 0},               // interleaved, output distance 0
      {R, IN, PACKED, 101, 3, {0, 1}, {0, 0}, 102, 0},            // chirp-z prime, output stride and distance 0
      {R, IN, PACKED, 101, 1, {2, 3}, {7, 0}, 0, 0},              // the same strided, one transform
      {R, IN, PACKED, 16, 3, {0, 1}, {1000, -7}, 18, 5},          // nonsense
      {R, IN, PACKED, 16, 1, {0, 1}, {0, INT64_MAX / 4}, 0, 0},   // an output stride beyond 64 bits
      {R, IN, PACKED, 16, 3, {0, 1}, {0, 1}, 18, INT64_MAX / 4},  // an output distance beyond 64 bits
  };
  for (const Layout& ignored : kIgnored) {
    SCOPED_TRACE(testing::Message() << "n " << ignored.n << " x " << ignored.count << ", output offset "
                                    << ignored.out[0] << ", stride " << ignored.out[1] << ", distance "
                                    << ignored.out_distance);
    Layout same = ignored;
    same.out[0] = same.in[0];
    same.out[1] = same.in[1];
    same.out_distance = same.in_distance;
    const Arrays arrays = arrays_for(same);
    dfti_descriptor *d = nullptr, *e = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, R, ignored.n), 0);
    ASSERT_EQ(dfti_create_descriptor_1d_double(&e, R, same.n), 0);
    ASSERT_EQ(configure(d, ignored), 0);
    ASSERT_EQ(configure(e, same), 0);
    ASSERT_EQ(dfti_commit_descriptor(e), 0);
    EXPECT_EQ(dfti_commit_descriptor(d), 0);
    for (bool forward : {true, false}) {
      SCOPED_TRACE(forward ? "forward" : "backward");
      const Outcome want = run_direction(e, same, arrays, forward), got = run_direction(d, ignored, arrays, forward);
      ASSERT_EQ(want.status, 0);
      ASSERT_EQ(got.status, 0);
      EXPECT_LE(got.error, zeb_test::log2_bound((size_t)ignored.n, 5.0));
      EXPECT_EQ(got.wrote_outside, -1) << "wrote outside its rows";
      EXPECT_EQ(std::memcmp(got.buffer.data(), want.buffer.data(), got.buffer.size() * sizeof(double)), 0)
          << "not the bits of the output values equal to the input's";
    }
    dfti_free_descriptor(&d);
    dfti_free_descriptor(&e);
  }
}

// Split storage at lengths of every family and on a team: real and
// imaginary arrays that share an address answer 3 and leave every array as
// it was; arrays interleaved in one array, or batch rows taking turns, give
// the bits of the same layout on arrays apart.
TEST(Layouts, SplitPartsMeetingAnswer3AndInterleavedPartsGiveTheBitsOfArraysApart) {
  struct Case {
    int64_t n, count, distance;
  };
  const Case kCases[] = {{64, 1, 0}, {1000, 1, 0}, {4096, 1, 0}, {int64_t{1} << 20, 1, 0}, {8, 3, 8}};
  for (const Case& c : kCases)
    for (int32_t placement : {IN, OUT}) {
      SCOPED_TRACE(testing::Message() << c.n << " x " << c.count << (placement == IN ? ", in place" : ""));
      // Four regions of `size` doubles after a guard: the input's real and
      // imaginary arrays apart, then the output's (in place, the first two
      // alone).  Interleaved parts have stride 2, or rows taking turns at
      // twice the distance, and so reach twice as far.
      const int64_t n = c.n, size = 2 * c.count * std::max(c.distance, n) + 64, guard = 64;
      const bool turns = c.count > 1;
      const int64_t stride = turns ? 1 : 2, distance = turns ? 2 * c.distance : 0, next = turns ? c.distance : 1;
      std::vector<double> buffer((size_t)(2 * guard + 4 * size));
      double* const region = buffer.data() + guard;
      // The arrays whose parts are placed: the input's in place, else the output's.
      double* const parts = placement == IN ? region : region + 2 * size;
      auto fill = [&] {
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = double((i * 7919) % 1031) / 1031 - 0.5;
      };
      auto run = [&](const Layout& l, double* re, double* im, bool forward) {
        dfti_descriptor* d = nullptr;
        EXPECT_EQ(dfti_create_descriptor_1d_double(&d, C, l.n), 0);
        EXPECT_EQ(configure(d, l), 0);
        EXPECT_EQ(dfti_commit_descriptor(d), 0);
        double *in_re = region, *in_im = region + size;
        const int64_t status = l.placement == IN ? (forward ? dfti_compute_forward(d, re, im)
                                                            : dfti_compute_backward(d, re, im))
                                                 : (forward ? dfti_compute_forward(d, in_re, in_im, re, im)
                                                            : dfti_compute_backward(d, in_re, in_im, re, im));
        dfti_free_descriptor(&d);
        return status;
      };
      for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        const Layout unit{C, placement, SPLIT, n, c.count, {0, 1}, {0, 1}, c.distance, c.distance};
        for (int64_t at : {int64_t{0}, turns ? c.distance : n / 2, int64_t{-1}}) {
          SCOPED_TRACE(testing::Message() << "imaginary array " << at << " doubles from the real one");
          fill();
          const std::vector<double> before = buffer;
          EXPECT_EQ(run(unit, parts, parts + at, forward), 3);
          EXPECT_TRUE(buffer == before) << "a refused call wrote";
        }
        Layout woven = unit;
        woven.out[1] = stride;
        woven.out_distance = distance;
        if (placement == IN) woven.in[1] = stride, woven.in_distance = distance;
        // The transforms' parts in order, real then imaginary: woven, then apart.
        std::vector<double> got[2];
        for (int pass = 0; pass < 2; ++pass) {
          fill();
          double* const re = parts;
          double* const im = pass == 0 ? re + next : parts + size;
          // In place, arrays apart holding the values the woven ones held.
          if (placement == IN && pass == 1)
            for (int64_t t = 0; t < c.count; ++t)
              for (int64_t j = 0; j < n; ++j) im[t * distance + j * stride] = re[t * distance + j * stride + next];
          ASSERT_EQ(run(woven, re, im, forward), 0);
          for (int64_t t = 0; t < c.count; ++t)
            for (int64_t j = 0; j < n; ++j) {
              got[pass].push_back(re[t * distance + j * stride]);
              got[pass].push_back(im[t * distance + j * stride]);
            }
        }
        EXPECT_TRUE(got[0] == got[1]) << "interleaved parts are not the bits of arrays apart";
      }
    }
}

// A committed split descriptor in place of the library's own several
// dimensions: steps[k] (in doubles) steps lengths[k], innermost first, and a
// batch of `count` at `distance`.  Null when the commit refuses the layout.
struct Grid {
  std::vector<int64_t> lengths, steps;
  int64_t count, distance;
};

dfti_descriptor* commit_split_grid(const Grid& g, int64_t offset = 0) {
  dfti_descriptor* one = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&one, C, int64_t{4}), 0);
  // The stride array's last stride steps the first length.
  const int64_t rank = (int64_t)g.lengths.size();
  std::vector<int64_t> strides((size_t)rank + 1, offset);
  for (int64_t k = 0; k < rank; ++k) strides[(size_t)(rank - k)] = g.steps[(size_t)k];
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(zeb_dft_descriptor_ctor_dispatch(&d, DFTI_DOUBLE, C, (int)rank, g.lengths.data()), 0);
  d->candidate_list = one->candidate_list;
  EXPECT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, SPLIT), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, g.count), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides.data()), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, g.distance), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, g.distance), 0);
  const int64_t status = dfti_commit_descriptor(d);
  dfti_free_descriptor(&one);
  if (status != 0) dfti_free_descriptor(&d);
  return d;
}

// Whether the committed split layout's parts meet at each distance that
// pairs of its positions give (one double either side, and half a double
// on), against a search over every pair of elements.  Pointer values
// only: nothing is read or written.
void expect_parts_meet_exactly(dfti_descriptor* d, const std::vector<int64_t>& positions, const char* layout) {
  std::set<int64_t> differences;
  for (int64_t a : positions)
    for (int64_t b : positions) differences.insert(a - b);
  std::set<int64_t> deltas;
  for (int64_t k : differences)
    for (int64_t e : {-1, 0, 1}) deltas.insert(k + e);
  const uintptr_t re = uintptr_t{1} << 50;
  for (int64_t k : deltas)
    for (int64_t half : {0, 4}) {
      const bool want = differences.count(k) != 0 || (half != 0 && differences.count(k + 1) != 0);
      const uintptr_t im = re + (uintptr_t)(k * 8 + half);
      const bool meet = zeb_dft_layout_parts_reaches_meet(&d->layout_reach, (const void*)re, (const void*)im) &&
                        zeb_dft_layout_parts_share(d, (const void*)re, (const void*)im);
      EXPECT_EQ(meet, want)
          << layout << ", imaginary array " << k * 8 + half << " bytes on";
    }
}

// Every small split layout in place of one transform and of a batch (one
// and two steps, steps scaled far beyond the lengths too), and of two
// dimensions and a batch (three steps).
TEST(Layouts, SplitPartsMeetExactlyWhereTwoElementsShareBytes) {
  const int64_t kScales[] = {1, int64_t{1} << 40};
  for (int64_t scale : kScales)
    for (int64_t n = 1; n <= 5; ++n)
      for (int64_t count = 1; count <= 3; ++count)
        for (int64_t stride = -5; stride <= 5; ++stride)
          for (int64_t distance = -9; distance <= 9; ++distance) {
            if ((n > 1 && stride == 0) || (count > 1 && distance == 0)) continue;
            const int64_t s = stride * scale, dist = count > 1 ? distance * scale : 0;
            std::vector<int64_t> positions;
            for (int64_t t = 0; t < count; ++t)
              for (int64_t j = 0; j < n; ++j) positions.push_back(j * s + t * dist);
            const int64_t offset = (n - 1) * std::abs(s) + (count - 1) * std::abs(dist);
            const Layout l{C, IN, SPLIT, n, count, {offset, s}, {offset, s}, dist, dist};
            dfti_descriptor* d = nullptr;
            ASSERT_EQ(dfti_create_descriptor_1d_double(&d, C, n), 0);
            ASSERT_EQ(configure(d, l), 0);
            // A layout whose own elements meet does not commit.
            if (dfti_commit_descriptor(d) == 0)
              expect_parts_meet_exactly(d, positions, (testing::Message() << n << " x " << count << ", stride " << s
                                                                          << ", distance " << dist)
                                                          .GetString()
                                                          .c_str());
            dfti_free_descriptor(&d);
          }
  for (int64_t rows = 2; rows <= 3; ++rows)
    for (int64_t inner = 1; inner <= 3; ++inner)
      for (int64_t outer = -8; outer <= 8; ++outer)
        for (int64_t distance = -13; distance <= 13; ++distance) {
          if (outer == 0 || distance == 0) continue;
          const int64_t count = 2;
          const int64_t offset = (rows - 1) * inner + 2 * std::abs(outer) + std::abs(distance);
          std::vector<int64_t> positions;
          for (int64_t t = 0; t < count; ++t)
            for (int64_t r = 0; r < rows; ++r)
              for (int64_t j = 0; j < 3; ++j) positions.push_back(j * outer + r * inner + t * distance);
          dfti_descriptor* d = commit_split_grid({{3, rows}, {outer, inner}, count, distance}, offset);
          if (d != nullptr)
            expect_parts_meet_exactly(d, positions, (testing::Message() << "3 x " << rows << " x 2, strides " << outer
                                                                        << " and " << inner << ", distance " << distance)
                                                        .GetString()
                                                        .c_str());
          dfti_free_descriptor(&d);
        }
}

// Grids of two to four dimensions and a batch (up to five steps, the first
// ones walked), drawn by a fixed seed, against a search over every pair of
// elements.
TEST(Layouts, SplitPartsOfWalkedStepsMeetExactlyWhereTwoElementsShareBytes) {
  std::mt19937_64 draw(20270102);
  auto pick = [&](int64_t low, int64_t high) { return low + (int64_t)(draw() % (uint64_t)(high - low + 1)); };
  for (int layouts = 0; layouts < 600; ++layouts) {
    Grid g{{}, {}, pick(1, 4), pick(-20, 20)};
    const int64_t rank = pick(2, 4);
    for (int64_t k = 0; k < rank; ++k) {
      g.lengths.push_back(pick(1, 4));
      const int64_t step = pick(-15, 14);
      g.steps.push_back(step >= 0 ? step + 1 : step);
    }
    if (g.distance == 0) g.distance = 1;
    // Every position at or above the start.
    int64_t offset = (g.count - 1) * std::abs(g.distance);
    for (int64_t k = 0; k < rank; ++k) offset += (g.lengths[(size_t)k] - 1) * std::abs(g.steps[(size_t)k]);
    std::vector<int64_t> positions{0};
    for (int64_t k = 0; k <= rank; ++k) {
      const int64_t n = k < rank ? g.lengths[(size_t)k] : g.count, step = k < rank ? g.steps[(size_t)k] : g.distance;
      std::vector<int64_t> more;
      for (int64_t p : positions)
        for (int64_t j = 0; j < n; ++j) more.push_back(p + j * step);
      positions.swap(more);
    }
    dfti_descriptor* d = commit_split_grid(g, offset);
    std::ostringstream name;
    name << "lengths";
    for (int64_t n : g.lengths) name << " " << n;
    name << ", steps";
    for (int64_t k : g.steps) name << " " << k;
    name << ", batch " << g.count << " at " << g.distance;
    // A layout whose own elements meet does not commit.
    if (d != nullptr) expect_parts_meet_exactly(d, positions, name.str().c_str());
    dfti_free_descriptor(&d);
  }
}

// Grids of three to seven dimensions whose real and imaginary parts take
// turns in one buffer, every step an even number of doubles: with the
// imaginary array one double on no element meets another, a whole complex
// element on they do.  Pointer values only, but for one grid computed both
// ways against arrays apart.
TEST(Layouts, InterleavedPartsOfSeveralDimensionsAreSettledByTheStepsDivisor) {
  std::vector<Grid> grids;
  for (int64_t rank = 3; rank <= 7; ++rank)
    for (int64_t n : {2, 3, 4, 5, 8, 21})
      for (int64_t count : {1, 4})
        for (int64_t pad : {0, 1}) {
          Grid g{std::vector<int64_t>((size_t)rank, n), {}, count, 0};
          int64_t step = 2, elements = count;
          for (int64_t k = 0; k < rank; ++k) {
            g.steps.push_back(step);
            step = step * n + 2 * pad;
            elements *= n;
          }
          g.distance = step;
          if (elements <= (int64_t{1} << 22)) grids.push_back(g);
        }
  const uintptr_t re = uintptr_t{1} << 50;
  for (const Grid& g : grids) {
    SCOPED_TRACE(testing::Message() << "rank " << g.lengths.size() << ", lengths " << g.lengths[0] << ", batch "
                                    << g.count << ", outer step " << g.steps.back());
    dfti_descriptor* d = commit_split_grid(g);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(zeb_dft_layout_parts_share(d, (const void*)re, (const void*)(re + 8))) << "sound parts refused";
    EXPECT_TRUE(zeb_dft_layout_parts_share(d, (const void*)re, (const void*)(re + 16))) << "meeting parts taken";
    dfti_free_descriptor(&d);
  }
  // Seven dimensions of 4 and a batch of 4, computed with its parts woven
  // and apart: the same bits.
  const Grid g{{4, 4, 4, 4, 4, 4, 4}, {2, 8, 32, 128, 512, 2048, 8192}, 4, 32768};
  const size_t size = 2 * 65536;
  std::vector<double> woven(size + 1), re_part(size), im_part(size);
  for (size_t i = 0; i < woven.size(); ++i) woven[i] = double((i * 7919) % 1031) / 1031 - 0.5;
  for (size_t i = 0; i < size; i += 2) re_part[i] = woven[i], im_part[i] = woven[i + 1];
  for (bool forward : {true, false}) {
    std::vector<double> a = woven, b_re = re_part, b_im = im_part;
    dfti_descriptor* d = commit_split_grid(g);
    ASSERT_NE(d, nullptr);
    auto compute = forward ? dfti_compute_forward : dfti_compute_backward;
    ASSERT_EQ(compute(d, a.data(), a.data() + 1), 0);
    ASSERT_EQ(compute(d, b_re.data(), b_im.data()), 0);
    dfti_free_descriptor(&d);
    bool same = true;
    for (size_t i = 0; i < size; i += 2)
      same = same && std::memcmp(&a[i], &b_re[i], 8) == 0 && std::memcmp(&a[i + 1], &b_im[i], 8) == 0;
    EXPECT_TRUE(same) << (forward ? "forward" : "backward") << ": woven parts are not the bits of parts apart";
  }
}

// Past its tries the search answers that the parts meet: a grid whose parts
// do meet, where only the last combination of the walked steps finds it.
// Six steps of 4 elements at powers of 7 take each distance of their span
// once (digits -3 to 3), and two long steps far beyond them; the imaginary
// array 3 x (1 + 7 + ... + 7^5) doubles on puts its first element on the
// real array's last of the short steps.
TEST(Layouts, ASearchPastItsTriesRefusesTheCall) {
  const int64_t a = 117649, b = 5 * a + 1;  // 7^6, and one sharing no factor with it
  const Grid g{{4, 4, 4, 4, 4, 4, 5}, {1, 7, 49, 343, 2401, 16807, a}, 5, b};
  const int64_t delta = 3 * (1 + 7 + 49 + 343 + 2401 + 16807);
  const size_t reach = (size_t)(delta + 4 * a + 4 * b + 1);
  std::vector<double> buffer(reach + (size_t)delta);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = double(i % 1031);
  const std::vector<double> before = buffer;
  dfti_descriptor* d = commit_split_grid(g);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(dfti_compute_forward(d, buffer.data(), buffer.data() + delta), 3);
  EXPECT_EQ(dfti_compute_backward(d, buffer.data(), buffer.data() + delta), 3);
  EXPECT_TRUE(buffer == before) << "a refused call wrote";
  dfti_free_descriptor(&d);
}

}  // namespace
