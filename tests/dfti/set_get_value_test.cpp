// Set value and get value for every parameter: the status, the commit state
// the descriptor is left in, and what get value reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dfti/dfti.h"
#include "tests/dfti/fixtures.h"

namespace {

using zeb_test::Candidate;

// Checks the descriptor's parameter interface by setting values, then reading the status, the
// commit state and the value back. One table drives most cases: each row gets a freshly committed
// descriptor of length 6, so no row sees another's settings, and a forward compute then confirms
// that the reported state is the one compute obeys. The remaining tests cover what a single set
// cannot show: defaults, settings that affect each other, buffer widths, stride order, null
// pointers and the bounded thread cap. Handles free their descriptors on leaving scope, so a
// failed assertion may return early.
Candidate g_accept = zeb_test::make_candidate('A', 0);
// A null pointer ends the list. It points into g_accept, so both have static lifetime and outlast
// each descriptor created from them.
const zeb_dft_commit_candidate* const g_list[] = {&g_accept.record, nullptr};

// The free call takes the address of the pointer, so it gets that of this by-value copy; whatever
// it writes there does not reach the unique_ptr, which never calls its deleter for null.
struct Freed {
  void operator()(dfti_descriptor* d) const { dfti_free_descriptor(&d); }
};
using Handle = std::unique_ptr<dfti_descriptor, Freed>;

// Uses EXPECT because ASSERT needs a function returning void; after a failure here the caller
// still receives the handle and goes on.
Handle committed(int32_t domain) {
  Handle d(zeb_test::create(domain, 6, g_list));
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(dfti_commit_descriptor(d.get()), 0);
  return d;
}

int32_t commit_state(dfti_descriptor* d) {
  int32_t state = 0;
  EXPECT_EQ(dfti_get_value(d, DFTI_COMMIT_STATE, &state), 0);
  return state;
}

// Selects the argument type given to dfti_set_value and the type of the buffer the value is read
// back into; a row's kind has to match the width its parameter uses.
enum Kind { I32, I64, F64, ARRAY, LABEL };

// Status and state are separate expectations, since neither follows from the other: placement 45
// is refused with 3 and still uncommits, while a scale equal to the present one is accepted and
// stays committed.
struct Row {
  int32_t param;
  Kind kind;
  // Eighths are exact in binary, so plain equality works on reading back: 4 stands for 0.5 and 1
  // for 0.125. For ARRAY this is the second element, after a 0; for LABEL it only appears in the
  // trace.
  int64_t value;  // integers; for F64 the value is value / 8.0
  int32_t domain;
  int64_t status;
  int32_t state;  // commit state afterwards
};

constexpr int32_t C = DFTI_COMPLEX_DOMAIN, R = DFTI_REAL;
constexpr int32_t kC = DFTI_STATE_COMMITTED, kU = DFTI_STATE_UNCOMMITTED;

// Among refused rows only dimension, lengths, library version, 28 and -1 keep the commit; the
// others drop it. The wide thread values catch narrowing to 32 bits before the range check:
// -(2^31) - 1 would wrap to 2147483647 and 2^32 + 3 to 3, both looking like valid counts.
const Row kRows[] = {
    {DFTI_FORWARD_DOMAIN, I32, DFTI_REAL, C, 3, kU},
    {DFTI_DIMENSION, I64, 2, C, 3, kC},
    {DFTI_LENGTHS, ARRAY, 0, C, 3, kC},
    {DFTI_PRECISION, I32, DFTI_DOUBLE, C, 3, kU},
    {DFTI_FORWARD_SCALE_FACTOR, F64, 8, C, 0, kC},  // the value it has
    {DFTI_FORWARD_SCALE_FACTOR, F64, 4, C, 0, kU},
    {DFTI_BACKWARD_SCALE_FACTOR, F64, 8, C, 0, kC},
    {DFTI_BACKWARD_SCALE_FACTOR, F64, 1, C, 0, kU},
    {6, I32, 0, C, 6, kU},
    {DFTI_TRANSFORM_COUNT, I64, 3, C, 0, kU},
    {DFTI_COMPLEX_LAYOUT, I32, DFTI_REAL_REAL_SPLIT, C, 0, kU},
    {DFTI_COMPLEX_LAYOUT, I32, DFTI_COMPLEX_AS_REAL, C, 6, kU},
    {DFTI_COMPLEX_LAYOUT, I32, DFTI_REAL_AS_COMPLEX, C, 6, kU},
    {DFTI_COMPLEX_LAYOUT, I32, DFTI_IN_PLACE_MODE, C, 3, kU},
    {DFTI_COMPLEX_LAYOUT, I32, DFTI_REAL_REAL_SPLIT, R, 0, kU},  // read back, and no effect (below)
    {DFTI_REAL_LAYOUT, I32, DFTI_REAL_REAL_SPLIT, R, 0, kU},
    {DFTI_REAL_LAYOUT, I32, DFTI_REAL_AS_COMPLEX, R, 6, kU},
    {DFTI_REAL_LAYOUT, I32, DFTI_COMPLEX_COMPLEX, R, 3, kU},
    {DFTI_CONJUGATE_EVEN_STORAGE, I32, DFTI_COMPLEX_COMPLEX, R, 0, kU},
    {DFTI_CONJUGATE_EVEN_STORAGE, I32, DFTI_COMPLEX_AS_REAL, R, 0, kU},
    {DFTI_CONJUGATE_EVEN_STORAGE, I32, DFTI_REAL_AS_COMPLEX, R, 6, kU},
    {DFTI_CONJUGATE_EVEN_STORAGE, I32, DFTI_REAL_REAL_SPLIT, R, 6, kU},
    {DFTI_CONJUGATE_EVEN_STORAGE, I32, DFTI_NOT_INPLACE, R, 3, kU},
    {DFTI_PLACEMENT, I32, DFTI_NOT_INPLACE, C, 0, kU},
    {DFTI_PLACEMENT, I32, 45, C, 3, kU},
    {DFTI_INPUT_STRIDE_ARRAY, ARRAY, 2, C, 0, kU},
    {DFTI_OUTPUT_STRIDE_ARRAY, ARRAY, 3, C, 0, kU},
    {DFTI_INPUT_TRANSFORM_DISTANCE, I64, 12, C, 0, kU},
    {DFTI_OUTPUT_TRANSFORM_DISTANCE, I64, 14, C, 0, kU},
    {16, I32, 0, C, 6, kU},
    {DFTI_TWO_FACTOR_SELECT, I32, DFTI_TWO_FACTOR_PREFERRED, C, 0, kU},
    {DFTI_TWO_FACTOR_SELECT, I32, 50, C, 3, kU},
    {DFTI_OUTPUT_ORDERING, I32, DFTI_ORDER_UNORDERED, C, 0, kU},
    {DFTI_OUTPUT_ORDERING, I32, DFTI_ORDER_UNORDERED, R, 6, kU},
    {DFTI_OUTPUT_ORDERING, I32, 50, C, 6, kU},
    {DFTI_OUTPUT_ORDERING, I32, 47, C, 3, kU},
    {DFTI_RESERVED_19, I32, 53, C, 3, kU},
    {DFTI_DESCRIPTOR_LABEL, LABEL, 0, C, 0, kC},
    {DFTI_PACKING_FORMAT, I32, DFTI_PACKING_NYQUIST_SECOND, R, 0, kU},
    {DFTI_PACKING_FORMAT, I32, 53, R, 3, kU},
    {DFTI_PACKING_FORMAT, I32, 58, R, 3, kU},
    {DFTI_COMMIT_STATE, I32, 30, C, 3, kU},
    {DFTI_LIBRARY_VERSION, I32, 0, C, 3, kC},
    {24, I32, 0, C, 6, kU},
    {25, I32, 0, C, 6, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, 4, C, 0, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, int64_t{1} << 31, C, 3, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, -(int64_t{1} << 31) - 1, C, 3, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, 0, C, 3, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, -3, C, 3, kU},
    {DFTI_NUMBER_OF_USER_THREADS, I64, 1, C, 0, kU},
    {DFTI_THREAD_CAP, I64, 4, C, 0, kU},
    {DFTI_THREAD_CAP, I64, -1, C, 3, kU},
    {DFTI_THREAD_CAP, I64, (int64_t{1} << 32) + 3, C, 3, kU},
    {28, I32, 0, C, 3, kC},
    {-1, I32, 0, C, 3, kC},
};

// The caller owns the array and keeps it, because expect_reads_back compares against what was
// written here.
int64_t set(dfti_descriptor* d, const Row& r, int64_t* array) {
  switch (r.kind) {
    case I32: return dfti_set_value(d, r.param, static_cast<int32_t>(r.value));
    case I64: return dfti_set_value(d, r.param, r.value);
    case F64: return dfti_set_value(d, r.param, r.value / 8.0);
    // A row value of 2 passes {0, 2}: offset 0, then the stride of the single dimension.
    case ARRAY: array[0] = 0; array[1] = r.value; return dfti_set_value(d, r.param, array);
    case LABEL: return dfti_set_value(d, r.param, "abc");
  }
  // Reached only for a kind outside the enum; no row expects -1, so that would show as a failure.
  return -1;
}

// Reads an accepted value back with the parameter's own width.
void expect_reads_back(dfti_descriptor* d, const Row& r, const int64_t* array) {
  // A failed ASSERT returns from this function only, so the calling test still goes on to its
  // compute check.
  switch (r.kind) {
    case I32: {
      int32_t got = 0;
      ASSERT_EQ(dfti_get_value(d, r.param, &got), 0);
      EXPECT_EQ(got, r.value);
      break;
    }
    case I64: {
      // No accepted I64 row has the value 0, so a call that answers 0 without writing fails the
      // comparison.
      int64_t got = 0;
      ASSERT_EQ(dfti_get_value(d, r.param, &got), 0);
      EXPECT_EQ(got, r.value);
      break;
    }
    case F64: {
      double got = 0;
      ASSERT_EQ(dfti_get_value(d, r.param, &got), 0);
      EXPECT_EQ(got, r.value / 8.0);
      break;
    }
    case ARRAY: {
      // Starts at -1, which no row stores, so an element left unwritten is noticed.
      int64_t got[2] = {-1, -1};
      ASSERT_EQ(dfti_get_value(d, r.param, got), 0);
      EXPECT_EQ(got[0], array[0]);
      EXPECT_EQ(got[1], array[1]);
      break;
    }
    case LABEL: {
      // Reading a label writes ten bytes whatever its length, so the buffer cannot be cut down to
      // fit "abc".
      char got[10];
      ASSERT_EQ(dfti_get_value(d, r.param, got), 0);
      EXPECT_STREQ(got, "abc");
      break;
    }
  }
}

TEST(SetValue, EveryParameterAnswersAndLeavesTheCommitStateItShould) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("parameter " + std::to_string(r.param) + " value " + std::to_string(r.value) +
                 (r.domain == R ? " real" : " complex"));
    Handle d = committed(r.domain);
    // Left uninitialised: only ARRAY rows read it, and set fills it for them first.
    int64_t array[2];
    EXPECT_EQ(set(d.get(), r, array), r.status);
    EXPECT_EQ(commit_state(d.get()), r.state);
    if (r.status == 0) expect_reads_back(d.get(), r, array);
    // An uncommitted descriptor computes nothing until committed again.
    double data[12] = {};
    // Six complex values fill the 12 doubles. The rows that stay committed are all complex with
    // their layout unchanged, so the compute that really runs stays inside data; the others must
    // answer 2.
    EXPECT_EQ(dfti_compute_forward(d.get(), data, data), r.state == kC ? 0 : 2);
  }
}

