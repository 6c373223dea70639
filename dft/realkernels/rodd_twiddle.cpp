// Map RKERN, builds sse2 sse3 ssse3 sse42 avx.
// Twiddle passes of the real odd-length transform.  Forward: p legs of
// width m (bin j of leg n at n m + 2j - 1, n m + 2j) are twiddled by
// t(j, n) and combined into the block of length p m, bin k m + j stored
// directly for k <= h and as the conjugate bin (p - k) m - j above.
// Backward: the mirror, the twiddle conjugated and applied after the
// butterfly.  Column 0 is real and takes no twiddles; the widths are odd,
// so columns 1 .. (m - 1)/2 cover every other bin with its partner.  The
// fixed radices run the generated butterflies on W columns at a time
// (rodd_lanes.h) and the last few columns one by one, with the same bits.
#include <stdint.h>

#include "dft/realkernels/rodd_butterfly.h"
#include "dft/realkernels/rodd_lanes.h"
#include "dft/realkernels/rodd_passes.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace rodd;

// Columns j .. j + W - 1 of a forward block (W the policy's lanes).
template <int P, class C>
inline void columns_fwd(const double* in, double* out, int32_t m, int32_t j, const double* tw) {
  constexpr int h = (P - 1) / 2;
  typename C::L x[2 * P], t[2 * (P - 1)], y[2 * P];
  for (int n = 0; n < P; ++n) C::load_up(in + (int64_t)n * m + 2 * j - 1, x[2 * n], x[2 * n + 1]);
  C::twiddles(tw + 2 * (int64_t)(P - 1) * j, 2 * (P - 1), 2 * (P - 1), t);
  RoddBfly<P>::col_fwd(x, t, y);
  C::store_up(out + 2 * j - 1, y[0], y[1]);
  for (int k = 1; k <= h; ++k) {
    C::store_up(out + 2 * (int64_t)k * m + 2 * j - 1, y[2 * k], y[2 * k + 1]);
    C::store_down(out + 2 * (int64_t)k * m - 2 * j - 1, y[2 * (h + k)], y[2 * (h + k) + 1]);
  }
}

template <int P, class C>
inline void columns_bwd(const double* in, double* out, int32_t m, int32_t j, const double* tw) {
  constexpr int h = (P - 1) / 2;
  typename C::L x[2 * P], t[2 * (P - 1)], y[2 * P];
  C::load_up(in + 2 * j - 1, x[0], x[1]);
  for (int q = 1; q <= h; ++q) {
    C::load_up(in + 2 * ((int64_t)q * m + j) - 1, x[2 * q], x[2 * q + 1]);
    C::load_down(in + 2 * ((int64_t)q * m - j) - 1, x[2 * (h + q)], x[2 * (h + q) + 1]);
  }
  C::twiddles(tw + 2 * (int64_t)(P - 1) * j, 2 * (P - 1), 2 * (P - 1), t);
  RoddBfly<P>::col_bwd(x, t, y);
  for (int n = 0; n < P; ++n) C::store_up(out + (int64_t)n * m + 2 * j - 1, y[2 * n], y[2 * n + 1]);
}

template <int P>
void twiddle_fwd(const double* in, double* out, int32_t m, int32_t count, const double* tw) {
  constexpr int h = (P - 1) / 2;
  const int32_t hm = (m - 1) / 2;
  for (int32_t blk = 0; blk < count; ++blk, in += (int64_t)P * m, out += (int64_t)P * m) {
    double x[P], y[P];
    for (int n = 0; n < P; ++n) x[n] = in[(int64_t)n * m];
    RoddBfly<P>::col0_fwd(x, y);
    out[0] = y[0];
    for (int k = 1; k <= h; ++k) out[2 * (int64_t)k * m - 1] = y[2 * k - 1], out[2 * (int64_t)k * m] = y[2 * k];
    int32_t j = 1;
    for (; j + Lanes::W - 1 <= hm; j += Lanes::W) columns_fwd<P, Lanes>(in, out, m, j, tw);
    for (; j <= hm; ++j) columns_fwd<P, OneLane>(in, out, m, j, tw);
  }
}

