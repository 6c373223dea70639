/* The butterflies of the two-pass kernels, one value per register lane pair
 * (two columns side by side): radix 8 (2 x 4), and the prime-factor radix 12
 * (3 x 4) and radix 14 (2 x 7), which need no twiddle factors between their
 * stages.  Written once for both directions (Fwd: exp(-2 pi i nk / R)) and
 * both builds (fixed_arith.h).  Each reads input i as y(i), once, and hands
 * output k to x(k, value) as soon as it is made: the caller decides where
 * inputs come from and where results go, and no more values stay live than
 * the butterfly needs, which keeps them in registers. */
#ifndef ZEB_DFT_FIXED_TWO_PASS_BUTTERFLIES_H
#define ZEB_DFT_FIXED_TWO_PASS_BUTTERFLIES_H

#include "dft/fixed/fixed_arith.h"

ZEB_BUILD_NS_BEGIN
#include "dft/support/trig_constants.h"
namespace fixed {

// The length-4 transform X_q = sum over g of z_g exp(-sigma 2 pi i g q / 4).
// Output q goes to x(k_q).
template <bool Fwd, class Out>
inline void four(const pd* z, const Out& x, int k0, int k1, int k2, int k3) {
  const pd s02 = add(z[0], z[2]), s13 = add(z[1], z[3]);
  const pd d02 = sub(z[0], z[2]), d13 = sub(z[1], z[3]);
  x(k0, add(s02, s13));
  x(k2, sub(s02, s13));
  pd plus, minus;
  plus_minus_si<Fwd>(d02, d13, &plus, &minus);
  x(k3, plus);
  x(k1, minus);
}

// plus = a + sigma i b to x(kp), minus = a - sigma i b to x(km).
template <bool Fwd, class Out>
inline void plus_minus_to(pd a, pd b, const Out& x, int kp, int km) {
  pd plus, minus;
  plus_minus_si<Fwd>(a, b, &plus, &minus);
  x(kp, plus);
  x(km, minus);
}

template <int R>
struct Butterfly;

template <>
struct Butterfly<8> {
  // The odd outputs turn the differences by exp(-sigma i pi j / 4); the
  // turns by odd multiples of pi / 4 are the two products by 1/sqrt(2), each
  // fused into both of its sums.  The butterfly has three sums for every
  // product, so the first stage's sums go to the multiplier (add_m).
  template <bool Fwd, class In, class Out>
  static void run(const In& y, const Out& x) {
    const pd h = dup(kSqrtHalf);
    pd a[4], b[4];
    for (int r = 0; r < 4; ++r) {
      const pd u = y(r), v = y(r + 4);
      a[r] = add_m(u, v);
      b[r] = sub(u, v);
    }
    four<Fwd>(a, x, 0, 2, 4, 6);
    const pd bd = sub(b[1], b[3]), bs = add(b[1], b[3]);
    const pd p = MA::madd(h, bd, b[0]), q = MA::madd(h, bs, b[2]);
    const pd p2 = MA::nmadd(h, bd, b[0]), q2 = MA::msub(h, bs, b[2]);
    plus_minus_to<Fwd>(p, q, x, 7, 1);
    plus_minus_to<Fwd>(p2, q2, x, 5, 3);
  }
};

template <>
struct Butterfly<12> {
  // Length-3 transforms over the groups {0,4,8}, {3,7,11}, {6,10,2}, {9,1,5},
  // then length-4 transforms over the groups; sqrt(3)/2 multiplies the
  // differences only once the length-4 stage has combined them.
  template <bool Fwd, class In, class Out>
  static void run(const In& y, const Out& x) {
    const pd half = dup(0.5), h3 = dup(kSqrt3Half);
    pd t[4], m[4], d[4];
    for (int g = 0; g < 4; ++g) {
      const pd u0 = y(3 * g), u1 = y((3 * g + 4) % 12), u2 = y((3 * g + 8) % 12);
      const pd s = add(u1, u2);
      t[g] = add(u0, s);
      m[g] = MA::nmadd(half, s, u0);
      d[g] = sub(u2, u1);
    }
    // The sums: outputs 0, 9, 6, 3.
    four<Fwd>(t, x, 0, 9, 6, 3);
    // The real combinations and the differences: outputs 4, 8 and 10, 2
    // with rounded products; 1, 11 and 7, 5 with fused ones.
    const pd ms02 = add(m[0], m[2]), ms13 = add(m[1], m[3]);
    const pd md02 = sub(m[0], m[2]), md13 = sub(m[1], m[3]);
    const pd ds02 = add(d[0], d[2]), ds13 = add(d[1], d[3]);
    const pd dd02 = sub(d[0], d[2]), dd13 = sub(d[1], d[3]);
    const pd msum = add(ms02, ms13), mdif = sub(ms02, ms13);
    const pd psum = mul(h3, add(ds02, ds13)), pdif = mul(h3, sub(ds02, ds13));
    plus_minus_to<Fwd>(msum, psum, x, 4, 8);
    plus_minus_to<Fwd>(mdif, pdif, x, 10, 2);
    const pd a = MA::madd(h3, dd13, md02), b = MA::msub(h3, dd02, md13);
    const pd a2 = MA::nmadd(h3, dd13, md02), b2 = MA::madd(h3, dd02, md13);
    plus_minus_to<Fwd>(a, b, x, 1, 11);
    plus_minus_to<Fwd>(a2, b2, x, 7, 5);
  }
};

template <>
struct Butterfly<14> {
  // Length-2 transforms over the pairs {2m, 2m + 7}, then two length-7
  // transforms by symmetric sums and antisymmetric differences.  The
  // negative cosines are kept as magnitudes and their products subtracted.
  template <bool Fwd, class In, class Out>
  static void run(const In& y, const Out& x) {
    pd s[7], e[7];
    for (int k = 0; k < 7; ++k) {
      const pd u = y(2 * k), v = y((2 * k + 7) % 14);
      s[k] = add(u, v);
      e[k] = sub(u, v);
    }
    seven<Fwd>(s, x, 0);
    seven<Fwd>(e, x, 7);
  }