TEST(GetValue, NotImplementedAndUnknownParameters) {
  Handle d = committed(C);
  int64_t out = 0;
  // These numbers lie among the known parameters and answer 6, as setting them does; the ones
  // below lie outside the range and answer 3.
  for (int32_t p : {6, 16, 24, 25}) EXPECT_EQ(dfti_get_value(d.get(), p, &out), 6) << p;
  for (int32_t p : {-1, 28, 1000}) EXPECT_EQ(dfti_get_value(d.get(), p, &out), 3) << p;
}

TEST(GetValue, FreshDescriptorDefaults) {
  // Never committed, so what is read is what creation left.
  Handle d(zeb_test::create(C, 6, nullptr));
  int32_t i32 = 0;
  int64_t i64 = 0;
  double f64 = 0;
  // The expected values are plain numbers, so renumbering an enumerator in the header fails here
  // even if the library follows it.
  const struct { int32_t param; int32_t value; } ints[] = {
      {DFTI_COMMIT_STATE, 31}, {DFTI_PLACEMENT, 43}, {DFTI_CONJUGATE_EVEN_STORAGE, 40},
      {DFTI_PACKING_FORMAT, 54}, {DFTI_OUTPUT_ORDERING, 48}, {DFTI_FORWARD_DOMAIN, 32},
      {DFTI_PRECISION, 36}, {DFTI_COMPLEX_LAYOUT, 39}, {DFTI_REAL_LAYOUT, 42},
      {DFTI_TWO_FACTOR_SELECT, 51}, {DFTI_RESERVED_19, 53}};
  for (const auto& e : ints) {
    ASSERT_EQ(dfti_get_value(d.get(), e.param, &i32), 0);
    EXPECT_EQ(i32, e.value) << e.param;
  }
  // Kept apart from the list above because these are written as 64-bit integers.
  const struct { int32_t param; int64_t value; } longs[] = {
      {DFTI_DIMENSION, 1}, {DFTI_TRANSFORM_COUNT, 1}, {DFTI_NUMBER_OF_USER_THREADS, 1},
      {DFTI_THREAD_CAP, 0}, {DFTI_INPUT_TRANSFORM_DISTANCE, 0}};
  for (const auto& e : longs) {
    ASSERT_EQ(dfti_get_value(d.get(), e.param, &i64), 0);
    EXPECT_EQ(i64, e.value) << e.param;
  }
  for (int32_t p : {DFTI_FORWARD_SCALE_FACTOR, DFTI_BACKWARD_SCALE_FACTOR}) {
    ASSERT_EQ(dfti_get_value(d.get(), p, &f64), 0);
    EXPECT_EQ(f64, 1.0);
  }
  int64_t strides[2] = {-1, -1};
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  EXPECT_EQ(strides[0], 0);
  EXPECT_EQ(strides[1], 1);
  int64_t lengths[1] = {0};
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_LENGTHS, lengths), 0);
  EXPECT_EQ(lengths[0], 6);
}

