// The even-length split step of the real power-of-two path: the spectrum Z
// of the M complex values z_n = x_2n + i x_2n+1 becomes the packed half
// spectrum of x (forward), and a packed half spectrum becomes the 2Z that
// the backward half-length transform needs.  Both visit the pairs (j, M - j)
// for j = 1 .. M/2, reading all four values of a visit before writing, and
// leave element 0 to the caller.
//
// Paired tables (first members of j and j + 1, then their second members)
// let one 128-bit register hold one table member of two consecutive j; the
// data are gathered into the same lanes.  The interleaved tables of the
// SSE2 build are read one j at a time.  From the support layer's two-level
// order on, both tables hold 512 fine factors and N/2048 coarse ones, and
// the factor of j = 512u + r is their product.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/realkernels/rpow2_obj.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

using v2 = __m128d;

// The four values of a visit of j, j + 1 with mirrors M - j, M - j - 1, as
// lanes (j, j + 1): a + ib = Z_j, p + iq = Z_(M-j).
struct Quad {
  v2 a, b, p, q;
};

inline Quad load(const double* z, int64_t j, int64_t m) {
  const v2 lo = _mm_loadu_pd(z + 2 * j), hi = _mm_loadu_pd(z + 2 * j + 2);
  const v2 mlo = _mm_loadu_pd(z + 2 * (m - j)), mhi = _mm_loadu_pd(z + 2 * (m - j - 1));
  return {_mm_unpacklo_pd(lo, hi), _mm_unpackhi_pd(lo, hi), _mm_unpacklo_pd(mlo, mhi), _mm_unpackhi_pd(mlo, mhi)};
}

// Stores (re, im) of lanes (j, j + 1) and of their mirrors.
inline void store(double* z, int64_t j, int64_t m, v2 re, v2 im, v2 mre, v2 mim) {
  _mm_storeu_pd(z + 2 * j, _mm_unpacklo_pd(re, im));
  _mm_storeu_pd(z + 2 * j + 2, _mm_unpackhi_pd(re, im));
  _mm_storeu_pd(z + 2 * (m - j), _mm_unpacklo_pd(mre, mim));
  _mm_storeu_pd(z + 2 * (m - j - 1), _mm_unpackhi_pd(mre, mim));
}

// Forward visit with the scaled single-level factors A = c/2, B = 1/2 - s/2.
inline void fwd_single(double* z, int64_t j, int64_t m, v2 A, v2 B) {
  const Quad v = load(z, j, m);
  const v2 d = _mm_sub_pd(v.a, v.p), s = _mm_add_pd(v.b, v.q);
  const v2 U = _mm_add_pd(_mm_mul_pd(A, s), _mm_mul_pd(B, d));
  const v2 V = _mm_sub_pd(_mm_mul_pd(B, s), _mm_mul_pd(A, d));
  store(z, j, m, _mm_add_pd(v.p, U), _mm_sub_pd(V, v.q), _mm_sub_pd(v.a, U), _mm_sub_pd(V, v.b));
}

// Forward visit with the unscaled factor (c, t) = (cos, -sin): the inputs
// are halved instead.
inline void fwd_two_level(double* z, int64_t j, int64_t m, v2 c, v2 t) {
  const Quad v = load(z, j, m);
  const v2 h = _mm_set1_pd(0.5);
  const v2 a = _mm_mul_pd(v.a, h), b = _mm_mul_pd(v.b, h), p = _mm_mul_pd(v.p, h), q = _mm_mul_pd(v.q, h);
  const v2 d = _mm_sub_pd(a, p), s = _mm_add_pd(b, q), e = _mm_add_pd(a, p), f = _mm_sub_pd(b, q);
  const v2 U = _mm_add_pd(_mm_mul_pd(t, d), _mm_mul_pd(c, s));
  const v2 V = _mm_sub_pd(_mm_mul_pd(t, s), _mm_mul_pd(c, d));
  store(z, j, m, _mm_add_pd(e, U), _mm_add_pd(V, f), _mm_sub_pd(e, U), _mm_sub_pd(V, f));
}

// Backward visit with (c, t) = (cos, -sin): in and out may be one array.
inline void bwd_visit(const double* in, double* out, int64_t j, int64_t m, v2 c, v2 t) {
  const Quad v = load(in, j, m);
  const v2 e = _mm_add_pd(v.a, v.p), d = _mm_sub_pd(v.a, v.p);
  const v2 s = _mm_add_pd(v.b, v.q), f = _mm_sub_pd(v.b, v.q);
  const v2 G = _mm_sub_pd(_mm_mul_pd(t, d), _mm_mul_pd(c, s));
  const v2 H = _mm_add_pd(_mm_mul_pd(c, d), _mm_mul_pd(t, s));
  store(out, j, m, _mm_add_pd(e, G), _mm_add_pd(H, f), _mm_sub_pd(e, G), _mm_sub_pd(H, f));
}

