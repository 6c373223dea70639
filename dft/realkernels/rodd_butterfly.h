/* The fixed odd radices' butterflies, generated (rodd_butterflies.h, from
 * tools/codegen/real_odd_butterflies.py) as templates over a lane type, and
 * the general members' root walk and sums, shared by the real first and twiddle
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

// The general members' column-0 sums of output k, added to a and b: the
// pair values sc[2q - 2] times the cosine, and sc[2q - 1] times the sine,
// of the butterfly's root q k.
inline void pair_sums(const double* sc, const double* w, int32_t h, int32_t k, int32_t r, double& a, double& b) {
  walk_roots(h, k, r, [&](int q, int e) {
    a = a + sc[2 * q - 2] * w[2 * e];
    b = b + sc[2 * q - 1] * w[2 * e + 1];
  });
}

// Their four sums of column j's output k, added to c0 and c1 (the cosine of
// root q k times s[0] and s[1]) and to s2 and s3 (its sine times s[2] and
// s[3]), s the four pair values of q in the scratch.
inline void column_sums(const double* sc, const double* w, int32_t h, int32_t k, int32_t r, double& c0, double& c1,
                        double& s2, double& s3) {
  walk_roots(h, k, r, [&](int q, int e) {
    const double* s = sc + 4 * (q - 1);
    c0 = c0 + w[2 * e] * s[0];
    c1 = c1 + w[2 * e] * s[1];
    s2 = s2 + w[2 * e + 1] * s[2];
    s3 = s3 + w[2 * e + 1] * s[3];
  });
}

}  // namespace rodd
ZEB_BUILD_NS_END

#endif
