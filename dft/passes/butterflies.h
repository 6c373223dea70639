/* Small DFTs on lanes (lanes.h): y_q = sum_t a_t exp(-+2 pi i t q / R),
 * fwd taking the minus sign.  Powers of two are split radix-2 down to 4;
 * other radices are evaluated by symmetric pairs (t, R - t).  Also the same
 * evaluation for a radix known only at run time, with its roots from a
 * direct table and its pair sums in a scratch area.
 * Included inside a build namespace by per-build sources only. */
#ifndef ZEB_DFT_PASSES_BUTTERFLIES_H
#define ZEB_DFT_PASSES_BUTTERFLIES_H

#include "dft/passes/lanes.h"

// The butterflies are inlined into the passes so that their lanes stay in
// registers.

template <int R>
struct roots {
  double c[R], s[R];  // cos, sin of 2 pi k / R
  constexpr roots() : c(), s() {
    for (int k = 0; k < R; ++k) {
      c[k] = cos2pi(k, R);
      s[k] = sin2pi(k, R);
    }
  }
};
template <int R>
struct roots_of {
  static constexpr roots<R> v{};
};
template <int R>
constexpr roots<R> roots_of<R>::v;

/* (fwd) -i a, (bwd) +i a */
template <bool fwd, class L>
static inline L rot_q(L a) {
  L b = times_i(a);
  if (fwd) return L{} - b;
  return b;
}

template <int R, bool fwd, class L>
struct dft_small;

template <bool fwd, class L>
struct dft_small<1, fwd, L> {
  __attribute__((always_inline)) static inline void run(const L* a, L* y) { y[0] = a[0]; }
};

template <bool fwd, class L>
struct dft_small<2, fwd, L> {
  __attribute__((always_inline)) static inline void run(const L* a, L* y) {
    L a0 = a[0], a1 = a[1];
    y[0] = a0 + a1;
    y[1] = a0 - a1;
  }
};

template <bool fwd, class L>
struct dft_small<4, fwd, L> {
  __attribute__((always_inline)) static inline void run(const L* a, L* y) {
    L s02 = a[0] + a[2], d02 = a[0] - a[2];
    L s13 = a[1] + a[3], d13 = rot_q<fwd>(a[1] - a[3]);
    y[0] = s02 + s13;
    y[2] = s02 - s13;
    y[1] = d02 + d13;
    y[3] = d02 - d13;
  }
};

/* Powers of two from 8: two halves, then the radix-2 step with the roots. */
template <int R, bool fwd, class L>
struct dft_pow2_split {
  __attribute__((always_inline)) static inline void run(const L* a, L* y) {
    constexpr int H = R / 2;
    L e[H], o[H], ae[H], ao[H];
    for (int k = 0; k < H; ++k) {
      ae[k] = a[2 * k];
      ao[k] = a[2 * k + 1];
    }
    dft_small<H, fwd, L>::run(ae, e);
    dft_small<H, fwd, L>::run(ao, o);
    constexpr const roots<R>& w = roots_of<R>::v;
    for (int k = 0; k < H; ++k) {
      L t;
      if (k == 0)
        t = o[0];
      else if (2 * k == H)
        t = rot_q<fwd>(o[k]);
      else
        t = cmul(o[k], w.c[k], fwd ? -w.s[k] : w.s[k]);
      L ek = e[k];
      y[k] = ek + t;
      y[k + H] = ek - t;
    }
  }
};

/* Other radices: symmetric pairs. */
template <int R, bool fwd, class L>
struct dft_pairs {
  __attribute__((always_inline)) static inline void run(const L* a, L* y) {
    constexpr int H = (R - 1) / 2;
    constexpr bool even = (R % 2) == 0;
    constexpr const roots<R>& w = roots_of<R>::v;
    L s[H + 1], d[H + 1];
    L a0 = a[0];
    L y0 = a0;
    for (int t = 1; t <= H; ++t) {
      s[t] = a[t] + a[R - t];
      d[t] = a[t] - a[R - t];
      y0 = y0 + s[t];
    }
    L ah = even ? a[R / 2] : L{};
    for (int q = 1; q <= H; ++q) {
      L p = a0, qq = L{};
      if (even) p = (q % 2) ? p - ah : p + ah;
      for (int t = 1; t <= H; ++t) {
        int e = (t * q) % R;
        p = p + scale_by(s[t], w.c[e]);
        qq = qq + scale_by(d[t], w.s[e]);
      }
      // fwd: y_q = P - iQ, y_(R-q) = P + iQ
      L iq = times_i(qq);
      if (fwd) {
        y[q] = p - iq;
        y[R - q] = p + iq;
      } else {
        y[q] = p + iq;
        y[R - q] = p - iq;
      }
    }
    if (even) {
      L h = a0;
      for (int t = 1; t <= H; ++t) h = (t % 2) ? h - s[t] : h + s[t];
      h = ((R / 2) % 2) ? h - ah : h + ah;
      y[R / 2] = h;
      y0 = y0 + ah;
    }
    y[0] = y0;
  }
};

template <int R>
struct is_pow2_radix {
  static constexpr bool value = R >= 8 && (R & (R - 1)) == 0;
};

template <bool c, class A, class B>
struct pick_type {
  typedef A type;
};
template <class A, class B>
struct pick_type<false, A, B> {
  typedef B type;
};

template <int R, bool fwd, class L>
struct dft_small : pick_type<is_pow2_radix<R>::value, dft_pow2_split<R, fwd, L>, dft_pairs<R, fwd, L>>::type {};

/* A radix known at run time (odd), with roots e_t = exp(-2 pi i t / r) from
 * a direct table and pair sums and differences kept in scratch (2 (r - 1) / 2
 * lanes).  a(t) yields input t, put(q, y) receives output q. */
template <bool fwd, class L, class In, class Out>
static inline void dft_runtime(int r, const double* roots, L* scratch, In a, Out put) {
  int h = (r - 1) / 2;
  L* s = scratch;
  L* d = scratch + h;
  L a0 = a(0);
  L y0 = a0;
  for (int t = 1; t <= h; ++t) {
    L x = a(t), z = a(r - t);
    s[t - 1] = x + z;
    d[t - 1] = x - z;
    y0 = y0 + s[t - 1];
  }
  put(0, y0);
  for (int q = 1; q <= h; ++q) {
    L p = a0, qq = L{};
    int e = 0;
    for (int t = 1; t <= h; ++t) {
      e += q;
      if (e >= r) e -= r;
      // table holds (cos, -sin)
      p = p + scale_by(s[t - 1], roots[2 * e]);
      qq = qq + scale_by(d[t - 1], 0.0 - roots[2 * e + 1]);
    }
    L iq = times_i(qq);
    if (fwd) {
      put(q, p - iq);
      put(r - q, p + iq);
    } else {
      put(q, p + iq);
      put(r - q, p - iq);
    }
  }
}

#endif
