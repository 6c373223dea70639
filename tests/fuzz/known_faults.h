// The faults known at the time this test was written, each as the region of
// calls where it shows.  While they stay open the generator leaves those
// calls out (or, for wrong results, skips the value check) when the switch
// --known-faults-excluded is on, its default; turn it off (0) once they are
// mended and every region is fuzzed like the rest.
#ifndef ZEB_TESTS_FUZZ_KNOWN_FAULTS_H
#define ZEB_TESTS_FUZZ_KNOWN_FAULTS_H

#include "tests/fuzz/compute_call.h"
#include "tests/fuzz/config.h"

namespace zeb_fuzz {

// A commit that hangs, crashes, plans gigabytes or overflows: the name of
// the fault, or null.
const char* commit_fault(const Config& c);

// A compute call with undefined behaviour, or null.
const char* compute_fault(const Config& c);

// A compute call whose results are known to be wrong, or null.
const char* value_fault(const Config& c, const CallOutcome& call);

}  // namespace zeb_fuzz

#endif
