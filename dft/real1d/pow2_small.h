// Straight-line real transforms of the power-of-two lengths 2 to 64, shared by
// the direct node kernels.  Include inside a build namespace: every instance
// is compiled for the including build only, after dft/pow2/cos_pi32.h (the
// constants) at file scope.
//
// The forward transform of length N splits its input into the even- and the
// odd-indexed samples, takes their real transforms of length N/2 (the same
// method, down to the formulas of lengths 4 and 2) and joins them with one
// rotation per frequency: X[k] = E[k] + W^k O[k], X[N/2 - k] =
// conj(E[k] - W^k O[k]).  The backward transform is its transpose: the half
// spectrum splits into C[k] = X[k] + conj X[N/2 - k], whose length-N/2
// backward transform gives the even samples, and D[k] = X[k] - conj
// X[N/2 - k], which rotated by W^-k gives the odd ones.  Working on real
// half spectra throughout keeps the count near 2 N log2 N operations.
// Rotations by a multiple of pi/2 are exchanges and sign changes; by an odd
// multiple of pi/4, a sum, a difference and two products by cos(pi/4).  The
// only constants are cos(pi j / 32), j = 0..16.
#ifndef ZEB_DFT_REAL1D_POW2_SMALL_H
#define ZEB_DFT_REAL1D_POW2_SMALL_H

namespace pow2_small {

constexpr const double (&kCos)[17] = ::zeb_cos_pi32;

// cos and sin of pi j / 32 for 0 <= j <= 32, by symmetry around pi/2.
constexpr double cos32(int j) { return j <= 16 ? kCos[j] : -kCos[32 - j]; }
constexpr double sin32(int j) { return j <= 16 ? kCos[16 - j] : kCos[j - 16]; }

struct Cx {
  double re, im;
};

#define ZEB_POW2_SMALL_INLINE inline __attribute__((always_inline))

// x times exp(-i pi a / 32) (Fwd) or exp(+i pi a / 32), for 0 < a < 32.
template <int a, bool Fwd>
ZEB_POW2_SMALL_INLINE Cx rotate(Cx x) {
  if constexpr (a == 16) {
    return Fwd ? Cx{x.im, 0.0 - x.re} : Cx{0.0 - x.im, x.re};
  } else if constexpr (a == 8 || a == 24) {
    constexpr double c = kCos[8];
    // exp(-i pi/4) = c (1 - i), exp(-3 i pi/4) = -c (1 + i), and conjugates.
    const double u = x.re + x.im, v = x.im - x.re;
    if constexpr (a == 8) return Fwd ? Cx{c * u, c * v} : Cx{0.0 - c * v, c * u};
    else return Fwd ? Cx{c * v, 0.0 - c * u} : Cx{0.0 - c * u, c * v};
  } else {
    constexpr double c = cos32(a), s = sin32(a);
    if constexpr (Fwd) return Cx{x.re * c + x.im * s, x.im * c - x.re * s};
    else return Cx{x.re * c - x.im * s, x.im * c + x.re * s};
  }
}

// The forward join for k = j ... N/4 - 1.
template <int N, int j>
ZEB_POW2_SMALL_INLINE void join(const Cx* E, const Cx* O, Cx* X) {
  if constexpr (j < N / 4) {
    const Cx t = rotate<64 * j / N, true>(O[j]);
    X[j] = Cx{E[j].re + t.re, E[j].im + t.im};
    X[N / 2 - j] = Cx{E[j].re - t.re, t.im - E[j].im};
    join<N, j + 1>(E, O, X);
  }
}

// The backward split for k = j ... N/4 - 1.
template <int N, int j>
ZEB_POW2_SMALL_INLINE void split(const Cx* X, Cx* C, Cx* D) {
  if constexpr (j < N / 4) {
    const Cx a = X[j], b = X[N / 2 - j];
    C[j] = Cx{a.re + b.re, a.im - b.im};
    D[j] = rotate<64 * j / N, false>(Cx{a.re - b.re, a.im + b.im});
    split<N, j + 1>(X, C, D);
  }
}

// Forward: the N samples x[0], x[S], ... to X[0..N/2], whose imaginary
// parts at 0 and N/2 are left unset (they are zero).
template <int N, int S>
ZEB_POW2_SMALL_INLINE void forward_half(const double* x, Cx* X) {
  if constexpr (N == 2) {
    X[0].re = x[0] + x[S];
    X[1].re = x[0] - x[S];
  } else if constexpr (N == 4) {
    const double s = x[0] + x[2 * S], t = x[S] + x[3 * S];
    X[0].re = s + t;
    X[2].re = s - t;
    X[1] = Cx{x[0] - x[2 * S], x[3 * S] - x[S]};
  } else {
    constexpr int h = N / 2, q = N / 4;
    Cx E[q + 1], O[q + 1];
    forward_half<h, 2 * S>(x, E);
    forward_half<h, 2 * S>(x + S, O);
    X[0].re = E[0].re + O[0].re;
    X[h].re = E[0].re - O[0].re;
    X[q] = Cx{E[q].re, 0.0 - O[q].re};
    join<N, 1>(E, O, X);
  }
}

// Backward: the half spectrum X[0..N/2] (imaginary parts at 0 and N/2 not
// read) to the N samples y[0], y[S], ..., unnormalised.
template <int N, int S>
ZEB_POW2_SMALL_INLINE void backward_half(const Cx* X, double* y) {
  if constexpr (N == 2) {
    y[0] = X[0].re + X[1].re;
    y[S] = X[0].re - X[1].re;
  } else if constexpr (N == 4) {
    const double s = X[0].re + X[2].re, d = X[0].re - X[2].re;
    const double r = X[1].re + X[1].re, i = X[1].im + X[1].im;
    y[0] = s + r;
    y[2 * S] = s - r;
    y[S] = d - i;
    y[3 * S] = d + i;
  } else {
    constexpr int h = N / 2, q = N / 4;
    Cx C[q + 1], D[q + 1];
    C[0].re = X[0].re + X[h].re;
    D[0].re = X[0].re - X[h].re;
    C[q].re = X[q].re + X[q].re;
    D[q].re = 0.0 - (X[q].im + X[q].im);
    split<N, 1>(X, C, D);
    backward_half<h, 2 * S>(C, y);
    backward_half<h, 2 * S>(D, y + S);
  }
}

#undef ZEB_POW2_SMALL_INLINE

}  // namespace pow2_small

#endif
