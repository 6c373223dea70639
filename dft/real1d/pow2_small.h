// Straight-line real transforms of the power-of-two lengths 2 to 64, shared by
// the direct node kernels.  Include inside a build namespace: every instance
// is compiled for the including build only, after dft/pow2/cos_pi32.h (the
// constants) and <emmintrin.h> at file scope.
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

// A complex value as one 16-byte vector, real part low.  Every lane does
// the operation the scalar formula gives for its part, so the vectors only
// halve the instruction count.  Real values (ends of a half spectrum) use
// the low lane; their high lane is zero or another finite value.
typedef __m128d Cx;

#define ZEB_POW2_SMALL_INLINE inline __attribute__((always_inline))

ZEB_POW2_SMALL_INLINE Cx cx(double re, double im) { return _mm_set_pd(im, re); }
ZEB_POW2_SMALL_INLINE double re_of(Cx x) { return _mm_cvtsd_f64(x); }
ZEB_POW2_SMALL_INLINE double im_of(Cx x) { return _mm_cvtsd_f64(_mm_unpackhi_pd(x, x)); }
ZEB_POW2_SMALL_INLINE Cx swap(Cx x) { return _mm_shuffle_pd(x, x, 1); }
// Sign changes of one lane, exact.
ZEB_POW2_SMALL_INLINE Cx neg_im(Cx x) { return _mm_xor_pd(x, _mm_set_pd(-0.0, 0.0)); }
ZEB_POW2_SMALL_INLINE Cx neg_re(Cx x) { return _mm_xor_pd(x, _mm_set_pd(0.0, -0.0)); }

// x times exp(-i pi a / 32) (Fwd) or exp(+i pi a / 32), for 0 < a < 32.
template <int a, bool Fwd>
ZEB_POW2_SMALL_INLINE Cx rotate(Cx x) {
  if constexpr (a == 16) {
    return Fwd ? neg_im(swap(x)) : neg_re(swap(x));  // (im, -re) or (-im, re)
  } else if constexpr (a == 8 || a == 24) {
    // exp(-i pi/4) = c (1 - i), exp(-3 i pi/4) = -c (1 + i), and conjugates:
    // with u = re + im and v = im - re the results are c times (u, v),
    // (v, -u), (-v, u) and (-u, v).
    const Cx c = _mm_set1_pd(kCos[8]);
    const Cx uu = _mm_add_pd(x, swap(x));   // (re + im, im + re)
    const Cx vw = _mm_sub_pd(swap(x), x);   // (im - re, re - im)
    if constexpr (a == 8) return _mm_mul_pd(c, Fwd ? _mm_unpacklo_pd(uu, vw) : _mm_unpackhi_pd(vw, uu));
    else return _mm_mul_pd(c, Fwd ? neg_im(_mm_unpacklo_pd(vw, uu)) : neg_re(_mm_unpacklo_pd(uu, vw)));
  } else {
    constexpr double c = cos32(a), s = sin32(a);
    // Forward (re c + im s, im c - re s), backward (re c - im s, im c + re s).
    const Cx r = _mm_unpacklo_pd(x, x), i = _mm_unpackhi_pd(x, x);
    return Fwd ? _mm_add_pd(_mm_mul_pd(r, _mm_set_pd(-s, c)), _mm_mul_pd(i, _mm_set_pd(c, s)))
               : _mm_add_pd(_mm_mul_pd(r, _mm_set_pd(s, c)), _mm_mul_pd(i, _mm_set_pd(c, -s)));
  }
}

// Where a level's half spectrum lives: the vectors of an inner level, or
// the caller's packed array at the top (pairs (R_k, I_k) from position P,
// R_0 at 0, R_N/2 at nyquist).  Ends are real, in the low lane.
struct Vectors {
  Cx* v;
  ZEB_POW2_SMALL_INLINE Cx pair(int k) const { return v[k]; }
  ZEB_POW2_SMALL_INLINE void set_pair(int k, Cx x) const { v[k] = x; }
  ZEB_POW2_SMALL_INLINE Cx end(int k) const { return v[k]; }
  ZEB_POW2_SMALL_INLINE void set_end(int k, Cx x) const { v[k] = x; }
};
template <int P>
struct Packed {
  double* y;
  int nyquist;
  ZEB_POW2_SMALL_INLINE Cx pair(int k) const { return _mm_loadu_pd(y + P + 2 * k - 2); }
  ZEB_POW2_SMALL_INLINE void set_pair(int k, Cx x) const { _mm_storeu_pd(y + P + 2 * k - 2, x); }
  ZEB_POW2_SMALL_INLINE Cx end(int k) const { return _mm_set_sd(y[k == 0 ? 0 : nyquist]); }
  ZEB_POW2_SMALL_INLINE void set_end(int k, Cx x) const { y[k == 0 ? 0 : nyquist] = re_of(x); }
};

