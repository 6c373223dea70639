// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The even-length split step: a real transform of length N = 2n runs as a
// complex transform of the n values z_j = x_2j + i x_2j+1, and these steps
// turn its result into the packed real spectrum (X_0, X_N/2, Re X_1, Im X_1,
// ...) and back.  Every build evaluates the same formulas in the same order,
// so the results are identical on every processor class; only the layout of
// the twiddle tables differs (pairs of k per block or per-k entries, as the
// build's parameters say).  Both layouts take two k per visit, in the
// vector forms of the power-of-two split step: the per-k entries of two k
// regathered into lanes.
#include <cstdint>
#include <cstring>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/split_bwd.h"
#include "dft/real1d/split_tables.h"
#include "dft/realkernels/split_visit.h"
#include "service/build/build.h"

using namespace ZEB_BUILD_NS;

extern "C" double* ZEB_SFX(zeb_dft_rdft_half_twiddles)(int N, const double* w) {
  return build_table(N, w, [](double re, double im, double& a, double& b) {
    a = 0.5 * re;
    b = 0.5 * im + 0.5;
  });
}

extern "C" void ZEB_SFX(zeb_dft_rdft_post_fwd)(double* z, int n, const double* t) {
  double a_re = z[0], a_im = z[1];
  z[0] = a_re + a_im;
  z[1] = a_re - a_im;
  int pairs = (n + 1) / 2, k = 1;
  // Two k per visit while the indices of a visit differ.
  if (kReal1d.paired_split_tables) {
    for (; 2 * k + 2 < n; k += 2)
      split_visit::fwd_block(z, k, n, t + first_of(k));
  } else {
    k = (int)split_visit::walk_lanes(t, n, [&](int64_t j, __m128d A, __m128d B) {
      split_visit::fwd_single(z, j, n, A, B);
    });
  }
  for (; k < pairs; ++k) {
    int m = n - k;
    double are = z[2 * k], aim = z[2 * k + 1];
    double bre = z[2 * m], bim = z[2 * m + 1];
    double A = t[first_of(k)], B = t[second_of(k)];
    double S = aim + bim, D = are - bre;
    double u = S * A + D * B;
    double v = S * B - D * A;
    z[2 * k] = bre + u;
    z[2 * k + 1] = v - bim;
    z[2 * m] = are - u;
    z[2 * m + 1] = v - aim;
  }
  if ((n & 1) == 0) z[n + 1] = -z[n + 1];
}

extern "C" void ZEB_SFX(zeb_dft_rdft_pre_bwd)(const double* in, double* out, int n, const double* t) {
  rdft_pre_bwd_split(in[0], in[1], in, out, n, t);
}

void ZEB_BUILD_NS::rdft_pre_bwd_split(double x0, double xh, const double* in, double* out, int n, const double* t) {
  out[0] = x0 + xh;
  out[1] = x0 - xh;
  if ((n & 1) == 0) {
    double re = in[n], im = in[n + 1];
    out[n] = 2.0 * re;
    out[n + 1] = -2.0 * im;
  }
  int pairs = (n + 1) / 2, k = 1;
  if (kReal1d.paired_split_tables) {
    for (; 2 * k + 2 < n; k += 2)
      split_visit::bwd_block(in, out, k, n, t + first_of(k));
  } else {
    k = (int)split_visit::walk_lanes(t, n, [&](int64_t j, __m128d c, __m128d d) {
      split_visit::bwd_visit(in, out, j, n, c, d);
    });
  }
  for (; k < pairs; ++k) {
    int m = n - k;
    double are = in[2 * k], aim = in[2 * k + 1];
    double bre = in[2 * m], bim = in[2 * m + 1];
    double c = t[first_of(k)], d = t[second_of(k)];
    double P = are + bre, Q = aim - bim, D = are - bre, S = aim + bim;
    double p = D * d - S * c;
    double q = D * c + S * d;
    out[2 * k] = P + p;
    out[2 * k + 1] = Q + q;
    out[2 * m] = P - p;
    out[2 * m + 1] = q - Q;
  }
}