// The steps build on each other: the storage sets the format, an explicit format replaces it, and
// the last storage must find that format still there. Nothing is committed in between, as reading
// back does not need it.
TEST(SetValue, ComplexStorageSetsConjugateEvenPackingThatALaterFormatOverrides) {
  Handle d = committed(R);
  int32_t format = 0;
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_CONJUGATE_EVEN_STORAGE, int32_t{DFTI_COMPLEX_COMPLEX}), 0);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_PACKING_FORMAT, &format), 0);
  EXPECT_EQ(format, DFTI_PACKING_CONJUGATE_EVEN);
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_PACKING_FORMAT, int32_t{DFTI_PACKING_HALF_SPECTRUM}), 0);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_PACKING_FORMAT, &format), 0);
  EXPECT_EQ(format, DFTI_PACKING_HALF_SPECTRUM);
  // Storage 40 leaves the format alone.
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_CONJUGATE_EVEN_STORAGE, int32_t{DFTI_COMPLEX_AS_REAL}), 0);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_PACKING_FORMAT, &format), 0);
  EXPECT_EQ(format, DFTI_PACKING_HALF_SPECTRUM);
}

// A real descriptor's conjugate-even side follows its own storage: split
// complex layout changes no bit of either storage, in place or out.
TEST(SetValue, ComplexLayoutOfARealDescriptorChangesNothing) {
  const int64_t n = 16;
  for (int32_t storage : {DFTI_COMPLEX_AS_REAL, DFTI_COMPLEX_COMPLEX})
    for (int32_t placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE}) {
      SCOPED_TRACE(testing::Message() << "storage " << storage << ", placement " << placement);
      std::vector<double> got[2];
      for (int split = 0; split < 2; ++split) {
        dfti_descriptor* d = nullptr;
        ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_REAL, n), 0);
        // Only the second pass sets the split layout; the first is the reference.
        if (split) {
          ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, int32_t{DFTI_REAL_REAL_SPLIT}), 0);
        }
        ASSERT_EQ(dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, storage), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, placement), 0);
        ASSERT_EQ(dfti_commit_descriptor(d), 0);
        // The half spectrum of 16 reals has 16 / 2 + 1 = 9 complex values, or 18 doubles, hence
        // the two extra. They start at zero, so elements the transform leaves alone compare equal.
        std::vector<double> x(n + 2), y(n + 2);
        for (int64_t i = 0; i < n; ++i) x[(size_t)i] = 0.37 * (double)i - 1;
        ASSERT_EQ(placement == DFTI_IN_PLACE_MODE ? dfti_compute_forward(d, x.data())
                                                  : dfti_compute_forward(d, x.data(), y.data()),
                  0);
        got[split] = placement == DFTI_IN_PLACE_MODE ? x : y;
        dfti_free_descriptor(&d);
      }
      // Compares bytes, so even a zero of the other sign counts as a difference.
      EXPECT_EQ(std::memcmp(got[0].data(), got[1].data(), got[0].size() * sizeof(double)), 0);
    }
}

