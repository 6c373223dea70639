// Calls made, by public entry point.
#ifndef ZEB_TESTS_FUZZ_COUNTS_H
#define ZEB_TESTS_FUZZ_COUNTS_H

#include <cstdint>
#include <string>

namespace zeb_fuzz {

enum Entry { kCreate, kSetValue, kGetValue, kCommit, kForward, kBackward, kFree, kEntries };

struct Counts {
  uint64_t calls[kEntries] = {};
  // What the generator left out, and why, and which checks ran.
  uint64_t committed = 0, too_large = 0, reference_checks = 0, round_trips = 0, unchecked_values = 0;
  uint64_t total() const {
    uint64_t t = 0;
    for (uint64_t c : calls) t += c;
    return t;
  }
  void add(const Counts& o) {
    for (int i = 0; i < kEntries; ++i) calls[i] += o.calls[i];
    committed += o.committed;
    too_large += o.too_large;
    reference_checks += o.reference_checks;
    round_trips += o.round_trips;
    unchecked_values += o.unchecked_values;
  }
  std::string text() const;
};

}  // namespace zeb_fuzz

#endif
