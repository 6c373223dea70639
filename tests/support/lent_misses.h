// A test fails when, while it ran, a team member's lent slice could not hold
// a thread buffer the member asked for: such a request goes to the allocator
// in the middle of a call, where running short of memory answers 1 after
// other members have written.  A test that makes such requests on purpose
// says so first.
#ifndef ZEB_TESTS_SUPPORT_LENT_MISSES_H
#define ZEB_TESTS_SUPPORT_LENT_MISSES_H

namespace zeb_test {

// Puts the listener that checks every test in place.
void fail_on_lent_misses();

// The running test makes requests a lent slice cannot hold on purpose.
void allow_lent_misses();

}  // namespace zeb_test

#endif