TEST(SetValue, LabelKeepsTenCharactersAndReadsBackNineAndAZero) {
  Handle d = committed(C);
  char got[16];
  std::memset(got, 'x', sizeof got);
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_DESCRIPTOR_LABEL, "abcdefghijkl"), 0);
  // The stored name is compared by length because all ten bytes are characters, with no room for a
  // terminator; reading back gives up the "j" for the zero.
  EXPECT_EQ(std::memcmp(d->name, "abcdefghij", 10), 0);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_DESCRIPTOR_LABEL, got), 0);
  EXPECT_STREQ(got, "abcdefghi");
  EXPECT_EQ(got[10], 'x');  // only the 10-byte buffer is written
  // A shorter label replaces all of a longer one.
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_DESCRIPTOR_LABEL, "xy"), 0);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_DESCRIPTOR_LABEL, got), 0);
  EXPECT_STREQ(got, "xy");
}

TEST(SetValue, NullPointersAreRefused) {
  Handle d = committed(C);
  EXPECT_EQ(dfti_set_value(d.get(), DFTI_DESCRIPTOR_LABEL, static_cast<const char*>(nullptr)), 3);
  EXPECT_EQ(dfti_set_value(d.get(), DFTI_INPUT_STRIDE_ARRAY, static_cast<int64_t*>(nullptr)), 3);
  EXPECT_EQ(dfti_get_value(d.get(), DFTI_PLACEMENT, static_cast<void*>(nullptr)), 3);
  // The version can be read without a descriptor, so this 3 comes from the null buffer, not the
  // null descriptor.
  EXPECT_EQ(dfti_get_value(nullptr, DFTI_LIBRARY_VERSION, static_cast<void*>(nullptr)), 3);
}

