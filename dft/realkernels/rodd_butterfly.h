/* The fixed odd radices' butterfly constants and coefficient rule, shared by
 * the real first and twiddle passes.  For a pair index q and an output
 * index k (1 .. h, h = (p - 1)/2), e = q k mod p folds to v = e or p - e;
 * the cosine coefficient is c_v and the sine coefficient s_v, applied by
 * subtraction when e > h.  Sums run over q from 1 in order, the first term
 * starting the sum, so every build adds in the same order. */
#ifndef ZEB_DFT_REALKERNELS_RODD_BUTTERFLY_H
#define ZEB_DFT_REALKERNELS_RODD_BUTTERFLY_H

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace rodd {

// c_v = cos(2 pi v / p), s_v = -sin(2 pi v / p), v = 1 .. h, as stored; for
// p = 5 to 13 the cosine and sine of the double argument 2 pi v / p, some
// units in the last place from the correctly rounded values.
template <int P>
struct Consts;
template <>
struct Consts<3> {
  static constexpr double c[] = {0, -0.5};
  static constexpr double s[] = {0, -0.8660254037844386};
};
template <>
struct Consts<5> {
  static constexpr double c[] = {0, 0.30901699437494745, -0.8090169943749473};
  static constexpr double s[] = {0, -0.9510565162951535, -0.5877852522924732};
};
template <>
struct Consts<7> {
  static constexpr double c[] = {0, 0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  static constexpr double s[] = {0, -0.7818314824680298, -0.9749279121818236, -0.43388373911755823};
};
template <>
struct Consts<11> {
  static constexpr double c[] = {0, 0.8412535328311812, 0.41541501300188644, -0.142314838273285,
                                 -0.654860733945285, -0.9594929736144974};
  static constexpr double s[] = {0, -0.5406408174555976, -0.9096319953545183, -0.9898214418809328,
                                 -0.7557495743542583, -0.28173255684142967};
};
template <>
struct Consts<13> {
  static constexpr double c[] = {0, 0.8854560256532099, 0.5680647467311559, 0.120536680255323,
                                 -0.35460488704253545, -0.7485107481711012, -0.970941817426052};
  static constexpr double s[] = {0, -0.4647231720437685, -0.8229838658936564, -0.992708874098054,
                                 -0.9350162426854148, -0.6631226582407952, -0.23931566428755768};
};

template <int P>
struct Rule {
  static constexpr int h = (P - 1) / 2;
  static constexpr int fold(int q, int k) { return (q * k) % P <= h ? (q * k) % P : P - (q * k) % P; }
  static constexpr bool minus(int q, int k) { return (q * k) % P > h; }
  // sum over q of c(q k) x[q], in order of q.
  static inline double cos_sum(const double* x, int k) {
    double acc = Consts<P>::c[fold(1, k)] * x[1];
    for (int q = 2; q <= h; ++q) acc = acc + Consts<P>::c[fold(q, k)] * x[q];
    return acc;
  }
  // sum over q of +-s(q k) x[q], in order of q; the first term is never
  // subtracted (e = k <= h).
  static inline double sin_sum(const double* x, int k) {
    double acc = Consts<P>::s[fold(1, k)] * x[1];
    for (int q = 2; q <= h; ++q) {
      const double t = Consts<P>::s[fold(q, k)] * x[q];
      acc = minus(q, k) ? acc - t : acc + t;
    }
    return acc;
  }
  // x[1] + x[2] + ... + x[h].
  static inline double plain_sum(const double* x) {
    double acc = x[1];
    for (int q = 2; q <= h; ++q) acc = acc + x[q];
    return acc;
  }
};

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
