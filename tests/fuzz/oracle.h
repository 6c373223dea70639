// What a compute call should produce: each output row from its input row by
// the long-double reference DFT, in the row format of the output side.
#ifndef ZEB_TESTS_FUZZ_ORACLE_H
#define ZEB_TESTS_FUZZ_ORACLE_H

#include <cstdint>
#include <vector>

#include "tests/fuzz/layout.h"

namespace zeb_fuzz {

struct ExpectedRow {
  std::vector<long double> values;  // the output row's result doubles
  std::vector<char> exact_zero;     // imaginary parts of X_0 and X_N/2, written as exact zeros
};

// The output row of `l` for the input row `in` (the input side's row
// doubles), scaled.
ExpectedRow expected_row(const CallLayout& l, int64_t n, long double scale, const double* in);

// sqrt(sum (got - want)^2 / sum want^2); 0 when both are all zero.
double relative_error(const double* got, const std::vector<long double>& want);

// Whether the reference DFT of length n is cheap enough to run per row.
bool reference_affordable(int64_t n);

// The error bound of a result: a reference comparison, or a forward and
// backward round trip (two transforms' errors).
double error_bound(int64_t n, bool round_trip);

}  // namespace zeb_fuzz

#endif