TEST(SetValue, StridesAreGivenOutermostFirstAndStoredInnermostFirst) {
  const int64_t lengths[2] = {4, 3};  // innermost first
  dfti_descriptor* raw = nullptr;
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&raw, DFTI_DOUBLE, C, 2, lengths), 0);
  Handle d(raw);
  // The inner stride 2 lands in entries[0], which has length 4, and the outer stride 40 in
  // entries[1], which has length 3. Reading back reverses the order again, so the caller sees its
  // own array, and the lengths {4, 3} come out as {3, 4}.
  const int64_t caller[3] = {5, 40, 2};  // offset, outer stride, inner stride
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_OUTPUT_STRIDE_ARRAY, caller), 0);
  EXPECT_EQ(d->output_offset, 5);
  EXPECT_EQ(d->dims.entries[0].output_stride, 2);
  EXPECT_EQ(d->dims.entries[1].output_stride, 40);
  int64_t got[3];
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_OUTPUT_STRIDE_ARRAY, got), 0);
  EXPECT_EQ(std::vector<int64_t>(got, got + 3), std::vector<int64_t>(caller, caller + 3));
  int64_t got_lengths[2];
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_LENGTHS, got_lengths), 0);
  EXPECT_EQ(got_lengths[0], 3);
  EXPECT_EQ(got_lengths[1], 4);
}

