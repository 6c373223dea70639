// Straight-line real transforms of the power-of-two lengths 2 to 64, shared by
// the direct node kernels.  Include inside a build namespace: every instance
// is compiled for the including build only, after dft/pow2/cos_pi32.h (the
// constants) at file scope.
//
// The transform of length N reads its N inputs as N/2 complex values
// z_j = x_2j + i x_2j+1, transforms them by a radix-2 recursion whose length
// is a template argument (so the compiler unrolls it), and splits the result
// into the half spectrum.  The only constants are cos(pi j / 32), j = 0..16.
#ifndef ZEB_DFT_REAL1D_POW2_SMALL_H
#define ZEB_DFT_REAL1D_POW2_SMALL_H

namespace pow2_small {

constexpr const double (&kCos)[17] = ::zeb_cos_pi32;

// cos and sin of pi j / 32 for 0 <= j <= 32, by symmetry around pi/2.
constexpr double cos32(int j) { return j <= 16 ? kCos[j] : -kCos[32 - j]; }
constexpr double sin32(int j) { return j <= 16 ? kCos[16 - j] : kCos[j - 16]; }

// Complex transform of n points read with stride s (in complex values) from
// in, written contiguously to out; Fwd picks exp(-2 pi i jk/n).
template <int n, int s, bool Fwd>
struct CFFT {
  static inline void run(const double* in, double* out) {
    CFFT<n / 2, 2 * s, Fwd>::run(in, out);
    CFFT<n / 2, 2 * s, Fwd>::run(in + 2 * s, out + n);
    for (int k = 0; k < n / 2; ++k) {
      int j = 64 * k / n;  // angle 2 pi k / n = pi j / 32
      double c = cos32(j), sn = Fwd ? -sin32(j) : sin32(j);
      double ore = out[n + 2 * k], oim = out[n + 2 * k + 1];
      double tre = ore * c - oim * sn;
      double tim = ore * sn + oim * c;
      double ere = out[2 * k], eim = out[2 * k + 1];
      out[2 * k] = ere + tre;
      out[2 * k + 1] = eim + tim;
      out[n + 2 * k] = ere - tre;
      out[n + 2 * k + 1] = eim - tim;
    }
  }
};
template <int s, bool Fwd>
struct CFFT<1, s, Fwd> {
  static inline void run(const double* in, double* out) {
    out[0] = in[0];
    out[1] = in[1];
  }
};

// Forward real transform of N inputs: r[0..N/2] real parts, i[0..N/2]
// imaginary parts (i[0] and i[N/2] come out as exact zeros).
template <int N>
inline void forward(const double* x, double* r, double* im) {
  constexpr int n = N / 2;
  double z[2 * n];
  CFFT<n, 1, true>::run(x, z);
  r[0] = z[0] + z[1];
  r[n] = z[0] - z[1];
  im[0] = 0.0;
  im[n] = 0.0;
  for (int k = 1; k < n; ++k) {
    int m = n - k;
    double are = z[2 * k], aim = z[2 * k + 1], bre = z[2 * m], bim = z[2 * m + 1];
    double ere = 0.5 * (are + bre), eim = 0.5 * (aim - bim);  // even samples' spectrum
    double dre = 0.5 * (aim + bim), dim = 0.5 * (bre - are);  // odd samples' spectrum
    int j = 64 * k / N;
    double c = cos32(j), sn = -sin32(j);  // w^k
    double tre = dre * c - dim * sn;
    double tim = dre * sn + dim * c;
    r[k] = ere + tre;
    im[k] = eim + tim;
  }
}

// Backward real transform from R_0..R_N/2 and I_1..I_N/2-1 (unnormalised).
template <int N>
inline void backward(const double* r, const double* im, double* y) {
  constexpr int n = N / 2;
  double z[2 * n], out[2 * n];
  z[0] = r[0] + r[n];
  z[1] = r[0] - r[n];
  for (int k = 1; k < n; ++k) {
    int m = n - k;
    double are = r[k], aim = im[k], bre = r[m], bim = im[m];
    double P = are + bre, Q = aim - bim, D = are - bre, S = aim + bim;
    int j = 64 * k / N;
    double c = cos32(j), d = -sin32(j);  // w^k = (c, d)
    // 2 Z_k = (X_k + conj X_m) + i conj(w^k) (X_k - conj X_m)
    z[2 * k] = P + (D * d - S * c);
    z[2 * k + 1] = Q + (D * c + S * d);
  }
  CFFT<n, 1, false>::run(z, out);
  for (int j = 0; j < 2 * n; ++j) y[j] = out[j];
}

}  // namespace pow2_small

#endif
