// The failing sequences the randomized test found, as fixed cases: each
// configuration is set through the public interface and committed, and then
// either the commit's answer is checked or one compute call is checked
// against the reference (guards, untouched positions and values), the same
// checks the randomized test makes.  Calls that crash or hang run in a
// child process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dfti/dfti.h"
#include "tests/fuzz/compute_call.h"
#include "tests/fuzz/config.h"
#include "tests/fuzz/generator.h"
#include "tests/fuzz/layout.h"
#include "tests/fuzz/oracle.h"

namespace {

using zeb_fuzz::CallLayout;
using zeb_fuzz::Config;

constexpr int64_t kP62 = int64_t{1} << 62;

struct Handle {
  dfti_descriptor* h = nullptr;
  ~Handle() {
    if (h) dfti_free_descriptor(&h);
  }
};

// Creates and configures a descriptor as c says (only what differs from
// the defaults is set); answers the first non-zero status.
int64_t configure(Handle& d, const Config& c) {
  if (int64_t s = dfti_create_descriptor_1d_double(&d.h, c.domain, c.length)) return s;
  const Config defaults;
  std::vector<zeb_fuzz::SetValue> sets;
  auto int_value = [&](int32_t param, int64_t v, int64_t was) {
    if (v != was) sets.push_back(zeb_fuzz::make_int_value(param, v));
  };
  int_value(DFTI_PLACEMENT, c.placement, defaults.placement);
  int_value(DFTI_COMPLEX_LAYOUT, c.complex_storage, defaults.complex_storage);
  int_value(DFTI_CONJUGATE_EVEN_STORAGE, c.conjugate_even_storage, defaults.conjugate_even_storage);
  if (c.packing_format != (c.conjugate_even_storage == 39 ? 57 : 54))
    sets.push_back(zeb_fuzz::make_int_value(DFTI_PACKING_FORMAT, c.packing_format));
  int_value(DFTI_TRANSFORM_COUNT, c.count, defaults.count);
  int_value(DFTI_INPUT_TRANSFORM_DISTANCE, c.input_distance, defaults.input_distance);
  int_value(DFTI_OUTPUT_TRANSFORM_DISTANCE, c.output_distance, defaults.output_distance);
  for (int32_t p : {DFTI_INPUT_STRIDE_ARRAY, DFTI_OUTPUT_STRIDE_ARRAY}) {
    zeb_fuzz::SetValue v = zeb_fuzz::make_int_value(p, 0);
    const int64_t* s = p == DFTI_INPUT_STRIDE_ARRAY ? c.input_strides : c.output_strides;
    v.strides[0] = s[0];
    v.strides[1] = s[1];
    sets.push_back(v);
  }
  for (const zeb_fuzz::SetValue& v : sets)
    if (int64_t s = zeb_fuzz::set_value_call(d.h, v)) return s;
  return 0;
}

Config real(int64_t n) {
  Config c;
  c.domain = DFTI_REAL;
  c.length = n;
  return c;
}

Config real_cce_in_place(int64_t n, int64_t count, int64_t in_offset, int64_t in_stride, int64_t out_offset,
                         int64_t out_stride, int64_t in_distance, int64_t out_distance) {
  Config c = real(n);
  c.conjugate_even_storage = 39;
  c.packing_format = 57;
  c.count = count;
  c.input_strides[0] = in_offset;
  c.input_strides[1] = in_stride;
  c.output_strides[0] = out_offset;
  c.output_strides[1] = out_stride;
  c.input_distance = in_distance;
  c.output_distance = out_distance;
  return c;
}

// Commits c, computes once in the given direction and compares every
// transform with the reference: empty when all is right, else what is wrong.
std::string wrong_results(const Config& c, bool forward) {
  Handle d;
  if (int64_t s = configure(d, c)) return "set value answered " + std::to_string(s);
  if (int64_t s = dfti_commit_descriptor(d.h)) return "commit answered " + std::to_string(s);
  const CallLayout l = zeb_fuzz::call_layout(c, forward);
  zeb_fuzz::Counts counts;
  std::vector<std::string> trace;
  zeb_fuzz::CallOptions o;
  o.data_seed = 12345;
  const zeb_fuzz::CallOutcome r = zeb_fuzz::compute_call(d.h, l, o, counts, trace);
  if (!r.failure.empty()) return r.failure;
  if (!r.outputs_distinct) return "the case's outputs overlap";
  const int64_t in_d = l.in.row_doubles(), out_d = l.out.row_doubles();
  for (int64_t t = 0; t < l.in.count; ++t) {
    const zeb_fuzz::ExpectedRow e = zeb_fuzz::expected_row(l, c.length, 1.0L, &r.in_rows[t * in_d]);
    const double err = zeb_fuzz::relative_error(&r.out_rows[t * out_d], e.values);
    if (!(err <= zeb_fuzz::error_bound(c.length, false)))
      return "transform " + std::to_string(t) + ": relative error " + std::to_string(err);
  }
  return "";
}

// Runs `passes` in a child process that may take `seconds` at most: a crash,
// a hang or a sanitizer report ends only the child.
void expect_in_child(const std::function<bool()>& passes, unsigned seconds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(seconds);
        std::_Exit(passes() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The child passes when `call` answers a status from 1 to 10.
void expect_refusal_in_child(const std::function<int64_t()>& call, unsigned seconds) {
  expect_in_child(
      [&] {
        const int64_t s = call();
        std::fprintf(stderr, "answered %lld\n", (long long)s);
        return s >= 1 && s <= 10;
      },
      seconds);
}

void expect_commit_answer_in_child(const Config& c, int64_t expected) {
  expect_in_child(
      [&] {
        Handle d;
        const int64_t s = configure(d, c) != 0 ? -1 : dfti_commit_descriptor(d.h);
        std::fprintf(stderr, "commit answered %lld\n", (long long)s);
        return s == expected;
      },
      60);
}

void expect_right_results_in_child(const Config& c, bool forward) {
  expect_in_child(
      [&] {
        const std::string wrong = wrong_results(c, forward);
        std::fprintf(stderr, "%s\n", wrong.c_str());
        return wrong.empty();
      },
      60);
}

// 1. Lengths no candidate can take answer a status at commit, in time.
TEST(FuzzRegressions, HugeComplexLengthsAnswerAtCommit) {
  for (int64_t n : {int64_t{0x2000000000000001}, int64_t{0x4000000000000003}, INT64_MAX}) {
    SCOPED_TRACE(testing::Message() << "N = " << n);
    expect_refusal_in_child(
        [n]() -> int64_t {
          Handle d;
          if (int64_t s = dfti_create_descriptor_1d_double(&d.h, DFTI_COMPLEX_DOMAIN, n)) return s;
          return dfti_commit_descriptor(d.h);
        },
        20);
  }
}

// 2. Storage 39 gives N/2 + 1 complex values whatever packing format is set.
TEST(FuzzRegressions, ComplexStorageIgnoresThePackingFormat) {
  for (int32_t format : {55, 56})
    for (int64_t n : {2, 4, 8, 16, 32, 64})
      for (bool forward : {true, false}) {
        SCOPED_TRACE(testing::Message() << "format " << format << ", N = " << n << (forward ? " forward" : " backward"));
        Config c = real(n);
        c.placement = DFTI_NOT_INPLACE;
        c.conjugate_even_storage = 39;
        c.packing_format = format;
        EXPECT_EQ(wrong_results(c, forward), "");
      }
}

// 3. In place, outputs of a transform that reach inputs of later ones.
TEST(FuzzRegressions, InPlaceRealBatchesReadEveryInputBeforeItIsOverwritten) {
  EXPECT_EQ(wrong_results(real_cce_in_place(20, 3, 0, 3, 0, 3, 61, 25), true), "");
  EXPECT_EQ(wrong_results(real_cce_in_place(8, 5, 8, -1, 4, 1, 12, 6), true), "");
}

// Found by the randomized test: in place with complex values, an output row
// can cover another transform's input, which the serial driver reads first;
// a team splitting the batch raced on it (wrong values, status 0).  Here
// each output row covers the previous transform's input, in both
// directions.  With the default team.  (The forward case's offsets keep its
// backward-running output rows above the array's start.)
TEST(FuzzRegressions, InPlaceRealRowsReachingOtherRowsStayRightOnATeam) {
  const struct {
    bool forward;
    Config c;
  } cases[] = {{true, real_cce_in_place(2187, 7, 2188, 1, 1094, -1, 2188, 1094)},
               {false, real_cce_in_place(2187, 7, 2, 1, 1, 1, 1100, 2188)}};
  for (const auto& k : cases)
    for (int pass = 0; pass < 20; ++pass)
      ASSERT_EQ(wrong_results(k.c, k.forward), "") << (k.forward ? "forward" : "backward") << ", pass " << pass;
}

// 4. Split storage at N = 2^24 + 1: the split plan's 32-bit work size
// wrapped, so the commit answered 0 and every compute 1.  Now the commit
// answers as interleaved storage does, and the transform of an impulse is
// all ones: never a commit whose computes all fail.
TEST(FuzzRegressionsLong, SplitBluesteinAtTwoToTheTwentyFourPlusOne) {
  const int64_t n = (int64_t{1} << 24) + 1;
  int64_t interleaved_answer;
  {
    Handle interleaved;  // gone before the split one takes its gigabytes
    ASSERT_EQ(dfti_create_descriptor_1d_double(&interleaved.h, DFTI_COMPLEX_DOMAIN, n), 0);
    interleaved_answer = dfti_commit_descriptor(interleaved.h);
  }
  Handle split;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&split.h, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(split.h, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  ASSERT_EQ(dfti_commit_descriptor(split.h), interleaved_answer);
  if (interleaved_answer != 0) return;
  std::vector<double> re(n, 0.0), im(n, 0.0);
  re[0] = 1;
  ASSERT_EQ(dfti_compute_forward(split.h, re.data(), im.data()), 0);
  for (int64_t k : {int64_t{0}, int64_t{1}, n / 3, n - 1}) {
    EXPECT_NEAR(re[k], 1.0, 1e-9) << k;
    EXPECT_NEAR(im[k], 0.0, 1e-9) << k;
  }
}

// 5. Caller-given values whose products or negations overflow (undefined
// behaviour, reported by the sanitizers): a layout that does not fit 64 bits
// is refused at commit; a single transform's distances are never used.
TEST(FuzzRegressions, OverflowingLayoutsAreRefusedAtCommit) {
  {
    SCOPED_TRACE("in place real, offsets 2^62 and INT64_MIN");
    expect_commit_answer_in_child(real_cce_in_place(16, 1, kP62, 1, INT64_MIN, 1, 0, 0), 3);
  }
  {
    SCOPED_TRACE("split batch at input stride 2, input distance INT64_MIN");
    Config c;
    c.length = 16;
    c.placement = DFTI_NOT_INPLACE;
    c.complex_storage = 42;
    c.count = 2;
    c.input_strides[1] = 2;  // staged through the row blocks
    c.input_distance = INT64_MIN;
    c.output_distance = 16;
    expect_commit_answer_in_child(c, 3);
  }
}

TEST(FuzzRegressions, SingleTransformIgnoresItsDistances) {
  // Real values at stride 2, so that the batch driver runs.
  expect_right_results_in_child(real_cce_in_place(16, 1, 0, 2, 0, 1, 0, INT64_MAX), true);
  expect_right_results_in_child(real_cce_in_place(16, 1, 0, 1, 0, 2, INT64_MAX, 0), false);
}

// 6. An odd length's half spectrum (format 54) has N + 1 places; in a batch
// at unit distance the block worker wrote place N + 1 too, into the next
// transform's places and past the end of an array sized to the layout.
TEST(FuzzRegressions, OddHalfSpectraAtUnitDistanceStayInTheirPlaces) {
  for (int64_t n : {7, 6561}) {
    Config c = real(n);
    c.count = 4;
    c.input_distance = c.output_distance = 1;
    c.input_strides[1] = c.output_strides[1] = 5;
    EXPECT_EQ(wrong_results(c, true), "") << n;
    EXPECT_EQ(wrong_results(c, false), "") << n;
  }
}

// Found by the randomized test: complex compute calls dereferenced a null
// data pointer once an offset, a stride or a batch moved it off null.
TEST(FuzzRegressions, NullDataPointersAreRefused) {
  struct Case {
    const char* name;
    int32_t placement;
    int64_t count, offset, stride;
  } cases[] = {
      {"in place, 3 transforms", DFTI_IN_PLACE_MODE, 3, 0, 1},
      {"out of place, offset 2", DFTI_NOT_INPLACE, 1, 2, 1},
      {"out of place, stride 2", DFTI_NOT_INPLACE, 1, 0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    expect_refusal_in_child(
        [k] {
          Config c;
          c.length = 30;
          c.placement = k.placement;
          c.count = k.count;
          c.input_strides[0] = c.output_strides[0] = k.offset;
          c.input_strides[1] = c.output_strides[1] = k.stride;
          c.input_distance = c.output_distance = 30 * k.stride + k.offset;
          Handle d;
          if (configure(d, c) != 0 || dfti_commit_descriptor(d.h) != 0) return int64_t{-1};
          std::vector<double> y(4096);
          return k.placement == DFTI_IN_PLACE_MODE ? dfti_compute_forward(d.h, nullptr)
                                                   : dfti_compute_forward(d.h, nullptr, y.data());
        },
        20);
  }
}

// Found by the randomized test: in place with complex values, a single
// transform whose output starts past its input on the same array (offsets
// 1 and 2, in the ratio the commit asks for).
TEST(FuzzRegressions, InPlaceRealOutputShiftedOntoItsInput) {
  EXPECT_EQ(wrong_results(real_cce_in_place(72, 1, 1, 1, 2, 1, 0, 0), true), "");
}

// Found by the randomized test: in place with complex values, an output
// offset outside the commit's ratio is refused for every length; lengths
// that are no power of two used to fall to the Bluestein candidate, which
// committed them and computed from offset 0.
TEST(FuzzRegressions, InPlaceRealOffsetsOutsideTheRatioAreRefused) {
  for (int64_t n : {8, 402, 403, 1000})
    for (int64_t out_offset : {1, 3}) {
      Handle d;
      ASSERT_EQ(configure(d, real_cce_in_place(n, 1, 0, 1, out_offset, 1, 0, 0)), 0);
      EXPECT_EQ(dfti_commit_descriptor(d.h), 3) << "N = " << n << ", output offset " << out_offset;
    }
}

}  // namespace
