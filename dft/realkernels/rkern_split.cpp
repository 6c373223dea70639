// The even-length split step of the real power-of-two path: the spectrum Z
// of the M complex values z_n = x_2n + i x_2n+1 becomes the packed half
// spectrum of x (forward), and a packed half spectrum becomes the 2Z that
// the backward half-length transform needs.  Both visit the pairs (j, M - j)
// for j = 1 .. M/2, reading all four values of a visit before writing, and
// leave element 0 to the caller.
//
// Paired tables (first members of j and j + 1, then their second members)
// let one 128-bit register hold one table member of two consecutive j, and
// on AVX one 256-bit register two such blocks; the data are gathered into
// the same lanes.  The interleaved tables of the SSE2 build are read one j
// at a time.  From the support layer's two-level order on, both tables hold
// 512 fine factors and N/2048 coarse ones, and the factor of j = 512u + r
// is their product.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/realkernels/rpow2_obj.h"
#include "dft/realkernels/split_visit.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace split_visit;

// The factor C(u) F(r) of the two-level form, for the lanes of F.
template <class V>
inline void product(const double* coarse, V fc, V ft, V* c, V* t) {
  V cc, ct;
  splat(coarse[0], &cc);
  splat(coarse[1], &ct);
  *c = sub(mul(cc, fc), mul(ct, ft));
  *t = add(mul(cc, ft), mul(ct, fc));
}

// The table members of a visit from its block at t; on AVX the 256-bit
// form joins two blocks, so that the lanes run j .. j + 3.
inline void members(const double* t, v2* c, v2* s) { *c = _mm_load_pd(t), *s = _mm_load_pd(t + 2); }
#ifdef __AVX__
inline void members(const double* t, v4* c, v4* s) { *c = join(t, 2), *s = join(t + 2, 2); }
using wide = v4;  // four indices per step
#else
using wide = v2;
#endif
constexpr int kWideLanes = sizeof(wide) / sizeof(double);

// Walks the visits of a paired table: `visit(j, first, second, unscaled)`
// for j = 1, 3, .., M/2 - 1, each covering j and j + 1, in steps of
// kWideLanes indices (a 128-bit visit ends the walk when M/4 is odd);
// `two_level` forms the factors from the fine and coarse parts.
template <class Visit>
void walk_paired(const double* t, int64_t m, bool two_level, Visit visit) {
  constexpr int step = kWideLanes;
  if (!two_level) {
    int64_t j = 1;
    for (; j + step / 2 < m / 2; j += step, t += 2 * step) {
      wide c, s;
      members(t, &c, &s);
      visit(j, c, s, false);
    }
    if (j < m / 2) {
      v2 c, s;
      members(t, &c, &s);
      visit(j, c, s, false);
    }
    return;
  }
  const double* coarse = t + 2 * 512;
  for (int64_t base = 0; base < m / 2; base += 512, coarse += 2) {
    const double* f = t;
    for (int64_t r = 1; r < 512; r += step, f += 2 * step) {
      wide fc, ft, c, s;
      members(f, &fc, &ft);
      product(coarse, fc, ft, &c, &s);
      visit(base + r, c, s, true);
    }
  }
}

// The interleaved walk of the SSE2 build up to j = M/2 - 1.  The single
// level takes two j per `pair` visit while their four indices differ, the
// table entries regathered into lanes (the same operations as one j at a
// time), and the rest one j per `visit`.
template <class Pair, class Visit>
void walk_interleaved(const double* t, int64_t m, bool two_level, Pair pair, Visit visit) {
  if (!two_level) {
    int64_t j = 1;
    for (; 2 * j + 2 < m; j += 2) {
      const v2 e0 = _mm_loadu_pd(t + 2 * j), e1 = _mm_loadu_pd(t + 2 * j + 2);
      pair(j, _mm_unpacklo_pd(e0, e1), _mm_unpackhi_pd(e0, e1));
    }
    for (; 2 * j < m; ++j) visit(j, t[2 * j], t[2 * j + 1]);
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
    walk_paired(t, m, two, [&](int64_t j, auto c, auto s, bool unscaled) {
      if (unscaled)
        fwd_two_level(z, j, m, c, s);
      else
        fwd_single(z, j, m, c, s);
    });
    return;
  }
  if (m < 2) return;
  walk_interleaved(
      t, m, two, [&](int64_t j, v2 c, v2 s) { fwd_single(z, j, m, c, s); },
      [&](int64_t j, double c, double s) {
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
                [&](int64_t j, auto c, auto s, bool) { bwd_visit(in, out, j, m, c, s); });
    return;
  }
  if (m < 2) return;
  walk_interleaved(
      t, m, two_level_for(m), [&](int64_t j, v2 c, v2 s) { bwd_visit(in, out, j, m, c, s); },
      [&](int64_t j, double c, double s) {
    const double a = in[2 * j], b = in[2 * j + 1], p = in[2 * (m - j)], q = in[2 * (m - j) + 1];
    const double e = a + p, d = a - p, sm = b + q, f = b - q;
    const double G = s * d - c * sm, H = c * d + s * sm;
    out[2 * j] = e + G, out[2 * j + 1] = H + f, out[2 * (m - j)] = e - G, out[2 * (m - j) + 1] = H - f;
  });
  const double re = in[m], im = in[m + 1];
  out[m] = re + re;
  out[m + 1] = -(im + im);
}
