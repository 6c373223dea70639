// The self-check: a transform of any length judged in O(N log N) time with
// no reference transform, by properties every DFT has.  A delta at 0 gives a
// constant and a delta at p the phase ramp of p; F(aA + bB) = aF(A) + bF(B)
// for random a, b, A and B; rotating the input by one multiplies the output
// by the ramp, multiplying the input by the ramp rotates the output by one;
// an out-of-place call leaves its input bit for bit as it was.  Linearity and
// the shifts tie every output to every input, so random data expose a wrong
// twiddle, bin or direction with near certainty, and each direction is judged
// on its own: a forward and backward pair wrong in the same way, which a
// round trip lets through, fails here.
#ifndef ZEB_TESTS_SUPPORT_SELF_CHECK_H
#define ZEB_TESTS_SUPPORT_SELF_CHECK_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>

#include "tests/support/reference_dft.h"

namespace zeb_test {

enum class Property {
  kNone,
  kStatus,          // a call answered a status other than 0
  kInputKept,       // an out-of-place call changed its input
  kImpulseAtZero,   // a delta at 0 gives a constant
  kImpulse,         // a delta at p gives the phase ramp of p
  kLinearity,       // F(aA + bB) = aF(A) + bF(B)
  kTimeShift,       // input rotated by one: output times the ramp
  kFrequencyShift,  // input times the ramp: output rotated by one
};
const char* property_name(Property p);

// The transform the calls are held to: N points, unscaled sum
// sum_j x_j exp(sign 2 pi i j k / N) times `scale`, and the bound on each
// property's relative RMS error (see log2_bound).
struct Problem {
  size_t n;
  int sign;
  double scale;
  double bound;
  uint64_t seed = 1;
};

struct SelfCheckResult {
  Property failed = Property::kNone;
  double error = 0;    // of the failed property, else the worst of all
  double bound = 0;
  int64_t status = 0;  // what a failing call answered
  bool ok() const { return failed == Property::kNone; }
};
std::ostream& operator<<(std::ostream& os, const SelfCheckResult& r);

// The transform under test, one call: read the input array `in`, write the
// output array `out` (never the same array) and return the call's status.
// A call that stages the data in arrays of its own copies its input array
// back into `in` afterwards, so that a changed input shows; an in-place
// transform computes on its own copy and leaves `in` alone.
using ComplexCall = std::function<int64_t(cd* in, cd* out)>;            // N values -> N values
using RealForwardCall = std::function<int64_t(double* in, cd* out)>;    // N reals -> X_0 .. X_N/2
using RealBackwardCall = std::function<int64_t(cd* in, double* out)>;   // X_0 .. X_N/2 -> N reals

SelfCheckResult self_check(const Problem& p, const ComplexCall& call);
// Real transforms are judged as the complex transform x + iy -> R(x) + iR(y)
// (forward) or Z -> R(H1) + iR(H2) with Z = H1 + iH2 split into its two
// conjugate-even parts (backward), each of which takes two calls.  The
// backward calls get imaginary parts of X_0 and X_N/2 that are exactly 0.
SelfCheckResult self_check_real_forward(const Problem& p, const RealForwardCall& call);
SelfCheckResult self_check_real_backward(const Problem& p, const RealBackwardCall& call);

}  // namespace zeb_test

#endif
