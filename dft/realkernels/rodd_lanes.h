/* Lane policies of the real odd-length twiddle passes.  A column of a pass
 * reads bin j of each leg and writes bins k m + j (upward in j) and k m - j
 * (downward); the generated butterflies (rodd_butterfly.h) run on a lane
 * type whose lanes are independent columns.  One policy holds one column in
 * doubles; the other W adjacent columns in a vector of W doubles (4 with
 * AVX, 2 otherwise), the bins' real and imaginary parts parted from their
 * interleaved storage and the twiddle rows transposed, by the moves of
 * service/build/vec128.h and vec256.h.  Both run the same scalar operations
 * per column, so they give the same bits. */
#ifndef ZEB_DFT_REALKERNELS_RODD_LANES_H
#define ZEB_DFT_REALKERNELS_RODD_LANES_H

#include <stdint.h>

#include <type_traits>

#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace rodd {

struct OneLane {
  typedef double L;
  static constexpr int W = 1;
  static void load_up(const double* p, L& re, L& im) { re = p[0], im = p[1]; }
  static void load_down(const double* p, L& re, L& im) { re = p[0], im = p[1]; }
  static void store_up(double* p, L re, L im) { p[0] = re, p[1] = im; }
  static void store_down(double* p, L re, L im) { p[0] = re, p[1] = im; }
  // The n row values of column j.
  static void twiddles(const double* row, int64_t, int n, L* t) {
    for (int c = 0; c < n; ++c) t[c] = row[c];
  }
};

// The lane type is the build's widest register of doubles, whose GNU vector
// arithmetic (+, -, * by a double) the butterflies use; the moves are the
// vocabulary's.  Only the AVX builds have 4-double registers (vec4::pd is a
// pair of halves without that arithmetic elsewhere): they run QuadLanes,
// the others PairLanes.
struct QuadLanes {
  static constexpr int W = 4;
  typedef vec4::pd L;
  // lanes' bins at p, p + 2, ..
  static void load_up(const double* p, L& re, L& im) {
    const L a = vec4::ldu(p), b = vec4::ldu(p + W);
    const L lo = vec4::lows(a, b), hi = vec4::highs(a, b);
    re = vec4::evens(lo, hi), im = vec4::odds(lo, hi);
  }
  static void store_up(double* p, L re, L im) {
    const L e = vec4::evens(re, im), o = vec4::odds(re, im);
    vec4::stu(p, vec4::lows(e, o)), vec4::stu(p + W, vec4::highs(e, o));
  }
  // lanes' bins at p, p - 2, ..
  static void load_down(const double* p, L& re, L& im) {
    const L a = vec4::ldu(p - 2 * W + 2), b = vec4::ldu(p - W + 2);
    const L hi = vec4::highs(b, a), lo = vec4::lows(b, a);
    re = vec4::evens(hi, lo), im = vec4::odds(hi, lo);
  }
  static void store_down(double* p, L re, L im) {
    const L e = vec4::evens(re, im), o = vec4::odds(re, im);
    vec4::stu(p - 2 * W + 2, vec4::highs(o, e)), vec4::stu(p - W + 2, vec4::lows(o, e));
  }
  // Rows W apart in the table (stride doubles), n values each, n a multiple
  // of 4: 4 x 4 transpositions.
  static void twiddles(const double* row, int64_t stride, int n, L* t) {
    for (int c = 0; c < n; c += 4)
      vec4::transpose(vec4::ldu(row + c), vec4::ldu(row + stride + c), vec4::ldu(row + 2 * stride + c),
                      vec4::ldu(row + 3 * stride + c), t[c], t[c + 1], t[c + 2], t[c + 3]);
  }
};
struct PairLanes {
  static constexpr int W = 2;
  typedef vec::pd L;
  typedef vec::UnalignedPairs M;
  static void load_up(const double* p, L& re, L& im) {
    const L a = M::ld(p), b = M::ld(p + W);
    re = vec::lows(a, b), im = vec::highs(a, b);
  }
  static void store_up(double* p, L re, L im) { M::st(p, vec::lows(re, im)), M::st(p + W, vec::highs(re, im)); }
  static void load_down(const double* p, L& re, L& im) {
    const L a = M::ld(p - 2), b = M::ld(p);
    re = vec::lows(b, a), im = vec::highs(b, a);
  }
  static void store_down(double* p, L re, L im) { M::st(p - 2, vec::highs(re, im)), M::st(p, vec::lows(re, im)); }
  static void twiddles(const double* row, int64_t stride, int n, L* t) {
    for (int c = 0; c < n; c += 2) {
      const L v0 = M::ld(row + c), v1 = M::ld(row + stride + c);
      t[c] = vec::lows(v0, v1), t[c + 1] = vec::highs(v0, v1);
    }
  }
};
using Lanes = std::conditional_t<vec4::kWide, QuadLanes, PairLanes>;

}  // namespace rodd
ZEB_BUILD_NS_END

#endif
