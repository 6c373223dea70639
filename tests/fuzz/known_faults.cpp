/*
 * Maps a configuration, and for value_fault also the outcome of a call, to the text naming the
 * region it falls in, or to null when it is in none. The tests run in order and the first match
 * gives the text.
 */
#include "tests/fuzz/known_faults.h"

namespace zeb_fuzz {
namespace {

constexpr int64_t kP55 = int64_t{1} << 55;
constexpr int64_t kP62 = int64_t{1} << 62;

// Compares against -bound rather than negating v, since INT64_MIN has no positive counterpart.
bool at_least(int64_t v, int64_t bound) { return v >= bound || v <= -bound; }

bool real_cce_in_place(const Config& c) {
  return c.real() && c.in_place() && c.conjugate_even_storage == 39;
}

}  // namespace

const char* commit_fault(const Config& c) {
  if (!c.real() && c.length > (int64_t{1} << 61))
    return "huge complex lengths hang or crash commit (Bluestein padded length overflows)";
  // n & (n - 1) is zero just for powers of two, so 2^24 + 1 matches and 2^25 does not.
  if (c.split() && c.length > (int64_t{1} << 24) && (c.length & (c.length - 1)) != 0)
    return "split Bluestein work size overflows 32 bits";
  if (real_cce_in_place(c) && (at_least(c.input_strides[0], kP62) || at_least(c.output_strides[0], kP62)))
    return "in-place real offset ratio test overflows";
  if (c.split() && (c.input_distance == INT64_MIN || c.output_distance == INT64_MIN))
    return "split batch candidate negates INT64_MIN";
  return nullptr;
}

const char* compute_fault(const Config& c) {
  if (real_cce_in_place(c) && (at_least(c.input_distance, kP55) || at_least(c.output_distance, kP55)))
    return "in-place real driver overflows doubling a distance";
  return nullptr;
}

const char* value_fault(const Config& c, const CallOutcome& call) {
  const int64_t n = c.length;
  // The lengths matched are 2, 4, 8, 16, 32 and 64; n >= 2 is needed because 1 passes the bit test
  // too.
  if (c.real() && c.conjugate_even_storage == 39 && (c.packing_format == 55 || c.packing_format == 56) &&
      n >= 2 && n <= 64 && (n & (n - 1)) == 0)
    return "storage 39 with packing 55 or 56 reads the packing format in the direct real kernels";
  // How the rows overlap is taken from the CallOutcome, not worked out here from strides and
  // distances.
  if (c.real() && c.in_place() && call.reaches_later_inputs)
    return "in-place real batch whose outputs reach later inputs is not staged";
  if (real_cce_in_place(c) && c.count == 1 && c.input_strides[1] == 1 && c.output_strides[1] == 1 &&
      call.shifted_onto_itself)
    return "in-place real transform whose output starts elsewhere on its own input runs the kernel on overlapping arrays";
  return nullptr;
}

}  // namespace zeb_fuzz
