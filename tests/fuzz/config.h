// What the fuzzer believes a descriptor holds: every value the public
// interface can set or read, the status each set-value call should answer,
// and the state the library reports through get value.
#ifndef ZEB_TESTS_FUZZ_CONFIG_H
#define ZEB_TESTS_FUZZ_CONFIG_H

#include <cstdint>
#include <string>

#include "tests/fuzz/counts.h"

namespace zeb_fuzz {

struct Config {
  int32_t domain = 32;
  int64_t length = 1;
  double forward_scale = 1.0, backward_scale = 1.0;
  int64_t count = 1, input_distance = 0, output_distance = 0;
  int32_t complex_storage = 39, real_storage = 42, conjugate_even_storage = 40, placement = 43;
  int32_t packing_format = 54, two_factor = 51, ordering = 48;
  int64_t input_strides[2] = {0, 1}, output_strides[2] = {0, 1};  // offset, stride
  int64_t user_threads = 1, thread_cap = 0;
  char label[10] = {0};
  bool committed = false;

  bool real() const { return domain == 33; }
  bool split() const { return !real() && complex_storage == 42; }
  bool in_place() const { return placement == 43; }
};

// One set-value call: the parameter and the value at the type the parameter
// reads (the pointer kinds point into storage the call owns).
struct SetValue {
  int32_t param = 0;
  enum Type { kInt32, kInt64, kDouble, kStrides, kLabel, kNone } type = kInt32;
  int64_t integer = 0;
  double real = 0;
  bool null_pointer = false;
  int64_t strides[2] = {0, 0};
  std::string label;
};

// Makes the call, passing the value at its type.
int64_t set_value_call(void* descriptor, const SetValue& v);

// The type a parameter's value is passed as.
SetValue::Type value_type(int32_t param);

// The status set value answers for this value on a descriptor configured as c.
int64_t expected_set_status(const Config& c, const SetValue& v);

// Applies an accepted value to the model, including whether the descriptor
// stays committed.  A refused one still uncommits when it reaches the
// integer parameter body.
void apply_set(Config& c, const SetValue& v, int64_t status);

// C-like text of the value as a set-value argument.
std::string value_text(const SetValue& v);
std::string param_name(int32_t param);
std::string int64_text(int64_t v);
std::string domain_name(int32_t domain);

// Everything get value reports, read through the public interface; two
// snapshots compare field by field (scales bitwise, so NaN equals NaN).
// Parameters not read have status kNotRead and compare equal to anything.
constexpr int64_t kNotRead = -2;
struct Snapshot {
  int64_t status[28];
  unsigned char bytes[28][16];
};
// Reads every parameter, or only `only`.
Snapshot take_snapshot(void* descriptor, Counts& counts, int32_t only = -1);
// Empty when the library holds the model's values; else what differs.
std::string compare_with_model(const Snapshot& s, const Config& c);
// Empty when the two agree on everything but the commit state and the
// thread limit (whose reading depends on it).
std::string compare_snapshots(const Snapshot& a, const Snapshot& b);

}  // namespace zeb_fuzz

#endif
