/* The constants of the odd-radix butterflies: c[m - 1] = C_m = cos(2 pi m/R)
 * and s[m - 1] = S_m = -sin(2 pi m/R), m = 1..(R - 1)/2.
 *
 * They are the doubles that cos and sin give at the double argument
 * (2 pi m)/R, which for several of them is not the double nearest to the
 * exact value (radix 13's C2..C5, S1 and S6; radix 11's C3, C4 and S3; radix
 * 7's C1, C2, C3 and S3; radix 5's C2 and S2).  They are written out rather
 * than computed so that every build and every compiler uses exactly these
 * bits.  Radix 3 is the exception: its sine is the correctly rounded
 * -sqrt(3)/2 (-0x1.bb67ae8584caap-1), which -sin(2 pi/3) misses by one unit.
 * Included inside a build namespace by per-build sources only. */
#ifndef ZEB_DFT_PLAN_RADIX_CONSTANTS_H
#define ZEB_DFT_PLAN_RADIX_CONSTANTS_H

template <int R>
struct odd_radix_constants;

template <>
struct odd_radix_constants<3> {
  static constexpr double c[1] = {-0.5};
  static constexpr double s[1] = {-0.8660254037844386};
};

template <>
struct odd_radix_constants<5> {
  static constexpr double c[2] = {0.30901699437494745, -0.8090169943749473};
  static constexpr double s[2] = {-0.9510565162951535, -0.5877852522924732};
};

template <>
struct odd_radix_constants<7> {
  static constexpr double c[3] = {0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  static constexpr double s[3] = {-0.7818314824680298, -0.9749279121818236, -0.43388373911755823};
};

template <>
struct odd_radix_constants<11> {
  static constexpr double c[5] = {0.8412535328311812, 0.41541501300188644, -0.142314838273285, -0.654860733945285,
                                  -0.9594929736144974};
  static constexpr double s[5] = {-0.5406408174555976, -0.9096319953545183, -0.9898214418809328,
                                  -0.7557495743542583, -0.28173255684142967};
};

template <>
struct odd_radix_constants<13> {
  static constexpr double c[6] = {0.8854560256532099,   0.5680647467311559,  0.120536680255323,
                                  -0.35460488704253545, -0.7485107481711012, -0.970941817426052};
  static constexpr double s[6] = {-0.4647231720437685, -0.8229838658936564, -0.992708874098054,
                                  -0.9350162426854148, -0.6631226582407952, -0.23931566428755768};
};

#endif
