/*
 * Formats a Counts as two lines of text, the calls by entry point and then the commits and checks.
 */
#include "tests/fuzz/counts.h"

#include <cinttypes>
#include <cstdio>

namespace zeb_fuzz {

std::string Counts::text() const {
  // Thirteen numbers of up to 20 digits and about 220 characters of fixed text fit in 600.
  char b[600];
  std::snprintf(b, sizeof b,
                "calls: create %" PRIu64 ", set_value %" PRIu64 ", get_value %" PRIu64 ", commit %" PRIu64
                ", compute_forward %" PRIu64 ", compute_backward %" PRIu64 ", free %" PRIu64 ", total %" PRIu64
                "\n%" PRIu64 " commits accepted; %" PRIu64 " computes checked against the reference, %" PRIu64
                " round trips, %" PRIu64 " without a value check; %" PRIu64 " skipped as too large",
                calls[kCreate], calls[kSetValue], calls[kGetValue], calls[kCommit], calls[kForward],
                calls[kBackward], calls[kFree], total(), committed, reference_checks, round_trips,
                unchecked_values, too_large);
  return b;
}

}  // namespace zeb_fuzz
