// The values the fuzzer tries: lengths for create, one value for any
// parameter (valid codes, wrong codes, extreme integers, non-finite scales,
// null pointers), and whole layouts (placement, storage, count, strides and
// distances that fit together) set one call at a time.
#ifndef ZEB_TESTS_FUZZ_GENERATOR_H
#define ZEB_TESTS_FUZZ_GENERATOR_H

#include <cstdint>
#include <vector>

#include "tests/fuzz/config.h"
#include "tests/fuzz/rng.h"

namespace zeb_fuzz {

// A length for create: mostly small and medium, some large, some that no
// plan can take, some that create refuses.  `big` adds lengths whose commit
// takes seconds and gigabytes.
int64_t generate_length(Rng& rng, bool big);

// A domain for create: mostly the two valid ones.
int32_t generate_domain(Rng& rng);

// One set-value call on a descriptor configured as c: any parameter number,
// any value class.
SetValue generate_set_value(Rng& rng, const Config& c);

// A coherent layout for c's domain and length, as the set-value calls that
// make it.
std::vector<SetValue> generate_layout(Rng& rng, const Config& c);

// A set-value call of an integer parameter, at the parameter's type.
SetValue make_int_value(int32_t param, int64_t value);

}  // namespace zeb_fuzz

#endif
