/* Lane policies of the real odd-length twiddle passes.  A column of a pass
 * reads bin j of each leg and writes bins k m + j (upward in j) and k m - j
 * (downward); the generated butterflies (rodd_butterfly.h) run on a lane
 * type whose lanes are independent columns.  One policy holds one column in
 * doubles; the other W adjacent columns in a vector of W doubles (4 with
 * AVX, 2 otherwise), the bins' real and imaginary parts parted from their
 * interleaved storage and the twiddle rows transposed.  Both run the same
 * scalar operations per column, so they give the same bits. */
#ifndef ZEB_DFT_REALKERNELS_RODD_LANES_H
#define ZEB_DFT_REALKERNELS_RODD_LANES_H

#include <stdint.h>

#include "service/build/build.h"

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

struct Lanes {
#ifdef __AVX__
  static constexpr int W = 4;
#else
  static constexpr int W = 2;
#endif
  typedef double L __attribute__((vector_size(8 * W)));
  typedef long long Mask __attribute__((vector_size(8 * W)));
  typedef double U __attribute__((vector_size(8 * W), aligned(8), may_alias));

  static L ld(const double* p) { return *(const U*)p; }
  static void st(double* p, L v) { *(U*)p = v; }
#ifdef __AVX__
  // lanes' bins at p, p + 2, ..
  static void load_up(const double* p, L& re, L& im) {
    const L a = ld(p), b = ld(p + W);
    re = __builtin_shuffle(a, b, Mask{0, 2, 4, 6}), im = __builtin_shuffle(a, b, Mask{1, 3, 5, 7});
  }
  static void store_up(double* p, L re, L im) {
    st(p, __builtin_shuffle(re, im, Mask{0, 4, 1, 5})), st(p + W, __builtin_shuffle(re, im, Mask{2, 6, 3, 7}));
  }
  // lanes' bins at p, p - 2, ..
  static void load_down(const double* p, L& re, L& im) {
    const L a = ld(p - 2 * W + 2), b = ld(p - W + 2);
    re = __builtin_shuffle(a, b, Mask{6, 4, 2, 0}), im = __builtin_shuffle(a, b, Mask{7, 5, 3, 1});
  }
  static void store_down(double* p, L re, L im) {
    st(p - 2 * W + 2, __builtin_shuffle(re, im, Mask{3, 7, 2, 6}));
    st(p - W + 2, __builtin_shuffle(re, im, Mask{1, 5, 0, 4}));
  }
  // Rows W apart in the table (stride doubles), n values each, n a multiple
  // of 4: 4 x 4 transpositions.
  static void twiddles(const double* row, int64_t stride, int n, L* t) {
    for (int c = 0; c < n; c += 4) {
      const L v0 = ld(row + c), v1 = ld(row + stride + c), v2 = ld(row + 2 * stride + c),
              v3 = ld(row + 3 * stride + c);
      const L a = __builtin_shuffle(v0, v1, Mask{0, 4, 2, 6}), b = __builtin_shuffle(v0, v1, Mask{1, 5, 3, 7});
      const L e = __builtin_shuffle(v2, v3, Mask{0, 4, 2, 6}), f = __builtin_shuffle(v2, v3, Mask{1, 5, 3, 7});
      t[c] = __builtin_shuffle(a, e, Mask{0, 1, 4, 5}), t[c + 1] = __builtin_shuffle(b, f, Mask{0, 1, 4, 5});
      t[c + 2] = __builtin_shuffle(a, e, Mask{2, 3, 6, 7}), t[c + 3] = __builtin_shuffle(b, f, Mask{2, 3, 6, 7});
    }
  }
#else
  static void load_up(const double* p, L& re, L& im) {
    const L a = ld(p), b = ld(p + W);
    re = __builtin_shuffle(a, b, Mask{0, 2}), im = __builtin_shuffle(a, b, Mask{1, 3});
  }
  static void store_up(double* p, L re, L im) {
    st(p, __builtin_shuffle(re, im, Mask{0, 2})), st(p + W, __builtin_shuffle(re, im, Mask{1, 3}));
  }
  static void load_down(const double* p, L& re, L& im) {
    const L a = ld(p - 2), b = ld(p);
    re = __builtin_shuffle(a, b, Mask{2, 0}), im = __builtin_shuffle(a, b, Mask{3, 1});
  }
  static void store_down(double* p, L re, L im) {
    st(p - 2, __builtin_shuffle(re, im, Mask{1, 3})), st(p, __builtin_shuffle(re, im, Mask{0, 2}));
  }
  static void twiddles(const double* row, int64_t stride, int n, L* t) {
    for (int c = 0; c < n; c += 2) {
      const L v0 = ld(row + c), v1 = ld(row + stride + c);
      t[c] = __builtin_shuffle(v0, v1, Mask{0, 2}), t[c + 1] = __builtin_shuffle(v0, v1, Mask{1, 3});
    }
  }
#endif
};

}  // namespace rodd
ZEB_BUILD_NS_END

#endif
