/*
 * Keeps a model of what a DFTI descriptor should answer and checks the library against it.
 * set_value_call sends a SetValue, expected_set_status predicts its status, and apply_set carries
 * the outcome into the Config. take_snapshot then reads the parameters back and compare_with_model
 * holds them against that Config, so apply_set has to follow the sets in the order they were made.
 * Here the committed flag is only ever cleared; setting it after a commit is up to the caller. The
 * text functions write parameters and values in C notation for messages.
 */
#include "tests/fuzz/config.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dfti/dfti.h"

namespace zeb_fuzz {
namespace {

// Indexed by parameter number. The nullptr entries are 6, 16, 24 and 25, the numbers for which
// both set and get are expected to answer 6.
const char* const kParamNames[28] = {
    "DFTI_FORWARD_DOMAIN", "DFTI_DIMENSION", "DFTI_LENGTHS", "DFTI_PRECISION", "DFTI_FORWARD_SCALE_FACTOR",
    "DFTI_BACKWARD_SCALE_FACTOR", nullptr, "DFTI_TRANSFORM_COUNT", "DFTI_COMPLEX_LAYOUT", "DFTI_REAL_LAYOUT",
    "DFTI_CONJUGATE_EVEN_STORAGE", "DFTI_PLACEMENT", "DFTI_INPUT_STRIDE_ARRAY", "DFTI_OUTPUT_STRIDE_ARRAY",
    "DFTI_INPUT_TRANSFORM_DISTANCE", "DFTI_OUTPUT_TRANSFORM_DISTANCE", nullptr, "DFTI_TWO_FACTOR_SELECT",
    "DFTI_OUTPUT_ORDERING", "DFTI_RESERVED_19", "DFTI_DESCRIPTOR_LABEL", "DFTI_PACKING_FORMAT",
    "DFTI_COMMIT_STATE", "DFTI_LIBRARY_VERSION", nullptr, nullptr, "DFTI_NUMBER_OF_USER_THREADS",
    "DFTI_THREAD_CAP"};

struct ValueName {
  int64_t value;
  const char* name;
};
// One table serves every int32 parameter, because no number appears twice in it. A number without
// an entry, such as 50, is printed as a cast integer by value_text.
const ValueName kValueNames[] = {
    {30, "DFTI_STATE_COMMITTED"}, {31, "DFTI_STATE_UNCOMMITTED"}, {32, "DFTI_COMPLEX_DOMAIN"},
    {33, "DFTI_REAL"}, {35, "DFTI_SINGLE_PRECISION"}, {36, "DFTI_DOUBLE"}, {39, "DFTI_COMPLEX_COMPLEX"},
    {40, "DFTI_COMPLEX_AS_REAL"}, {41, "DFTI_REAL_AS_COMPLEX"}, {42, "DFTI_REAL_REAL_SPLIT"},
    {43, "DFTI_IN_PLACE_MODE"}, {44, "DFTI_NOT_INPLACE"}, {48, "DFTI_ORDER_NATURAL"},
    {49, "DFTI_ORDER_UNORDERED"}, {51, "DFTI_TWO_FACTOR_BY_SIZE"}, {52, "DFTI_TWO_FACTOR_PREFERRED"},
    {54, "DFTI_PACKING_HALF_SPECTRUM"}, {55, "DFTI_PACKING_REAL_PAIRS"}, {56, "DFTI_PACKING_NYQUIST_SECOND"},
    {57, "DFTI_PACKING_CONJUGATE_EVEN"}};

bool one_of(int64_t v, std::initializer_list<int64_t> set) {
  for (int64_t x : set)
    if (v == x) return true;
  return false;
}

std::string double_text(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INFINITY" : "-INFINITY";
  char b[48];
  // 17 significant digits are enough for a double to read back as the same value.
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// Bytes get value writes for each parameter (0: none, it answers 6).
const int kWidth[28] = {4, 8, 8, 4, 8, 8, 0, 8, 4, 4, 4, 4, 16, 16, 8, 8, 0, 4, 4, 4, 10, 4, 4, 198, 0, 0, 8, 8};

// Copies the bytes out because a byte array promises no alignment for T, and reading through a
// cast pointer would break the aliasing rules. The caller provides at least sizeof(T) bytes.
template <class T>
T read(const unsigned char* b) {
  T v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

}  // namespace

std::string int64_text(int64_t v) {
  char b[48];
  // Written as a macro because C has no literal for this value: the minus sign is applied to
  // 9223372036854775808, which does not fit in int64_t.
  if (v == INT64_MIN) return "INT64_MIN";
  if (v == INT64_MAX) return "INT64_MAX";
  std::snprintf(b, sizeof b, "%" PRId64, v);
  return b;
}

std::string param_name(int32_t param) {
  // The range test comes first, since fuzzed numbers may lie outside the table. Both 28 and the
  // unnamed 6 fall through to the cast form, "(int32_t)6".
  if (param >= 0 && param < 28 && kParamNames[param]) return kParamNames[param];
  return "(int32_t)" + int64_text(param);
}

std::string domain_name(int32_t domain) {
  if (domain == 32) return "DFTI_COMPLEX_DOMAIN";
  if (domain == 33) return "DFTI_REAL";
  return "(int32_t)" + int64_text(domain);
}

// The argument's C++ type follows v.type, not v.param, and a null keeps the pointer type of its
// branch. A kInt32 integer has to fit in 32 bits: the cast would otherwise send another number
// than the one expected_set_status judges.
int64_t set_value_call(void* descriptor, const SetValue& v) {
  dfti_descriptor* h = static_cast<dfti_descriptor*>(descriptor);
  switch (v.type) {
    case SetValue::kDouble: return dfti_set_value(h, v.param, v.real);
    case SetValue::kInt32: return dfti_set_value(h, v.param, (int32_t)v.integer);
    case SetValue::kStrides: return dfti_set_value(h, v.param, v.null_pointer ? nullptr : v.strides);
    case SetValue::kLabel: return dfti_set_value(h, v.param, v.null_pointer ? nullptr : v.label.c_str());
    default: return dfti_set_value(h, v.param, v.integer);
  }
}

// Gives the type a parameter's value is normally passed as. Unnamed numbers inside 0 to 27 count
// as int32, while numbers outside, like the dimension, the lengths and the version, give kNone,
// which set_value_call still sends as an int64.
SetValue::Type value_type(int32_t param) {
  switch (param) {
    case DFTI_FORWARD_SCALE_FACTOR:
    case DFTI_BACKWARD_SCALE_FACTOR: return SetValue::kDouble;
    case DFTI_INPUT_STRIDE_ARRAY:
    case DFTI_OUTPUT_STRIDE_ARRAY: return SetValue::kStrides;
    case DFTI_DESCRIPTOR_LABEL: return SetValue::kLabel;
    case DFTI_TRANSFORM_COUNT:
    case DFTI_INPUT_TRANSFORM_DISTANCE:
    case DFTI_OUTPUT_TRANSFORM_DISTANCE:
    case DFTI_NUMBER_OF_USER_THREADS:
    case DFTI_THREAD_CAP: return SetValue::kInt64;
    case DFTI_DIMENSION:
    case DFTI_LENGTHS:
    case DFTI_LIBRARY_VERSION: return SetValue::kNone;
    default: return param >= 0 && param < 28 ? SetValue::kInt32 : SetValue::kNone;
  }
}

// Predicts the status from the parameter and value alone; of the Config only the domain matters,
// and only for the output ordering. It changes nothing, so it can be called before or after the
// set itself.
int64_t expected_set_status(const Config& c, const SetValue& v) {
  const int64_t x = v.integer;
  switch (v.param) {
    case DFTI_FORWARD_SCALE_FACTOR:
    case DFTI_BACKWARD_SCALE_FACTOR:
    case DFTI_TRANSFORM_COUNT:
    case DFTI_INPUT_TRANSFORM_DISTANCE:
    case DFTI_OUTPUT_TRANSFORM_DISTANCE: return 0;
    case DFTI_INPUT_STRIDE_ARRAY:
    case DFTI_OUTPUT_STRIDE_ARRAY:
    case DFTI_DESCRIPTOR_LABEL: return v.null_pointer ? 3 : 0;
    case 6: case 16: case 24: case 25: return 6;
    case DFTI_THREAD_CAP: return x >= 0 && x <= INT32_MAX ? 0 : 3;
    case DFTI_NUMBER_OF_USER_THREADS: return x >= 1 && x <= INT32_MAX ? 0 : 3;
    case DFTI_TWO_FACTOR_SELECT: return one_of(x, {51, 52}) ? 0 : 3;
    // The values answered with 6 are tested before the accepted ones, and the rest gives 3: 41
    // answers 6, 42 answers 0 and 43 answers 3.
    case DFTI_COMPLEX_LAYOUT: return one_of(x, {40, 41}) ? 6 : one_of(x, {39, 42}) ? 0 : 3;
    case DFTI_REAL_LAYOUT: return x == 41 ? 6 : x == 42 ? 0 : 3;
    case DFTI_CONJUGATE_EVEN_STORAGE: return one_of(x, {41, 42}) ? 6 : one_of(x, {39, 40}) ? 0 : 3;
    case DFTI_PLACEMENT: return one_of(x, {43, 44}) ? 0 : 3;
    case DFTI_OUTPUT_ORDERING:
      // 49 is the one value whose answer depends on the domain: 6 for a real descriptor, 0 for a
      // complex one.
      if (x == 50 || (x == 49 && c.real())) return 6;
      return one_of(x, {48, 49}) ? 0 : 3;
    case DFTI_PACKING_FORMAT: return x >= 54 && x <= 57 ? 0 : 3;
    default: return 3;  // read-only parameters and numbers outside 0 to 27
  }
}

// Brings the model up to date after a set call that answered `status`. A refused call stores no
// value, but it may still clear the committed flag.
void apply_set(Config& c, const SetValue& v, int64_t status) {
  const int32_t p = v.param;
  const bool integer_body = p >= 0 && p < 28 && !one_of(p, {1, 2, 4, 5, 12, 13, 20, 23});
  // Stands before the status test on purpose: for these parameters even a refused set leaves the
  // descriptor uncommitted. Placement 99 answers 3 and keeps the old placement, yet the commit is
  // lost.
  if (integer_body) c.committed = false;
  if (status != 0) return;
  const int64_t x = v.integer;
  switch (p) {
    case DFTI_FORWARD_SCALE_FACTOR:
    case DFTI_BACKWARD_SCALE_FACTOR: {
      double& s = p == DFTI_FORWARD_SCALE_FACTOR ? c.forward_scale : c.backward_scale;
      // Setting an equal scale keeps the commit. The negated == makes a NaN count as a change each
      // time, while -0.0 over 0.0 is stored without one.
      if (!(v.real == s)) c.committed = false;
      s = v.real;
      break;
    }
    case DFTI_INPUT_STRIDE_ARRAY:
    case DFTI_OUTPUT_STRIDE_ARRAY: {
      int64_t* s = p == DFTI_INPUT_STRIDE_ARRAY ? c.input_strides : c.output_strides;
      s[0] = v.strides[0];
      s[1] = v.strides[1];
      c.committed = false;
      break;
    }
    case DFTI_DESCRIPTOR_LABEL:
      // Cleared first so that a shorter label leaves no tail of the previous one. A label does not
      // touch the committed flag.
      std::memset(c.label, 0, sizeof c.label);
      std::memcpy(c.label, v.label.data(), v.label.size() < 10 ? v.label.size() : 10);
      break;
    case DFTI_TRANSFORM_COUNT: c.count = x; break;
    case DFTI_INPUT_TRANSFORM_DISTANCE: c.input_distance = x; break;
    case DFTI_OUTPUT_TRANSFORM_DISTANCE: c.output_distance = x; break;
    case DFTI_COMPLEX_LAYOUT: c.complex_storage = (int32_t)x; break;
    case DFTI_REAL_LAYOUT: c.real_storage = (int32_t)x; break;
    case DFTI_CONJUGATE_EVEN_STORAGE:
      c.conjugate_even_storage = (int32_t)x;
      // Storage 39 brings packing format 57 with it, whereas 40 leaves the format as it was. A
      // later set of the packing format overrides this, so the order of the sets matters.
      if (x == 39) c.packing_format = 57;
      break;
    case DFTI_PLACEMENT: c.placement = (int32_t)x; break;
    case DFTI_TWO_FACTOR_SELECT: c.two_factor = (int32_t)x; break;
    case DFTI_OUTPUT_ORDERING: c.ordering = (int32_t)x; break;
    case DFTI_PACKING_FORMAT: c.packing_format = (int32_t)x; break;
    case DFTI_NUMBER_OF_USER_THREADS: c.user_threads = x; break;
    case DFTI_THREAD_CAP: c.thread_cap = x; break;
    default: break;
  }
}

std::string value_text(const SetValue& v) {
  switch (v.type) {
    case SetValue::kDouble: return double_text(v.real);
    case SetValue::kInt64: return "(int64_t)" + int64_text(v.integer);
    case SetValue::kNone: return "(int64_t)" + int64_text(v.integer);
    case SetValue::kStrides:
      return v.null_pointer ? "(const int64_t*)NULL"
                            : "(const int64_t[2]){" + int64_text(v.strides[0]) + ", " + int64_text(v.strides[1]) + "}";
    case SetValue::kLabel: return v.null_pointer ? "(const char*)NULL" : "\"" + v.label + "\"";
    case SetValue::kInt32:
      for (const ValueName& n : kValueNames)
        if (n.value == v.integer) return n.name;
      return "(int32_t)" + int64_text(v.integer);
  }
  return "?";
}

// Reads every parameter but the version, or just `only` when it is not negative. Skipped entries
// get zero bytes and kNotRead, so two snapshots taken with the same `only` stay comparable.
Snapshot take_snapshot(void* descriptor, Counts& counts, int32_t only) {
  Snapshot s;
  for (int32_t p = 0; p < 28; ++p) {
    std::memset(s.bytes[p], 0, sizeof s.bytes[p]);
    // The version is no descriptor state.
    if (p == DFTI_LIBRARY_VERSION || (only >= 0 && p != only)) {
      s.status[p] = kNotRead;
      continue;
    }
    // Large enough for the values read here, at most 16 bytes wide; the 198 bytes of the version
    // would overrun it, but that parameter is skipped above.
    unsigned char buf[32];
    // The known fill exposes stray writes: if a 4-byte parameter changes byte 5, its status
    // becomes 1005. It also keeps the unused bytes equal from one snapshot to the next, which
    // compare_snapshots relies on.
    std::memset(buf, 0xa5, sizeof buf);
    s.status[p] = dfti_get_value(static_cast<dfti_descriptor*>(descriptor), p, buf);
    ++counts.calls[kGetValue];
    std::memcpy(s.bytes[p], buf, sizeof s.bytes[p]);
    // Bytes past the parameter's width must be left alone: mark them.
    for (int i = kWidth[p]; i < 32; ++i)
      if (buf[i] != 0xa5) s.status[p] = 1000 + i;
  }
  return s;
}

// Returns an empty string when all parameters that were read agree with the model, otherwise one
// message for each difference.
std::string compare_with_model(const Snapshot& s, const Config& c) {
  std::string out;
  auto bad = [&](int32_t p, const std::string& what) { out += param_name(p) + ": " + what + "; "; };
  for (int32_t p = 0; p < 28; ++p) {
    const int64_t want = one_of(p, {6, 16, 24, 25}) ? 6 : 0;
    if (s.status[p] == kNotRead) continue;
    if (s.status[p] >= 1000) bad(p, "get value wrote past the value's width");
    else if (s.status[p] != want) bad(p, "get value answered " + int64_text(s.status[p]));
  }
  // Values are compared only once every status is right, as the bytes of a failed read hold no
  // value.
  if (!out.empty()) return out;
  const auto* b = s.bytes;
  auto i32 = [&](int32_t p, int64_t want) {
    if (s.status[p] != kNotRead && read<int32_t>(b[p]) != want) bad(p, "reads " + int64_text(read<int32_t>(b[p])) + ", set " + int64_text(want));
  };
  auto i64 = [&](int32_t p, int64_t want) {
    if (s.status[p] != kNotRead && read<int64_t>(b[p]) != want) bad(p, "reads " + int64_text(read<int64_t>(b[p])) + ", set " + int64_text(want));
  };
  // Compares bits, so 0.0 and -0.0 count as different, but accepts one NaN for another whatever
  // its payload.
  auto f64 = [&](int32_t p, double want) {
    const double got = read<double>(b[p]);
    if (s.status[p] != kNotRead && std::memcmp(&got, &want, 8) != 0 && !(std::isnan(got) && std::isnan(want)))
      bad(p, "reads " + double_text(got) + ", set " + double_text(want));
  };
  i32(DFTI_FORWARD_DOMAIN, c.domain);
  i64(DFTI_DIMENSION, 1);
  i64(DFTI_LENGTHS, c.length);
  i32(DFTI_PRECISION, 36);
  f64(DFTI_FORWARD_SCALE_FACTOR, c.forward_scale);
  f64(DFTI_BACKWARD_SCALE_FACTOR, c.backward_scale);
  i64(DFTI_TRANSFORM_COUNT, c.count);
  i32(DFTI_COMPLEX_LAYOUT, c.complex_storage);
  i32(DFTI_REAL_LAYOUT, c.real_storage);
  i32(DFTI_CONJUGATE_EVEN_STORAGE, c.conjugate_even_storage);
  i32(DFTI_PLACEMENT, c.placement);
  for (int32_t p : {DFTI_INPUT_STRIDE_ARRAY, DFTI_OUTPUT_STRIDE_ARRAY}) {
    const int64_t* want = p == DFTI_INPUT_STRIDE_ARRAY ? c.input_strides : c.output_strides;
    const int64_t got[2] = {read<int64_t>(b[p]), read<int64_t>(b[p] + 8)};
    if (s.status[p] != kNotRead && (got[0] != want[0] || got[1] != want[1]))
      bad(p, "reads {" + int64_text(got[0]) + ", " + int64_text(got[1]) + "}, set {" + int64_text(want[0]) + ", " +
                 int64_text(want[1]) + "}");
  }
  i64(DFTI_INPUT_TRANSFORM_DISTANCE, c.input_distance);
  i64(DFTI_OUTPUT_TRANSFORM_DISTANCE, c.output_distance);
  i32(DFTI_TWO_FACTOR_SELECT, c.two_factor);
  i32(DFTI_OUTPUT_ORDERING, c.ordering);
  i32(DFTI_RESERVED_19, 53);
  // The model keeps up to 10 characters, but only 9 are compared and the tenth byte read has to be
  // zero: "abcdefghijkl" reads back as "abcdefghi".
  if (s.status[DFTI_DESCRIPTOR_LABEL] != kNotRead &&
      (std::memcmp(b[DFTI_DESCRIPTOR_LABEL], c.label, 9) != 0 || b[DFTI_DESCRIPTOR_LABEL][9] != 0))
    bad(DFTI_DESCRIPTOR_LABEL, "not the first 9 characters of the label set, then a zero");
  i32(DFTI_PACKING_FORMAT, c.packing_format);
  i32(DFTI_COMMIT_STATE, c.committed ? 30 : 31);
  i64(DFTI_NUMBER_OF_USER_THREADS, c.user_threads);
  const int64_t cap = read<int64_t>(b[DFTI_THREAD_CAP]);
  // Before a commit the cap reads back as set. Afterwards the parameter gives a thread count,
  // which must be at least 1 and no more than a positive cap: 6 is wrong under a cap of 4, but
  // fine under a cap of 0.
  if (!c.committed) i64(DFTI_THREAD_CAP, c.thread_cap);
  else if (s.status[DFTI_THREAD_CAP] != kNotRead && (cap < 1 || (c.thread_cap > 0 && cap > c.thread_cap)))
    bad(DFTI_THREAD_CAP, "committed thread count " + int64_text(cap) + " with a cap of " + int64_text(c.thread_cap));
  return out;
}

// Compares statuses as well as bytes, and returns an empty string when nothing differs.
std::string compare_snapshots(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (int32_t p = 0; p < 28; ++p) {
    // A commit by itself changes what these two read, so a difference here does not mean that a
    // setting was altered.
    if (p == DFTI_COMMIT_STATE || p == DFTI_THREAD_CAP) continue;
    if (a.status[p] != b.status[p] || std::memcmp(a.bytes[p], b.bytes[p], sizeof a.bytes[p]) != 0)
      out += param_name(p) + " changed; ";
  }
  return out;
}

}  // namespace zeb_fuzz
