// Plans in test failures.  Every test program links the public commit and
// free through the wrappers in plan_trace.cpp, which remember the plan of
// each descriptor the running test has committed; a listener prints those
// plans under every failed check, so a failure report says which path ran
// without the test asking for it.  plan_of() gives the same text for a
// SCOPED_TRACE or an assertion message.
#ifndef ZEB_TESTS_SUPPORT_PLAN_TRACE_H
#define ZEB_TESTS_SUPPORT_PLAN_TRACE_H

#include <string>
#include <vector>

#include "dfti/dfti.h"

struct zeb_dft_prim_spec;

namespace zeb_test {

// The plan description of a descriptor ("uncommitted" before its commit),
// or of one plan object of the primitive or the real layer.
std::string plan_of(const dfti_descriptor* d);
std::string plan_of(const zeb_dft_prim_spec* plan);

// The plans of the descriptors the running test committed through the public
// entry point and has not freed, oldest first.
std::vector<std::string> live_plans();

// Puts the listener that prints the plans under failed checks in place.
void print_plans_on_failure();

}  // namespace zeb_test

#endif
