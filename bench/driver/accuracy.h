// Accuracy of one call of a benchmark problem: random input (a Hermitian
// half spectrum for a backward real transform) and the relative RMS error of
// the first and last transform of the batch against the long-double
// reference transform of tests/support.
#ifndef ZEB_BENCH_DRIVER_ACCURACY_H
#define ZEB_BENCH_DRIVER_ACCURACY_H

#include <vector>

#include "bench/driver/problem.h"

namespace zeb_bench {

// count * input_doubles() values, the padding of an in-place real side zero.
std::vector<double> random_input(const Problem& p);

// The larger error of transforms 0 and count - 1 of `output` (count *
// output_doubles() values) computed from `input`; NaN when the reference
// would take too long (a length with a large prime factor).
double relative_error(const Problem& p, const std::vector<double>& input, const double* output);

}  // namespace zeb_bench

#endif
