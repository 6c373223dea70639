/* The fixed odd radices' butterflies, generated (rodd_butterflies.h, from
 * tools/codegen/real_odd_butterflies.py) as templates over a lane type, and
 * the general members' root walk, shared by the real first and twiddle
 * passes. */
#ifndef ZEB_DFT_REALKERNELS_RODD_BUTTERFLY_H
#define ZEB_DFT_REALKERNELS_RODD_BUTTERFLY_H

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace rodd {

#include "dft/realkernels/rodd_butterflies.h"

// The general members' root walk: f(q, e) for q = 1 .. h with e = q k mod r,
// stepped by k and reduced by one subtraction, without a division.
template <class F>
inline void walk_roots(int h, int k, int r, F f) {
  for (int q = 1, e = k; q <= h; ++q) {
    f(q, e);
    e += k;
    if (e >= r) e -= r;
  }
}

}  // namespace rodd
ZEB_BUILD_NS_END

#endif
