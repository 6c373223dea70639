// The size estimate of the complex and the real limiter lists: small work
// does not pay for a team, and B bytes of work get about n threads where
// B ln B is 313600 n^2.
#include <cmath>

#include "dft/complex1d/z1d.h"

extern "C" int32_t zeb_dft_thread_estimate(uint64_t bytes, int32_t dims) {
  if (bytes < 2) return 0;
  const double b = static_cast<double>(bytes);
  const double t = std::sqrt(b * std::log(b) / 313600.0) + 0.5;
  // Clamped rather than converted past the 32-bit range into a negative
  // count.
  const double est = static_cast<double>(dims) * std::trunc(t);
  if (!(est < 2147483647.0)) return 2147483647;
  return static_cast<int32_t>(est);
}