template <int P>
void twiddle_bwd(const double* in, double* out, int32_t m, int32_t count, const double* tw) {
  constexpr int h = (P - 1) / 2;
  const int32_t hm = (m - 1) / 2;
  for (int32_t blk = 0; blk < count; ++blk, in += (int64_t)P * m, out += (int64_t)P * m) {
    double x[P], y[P];
    x[0] = in[0];
    for (int k = 1; k <= h; ++k) x[2 * k - 1] = in[2 * (int64_t)k * m - 1], x[2 * k] = in[2 * (int64_t)k * m];
    RoddBfly<P>::col0_bwd(x, y);
    for (int n = 0; n < P; ++n) out[(int64_t)n * m] = y[n];
    int32_t j = 1;
    for (; j + Lanes::W - 1 <= hm; j += Lanes::W) columns_bwd<P, Lanes>(in, out, m, j, tw);
    for (; j <= hm; ++j) columns_bwd<P, OneLane>(in, out, m, j, tw);
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_RODD_TWIDDLE(r)                                                                          \
  extern "C" void ZEB_SFX(zeb_dft_rkern_twiddle_r##r##_fwd)(const double* in, double* out, int32_t m, \
                                                            int32_t count, const double* tw) {       \
    twiddle_fwd<r>(in, out, m, count, tw);                                                           \
  }                                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_rkern_twiddle_r##r##_bwd)(const double* in, double* out, int32_t m, \
                                                            int32_t count, const double* tw) {       \
    twiddle_bwd<r>(in, out, m, count, tw);                                                           \
  }
ZEB_RODD_RADICES(ZEB_RODD_TWIDDLE)

// The general backward member, one block per call (the forward one is
// rodd_twiddle_gen.cpp): rows of r twiddles from n = 0, the butterfly's
// roots w(q k mod r) walked by index steps, the pair values of a column in
// the scratch (2(r - 1) doubles).
extern "C" void ZEB_SFX(zeb_dft_rkern_twiddle_gen_bwd)(const double* in, double* out, int32_t r, int32_t m,
                                                       const double* w, const double* tw, double* sc) {
  const int32_t h = (r - 1) / 2, hm = (m - 1) / 2;
  const double x0 = in[0];
  double r0 = x0;
  for (int32_t q = 1; q <= h; ++q) {
    sc[2 * q - 2] = 2.0 * in[2 * (int64_t)q * m - 1];
    sc[2 * q - 1] = 2.0 * in[2 * (int64_t)q * m];
    r0 = r0 + sc[2 * q - 2];
  }
  out[0] = r0;
  for (int32_t k = 1; k <= h; ++k) {
    double A = x0, B = 0.0;
    pair_sums(sc, w, h, k, r, A, B);
    out[(int64_t)k * m] = A + B;
    out[(int64_t)(r - k) * m] = A - B;
  }
  for (int32_t j = 1; j <= hm; ++j) {
    const double zr = in[2 * j - 1], zi = in[2 * j];
    double lr = zr, li = zi;
    for (int32_t q = 1; q <= h; ++q) {
      const int64_t up = 2 * ((int64_t)q * m + j), down = 2 * ((int64_t)q * m - j);
      double* s = sc + 4 * (q - 1);
      s[0] = in[up - 1] + in[down - 1], s[1] = in[up] - in[down];
      s[2] = in[up - 1] - in[down - 1], s[3] = in[up] + in[down];
      lr = lr + s[0], li = li + s[1];
    }
    out[2 * j - 1] = lr;
    out[2 * j] = li;
    const double* t = tw + 2 * (int64_t)r * j;
    for (int32_t k = 1; k <= h; ++k) {
      double A = zr, G = zi, U = 0.0, V = 0.0;
      column_sums(sc, w, h, k, r, A, G, V, U);
      const double yr[2] = {A + U, A - U}, yi[2] = {G - V, G + V};
      const int32_t legs[2] = {k, r - k};
      for (int i = 0; i < 2; ++i) {
        const double* tn = t + 2 * legs[i];
        out[(int64_t)legs[i] * m + 2 * j - 1] = tn[0] * yr[i] + tn[1] * yi[i];
        out[(int64_t)legs[i] * m + 2 * j] = tn[0] * yi[i] - tn[1] * yr[i];
      }
    }
  }
}