 private:
  // Output q of the length-7 transform lands at X[(r + 8 q) mod 14].
  template <bool Fwd, class Out>
  static void seven(const pd* z, const Out& x, int r) {
    const pd c1 = dup(kCos7Digits16[0]), c2 = dup(kCos7Digits16[1]), c3 = dup(kCos7Digits16[2]);
    const pd s1 = dup(kSin7Digits16[0]), s2 = dup(kSin7Digits16[1]), s3 = dup(kSin7Digits16[2]);
    const pd p1 = add(z[1], z[6]), p2 = add(z[2], z[5]), p3 = add(z[3], z[4]);
    const pd q1 = sub(z[1], z[6]), q2 = sub(z[2], z[5]), q3 = sub(z[3], z[4]);
    x(r, add(add(add(z[0], p1), p2), p3));
    const pd a1 = MA::nmadd(c3, p3, MA::nmadd(c2, p2, MA::madd(c1, p1, z[0])));
    const pd a2 = MA::madd(c1, p3, MA::nmadd(c3, p2, MA::nmadd(c2, p1, z[0])));
    const pd a3 = MA::nmadd(c2, p3, MA::madd(c1, p2, MA::nmadd(c3, p1, z[0])));
    const pd b1 = MA::madd(s3, q3, MA::madd(s2, q2, mul(s1, q1)));
    const pd b2 = MA::nmadd(s1, q3, MA::nmadd(s3, q2, mul(s2, q1)));
    const pd b3 = MA::madd(s2, q3, MA::nmadd(s1, q2, mul(s3, q1)));
    plus_minus_to<Fwd>(a1, b1, x, (r + 48) % 14, (r + 8) % 14);
    plus_minus_to<Fwd>(a2, b2, x, (r + 40) % 14, (r + 16) % 14);
    plus_minus_to<Fwd>(a3, b3, x, (r + 32) % 14, (r + 24) % 14);
  }
};

}  // namespace fixed
ZEB_BUILD_NS_END

#endif