// The factor C(u) F(r) of the two-level form, for two lanes of F.
inline void product(const double* coarse, v2 fc, v2 ft, v2* c, v2* t) {
  const v2 cc = _mm_set1_pd(coarse[0]), ct = _mm_set1_pd(coarse[1]);
  *c = _mm_sub_pd(_mm_mul_pd(cc, fc), _mm_mul_pd(ct, ft));
  *t = _mm_add_pd(_mm_mul_pd(cc, ft), _mm_mul_pd(ct, fc));
}

// Walks the visits of a paired table: `visit(j, first, second)` for j = 1,
// 3, .., M/2 - 1, each covering j and j + 1; `two_level` forms the factors
// from the fine and coarse parts.
template <class Visit>
void walk_paired(const double* t, int64_t m, bool two_level, Visit visit) {
  if (!two_level) {
    for (int64_t j = 1; j < m / 2; j += 2, t += 4) visit(j, _mm_load_pd(t), _mm_load_pd(t + 2), false);
    return;
  }
  const double* coarse = t + 2 * 512;
  for (int64_t base = 0; base < m / 2; base += 512, coarse += 2) {
    const double* f = t;
    for (int64_t r = 1; r < 512; r += 2, f += 4) {
      v2 c, s;
      product(coarse, _mm_load_pd(f), _mm_load_pd(f + 2), &c, &s);
      visit(base + r, c, s, true);
    }
  }
}

// The interleaved walk of the SSE2 build: one j per step up to M/2 - 1.
template <class Visit>
void walk_interleaved(const double* t, int64_t m, bool two_level, Visit visit) {
  if (!two_level) {
    for (int64_t j = 1; 2 * j < m; ++j) visit(j, t[2 * j], t[2 * j + 1]);
    return;
  }
  const double* coarse = t + 2 * 512;
  for (int64_t base = 0; base < m / 2; base += 512, coarse += 2)
    for (int64_t r = base == 0 ? 1 : 0; r < 512 && 2 * (base + r) < m; ++r) {
      const double fc = t[2 * r], ft = t[2 * r + 1];
      visit(base + r, coarse[0] * fc - coarse[1] * ft, coarse[0] * ft + coarse[1] * fc);
    }
}

bool two_level_for(int64_t m) { return 2 * m >= (int64_t{1} << kSupport.real_two_level_order); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rkern_post_fwd)(double* z, int32_t m, int32_t, const double* t) {
  const bool two = two_level_for(m);
  if (kSupport.real_paired) {
    walk_paired(t, m, two, [&](int64_t j, v2 c, v2 s, bool unscaled) {
      if (unscaled)
        fwd_two_level(z, j, m, c, s);
      else
        fwd_single(z, j, m, c, s);
    });
    return;
  }
  if (m < 2) return;
  walk_interleaved(t, m, two, [&](int64_t j, double c, double s) {
    const double a = z[2 * j], b = z[2 * j + 1], p = z[2 * (m - j)], q = z[2 * (m - j) + 1];
    if (two) {
      const double ha = 0.5 * a, hb = 0.5 * b, hp = 0.5 * p, hq = 0.5 * q;
      const double d = ha - hp, sm = hb + hq, e = ha + hp, f = hb - hq;
      const double U = s * d + c * sm, V = s * sm - c * d;
      z[2 * j] = e + U, z[2 * j + 1] = V + f, z[2 * (m - j)] = e - U, z[2 * (m - j) + 1] = V - f;
    } else {
      const double d = a - p, sm = b + q;
      const double U = c * sm + s * d, V = s * sm - c * d;
      z[2 * j] = p + U, z[2 * j + 1] = V - q, z[2 * (m - j)] = a - U, z[2 * (m - j) + 1] = V - b;
    }
  });
  z[m + 1] = -z[m + 1];
}

extern "C" void ZEB_SFX(zeb_dft_rkern_pre_bwd)(const double* in, double* out, int32_t m, int32_t,
                                               const double* t) {
  if (kSupport.real_paired) {
    walk_paired(t, m, two_level_for(m),
                [&](int64_t j, v2 c, v2 s, bool) { bwd_visit(in, out, j, m, c, s); });
    return;
  }
  if (m < 2) return;
  walk_interleaved(t, m, two_level_for(m), [&](int64_t j, double c, double s) {
    const double a = in[2 * j], b = in[2 * j + 1], p = in[2 * (m - j)], q = in[2 * (m - j) + 1];
    const double e = a + p, d = a - p, sm = b + q, f = b - q;
    const double G = s * d - c * sm, H = c * d + s * sm;
    out[2 * j] = e + G, out[2 * j + 1] = H + f, out[2 * (m - j)] = e - G, out[2 * (m - j) + 1] = H - f;
  });
  const double re = in[m], im = in[m + 1];
  out[m] = re + re;
  out[m + 1] = -(im + im);
}
