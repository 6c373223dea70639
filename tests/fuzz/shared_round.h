// Several caller threads computing on one committed descriptor at once,
// through its user-thread slots: every result must equal the one computed
// alone, bit for bit, and no call may write outside its own arrays.
#ifndef ZEB_TESTS_FUZZ_SHARED_ROUND_H
#define ZEB_TESTS_FUZZ_SHARED_ROUND_H

#include "tests/fuzz/counts.h"
#include "tests/fuzz/rng.h"

namespace zeb_fuzz {

// One round: a random small layout, `callers` threads, a few calls each.
// False once a check has failed (reported).
bool shared_round(Rng& rng, int callers, Counts& counts);

}  // namespace zeb_fuzz

#endif