TEST(SetValue, RanksAboveTheArrayBufferAreRefused) {
  const int64_t lengths[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  dfti_descriptor* raw = nullptr;
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&raw, DFTI_DOUBLE, C, 8, lengths), 0);
  Handle d(raw);
  // Nine values hold an offset and eight strides, enough for the whole rank. Creation accepts rank
  // 8; it is the array parameters that are refused.
  int64_t values[9] = {};
  EXPECT_EQ(dfti_set_value(d.get(), DFTI_INPUT_STRIDE_ARRAY, values), 3);
  EXPECT_EQ(dfti_get_value(d.get(), DFTI_INPUT_STRIDE_ARRAY, values), 3);
  EXPECT_EQ(dfti_get_value(d.get(), DFTI_LENGTHS, values), 3);
}

TEST(GetValue, ScaleOfASinglePrecisionDescriptorIsWrittenAsAFloat) {
  const int64_t n = 6;
  dfti_descriptor* raw = nullptr;
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&raw, DFTI_SINGLE_PRECISION, C, 1, &n), 0);
  Handle d(raw);
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_BACKWARD_SCALE_FACTOR, 0.25), 0);
  unsigned char out[8];
  // The fill shows how far the write went: four bytes become the float, and the fifth must still
  // be 0xAB. The scale is set as a double even here, and 0.25 is exact in both types.
  std::memset(out, 0xAB, sizeof out);
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_BACKWARD_SCALE_FACTOR, out), 0);
  float f;
  std::memcpy(&f, out, 4);
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(out[4], 0xAB);
}

TEST(SetValue, NotANumberScaleAlwaysUncommits) {
  Handle d = committed(C);
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_FORWARD_SCALE_FACTOR, std::nan("")), 0);
  // Committing again is essential: the first set already uncommitted the descriptor, so only now
  // can the second show its effect. NaN is unequal to itself, so setting the same value again
  // never counts as unchanged.
  ASSERT_EQ(dfti_commit_descriptor(d.get()), 0);
  ASSERT_EQ(dfti_set_value(d.get(), DFTI_FORWARD_SCALE_FACTOR, std::nan("")), 0);
  EXPECT_EQ(commit_state(d.get()), kU);
}

TEST(GetValue, VersionNeedsNoDescriptorAndCommitStateDoes) {
  char text[200];
  std::memset(text, 'x', sizeof text);
  ASSERT_EQ(dfti_get_value(nullptr, DFTI_LIBRARY_VERSION, text), 0);
  // 32 is the length of the literal, so whatever follows the version number is not checked.
  EXPECT_EQ(std::strncmp(text, "Zolta(R) Quenrith Version 11.0.1", 32), 0);
  EXPECT_EQ(text[197], 0);
  EXPECT_EQ(text[198], 'x');  // 198 bytes, no more
  int32_t state = 0;
  // With a usable buffer the missing descriptor is what gets reported, as 5.
  EXPECT_EQ(dfti_get_value(nullptr, DFTI_COMMIT_STATE, &state), 5);
  EXPECT_EQ(dfti_set_value(nullptr, DFTI_PLACEMENT, int32_t{44}), 5);
}

TEST(GetValue, ThreadCapOfACommittedDescriptorIsItsCountBoundedByTheCurrentMaximum) {
  Handle d = committed(C);
  // Written straight into the plan, because dfti_set_value would uncommit the descriptor, and an
  // uncommitted one reads back the cap it was given. A count of 1048576 must come back as the
  // current maximum, and the count of 1 below as 1.
  d->plan.team.count = 1 << 20;  // more than any machine gives
  int64_t cap = 0;
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_THREAD_CAP, &cap), 0);
  EXPECT_EQ(cap, d->threading->fft_max_threads());
  d->plan.team.count = 1;
  ASSERT_EQ(dfti_get_value(d.get(), DFTI_THREAD_CAP, &cap), 0);
  EXPECT_EQ(cap, 1);
}

}  // namespace
