// One compute call on arrays of exactly the layout's size: random data,
// guard zones, and after the call the checks that need no reference: the
// status, the guards, an untouched input (out of place) and no write outside
// the output positions.  The input and output rows are kept for the value
// checks.
#ifndef ZEB_TESTS_FUZZ_COMPUTE_CALL_H
#define ZEB_TESTS_FUZZ_COMPUTE_CALL_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/counts.h"
#include "tests/fuzz/layout.h"

struct dfti_descriptor;

namespace zeb_fuzz {

struct CallOptions {
  int null_pointer = -1;  // index of a data pointer passed as null, or -1
  bool misalign = false;  // data 8 bytes off a 16-byte boundary
  uint64_t data_seed = 1;
  // Input rows to lay at the input positions instead of the random data
  // (the second half of a round trip): count * row doubles.
  const std::vector<double>* input_rows = nullptr;
  // More callers than user-thread slots: 8 (no slot) is an answer too.
  bool slot_may_lack = false;
};

struct CallOutcome {
  int64_t status = 0;
  std::string failure;  // empty when every check passed
  bool outputs_distinct = false;  // no two output doubles share a position
  bool inputs_placed = true;      // the given input rows could be laid out (distinct positions)
  bool refused = false;           // a layout compute refuses: status 3, nothing written
  std::vector<double> in_rows, out_rows;  // row doubles of every transform, in row order
};

// Whether the layout's arrays exceed `max_bytes` or its work 2^24 values.
bool too_large(const CallLayout& l, int64_t max_bytes);

CallOutcome compute_call(dfti_descriptor* h, const CallLayout& l, const CallOptions& o, Counts& counts,
                         std::vector<std::string>& trace);

}  // namespace zeb_fuzz

#endif