// The forward join for k = j ... N/4 - 1.
template <int N, int j, class Out>
ZEB_POW2_SMALL_INLINE void join(const Cx* E, const Cx* O, Out X) {
  if constexpr (j < N / 4) {
    const Cx t = rotate<64 * j / N, true>(O[j]);
    X.set_pair(j, _mm_add_pd(E[j], t));
    X.set_pair(N / 2 - j, neg_im(_mm_sub_pd(E[j], t)));
    join<N, j + 1>(E, O, X);
  }
}

// The backward split for k = j ... N/4 - 1: C = a + conj b, D = a - conj b.
template <int N, int j, class In>
ZEB_POW2_SMALL_INLINE void split(In X, Cx* C, Cx* D) {
  if constexpr (j < N / 4) {
    const Cx a = X.pair(j), b = neg_im(X.pair(N / 2 - j));
    C[j] = _mm_add_pd(a, b);
    D[j] = rotate<64 * j / N, false>(_mm_sub_pd(a, b));
    split<N, j + 1>(X, C, D);
  }
}

// Forward: the N samples x[0], x[S], ... to X[0..N/2]; X[0] and X[N/2] are
// real (low lanes).
template <int N, int S, class Out>
ZEB_POW2_SMALL_INLINE void forward_half(const double* x, Out X) {
  if constexpr (N == 2) {
    const double a = x[0], b = x[S];
    X.set_end(0, _mm_set_sd(a + b));
    X.set_end(1, _mm_set_sd(a - b));
  } else if constexpr (N == 4) {
    const double s = x[0] + x[2 * S], t = x[S] + x[3 * S];
    const Cx one = cx(x[0] - x[2 * S], x[3 * S] - x[S]);
    X.set_end(0, _mm_set_sd(s + t));
    X.set_end(2, _mm_set_sd(s - t));
    X.set_pair(1, one);
  } else {
    constexpr int h = N / 2, q = N / 4;
    Cx E[q + 1], O[q + 1];
    forward_half<h, 2 * S>(x, Vectors{E});
    forward_half<h, 2 * S>(x + S, Vectors{O});
    X.set_end(0, _mm_add_sd(E[0], O[0]));
    X.set_end(h, _mm_sub_sd(E[0], O[0]));
    X.set_pair(q, _mm_unpacklo_pd(E[q], _mm_sub_sd(_mm_setzero_pd(), O[q])));
    join<N, 1>(E, O, X);
  }
}

// Backward: the half spectrum X[0..N/2] (imaginary parts at 0 and N/2 not
// read) to the N samples y[0], y[S], ..., unnormalised.
template <int N, int S, class In>
ZEB_POW2_SMALL_INLINE void backward_half(In X, double* y) {
  if constexpr (N == 2) {
    const double a = re_of(X.end(0)), b = re_of(X.end(1));
    y[0] = a + b;
    y[S] = a - b;
  } else if constexpr (N == 4) {
    const double r0 = re_of(X.end(0)), r2 = re_of(X.end(2));
    const double s = r0 + r2, d = r0 - r2;
    const Cx one = X.pair(1);
    const Cx twice = _mm_add_pd(one, one);
    const double r = re_of(twice), i = im_of(twice);
    y[0] = s + r;
    y[2 * S] = s - r;
    y[S] = d - i;
    y[3 * S] = d + i;
  } else {
    constexpr int h = N / 2, q = N / 4;
    Cx C[q + 1], D[q + 1];
    const Cx r0 = X.end(0), rh = X.end(h), mid = X.pair(q);
    C[0] = _mm_add_sd(r0, rh);
    D[0] = _mm_sub_sd(r0, rh);
    const Cx twice = _mm_add_pd(mid, mid);
    C[q] = twice;
    D[q] = _mm_sub_sd(_mm_setzero_pd(), swap(twice));
    split<N, 1>(X, C, D);
    backward_half<h, 2 * S>(Vectors{C}, y);
    backward_half<h, 2 * S>(Vectors{D}, y + S);
  }
}

#undef ZEB_POW2_SMALL_INLINE

}  // namespace pow2_small

#endif
