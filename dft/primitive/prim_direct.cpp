// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Direct evaluation of a DFT from its definition, by the symmetric pairs
// (k, N - k): the lengths the planner cannot factor, up to the direct limit;
// odd real lengths are prim_direct_real.cpp's.
// Every build performs the same operations in the same order, so all builds
// give the same bits.
#include <stdint.h>

#include "dft/primitive/prim_build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Record k of the work buffer: (Re s, Re d, Im s, Im d) or (Re s, Im s, Re d,
// Im d), as the build's parameters say.
constexpr int kSre = 0;
constexpr int kDre = kPrim.direct_record_by_part ? 1 : 2;
constexpr int kSim = kPrim.direct_record_by_part ? 2 : 1;
constexpr int kDim = 3;

// Complex input read through get(i) -> (re, im), output through put(i, re, im).
template <class Get, class Put>
void direct(Get get, Put put, int32_t n, int32_t sign, const double* tw, double* w) {
  bool fwd = sign > 0;
  double x0r, x0i, hr = 0.0, hi = 0.0;
  get(0, x0r, x0i);
  bool even = n % 2 == 0;
  if (even) get(n / 2, hr, hi);
  int32_t kk = even ? n / 2 - 1 : (n - 1) / 2;
  double y0r = x0r, y0i = x0i;
  double ar = x0r, ai = x0i;  // alternating sum for y_(N/2)
  for (int32_t k = 1; k <= kk; ++k) {
    double ur, ui, vr, vi;
    get(k, ur, ui);
    get(n - k, vr, vi);
    double* rec = w + 4 * (k - 1);
    rec[kSre] = ur + vr;
    rec[kSim] = ui + vi;
    rec[kDre] = ur - vr;
    rec[kDim] = ui - vi;
    y0r += rec[kSre];
    y0i += rec[kSim];
    if (k % 2) {
      ar -= rec[kSre];
      ai -= rec[kSim];
    } else {
      ar += rec[kSre];
      ai += rec[kSim];
    }
  }
  if (even) {
    y0r += hr;
    y0i += hi;
  }
  put(0, y0r, y0i);
  if (n == 1) return;
  for (int32_t j = 1; j <= kk; ++j) {
    double pr = x0r, pi = x0i, qr = 0.0, qi = 0.0;
    if (even) {
      if (j % 2) {
        pr = x0r - hr;
        pi = x0i - hi;
      } else {
        pr = x0r + hr;
        pi = x0i + hi;
      }
    }
    int32_t t = 0;
    for (int32_t k = 1; k <= kk; ++k) {
      t += j;
      if (t >= n) t -= n;
      double c = tw[2 * t], s = tw[2 * t + 1];
      const double* rec = w + 4 * (k - 1);
      pr += c * rec[kSre];
      pi += c * rec[kSim];
      qr += s * rec[kDre];
      qi += s * rec[kDim];
    }
    // i Q = (-Im Q, Re Q); forward y_j = P + i Q, backward P - i Q
    double mr = fwd ? -qi : qi, mi = fwd ? qr : -qr;
    put(j, pr + mr, pi + mi);
    put(n - j, pr - mr, pi - mi);
  }
  if (even) {
    if ((n / 2) % 2)
      ar -= hr, ai -= hi;
    else
      ar += hr, ai += hi;
    put(n / 2, ar, ai);
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_prim_direct_cplx)(const void* in, void* out, int32_t n, int32_t sign,
                                                  const void* table, void* work) {
  const double* x = (const double*)in;
  double* y = (double*)out;
  direct([x](int32_t i, double& r, double& m) { r = x[2 * i], m = x[2 * i + 1]; },
         [y](int32_t i, double r, double m) { y[2 * i] = r, y[2 * i + 1] = m; }, n, sign,
         (const double*)table, (double*)work);
}

extern "C" void ZEB_SFX(zeb_dft_prim_direct_split)(const double* in_re, const double* in_im,
                                                   double* out_re, double* out_im, int32_t n,
                                                   int32_t sign, const void* table, void* work) {
  direct([=](int32_t i, double& r, double& m) { r = in_re[i], m = in_im[i]; },
         [=](int32_t i, double r, double m) { out_re[i] = r, out_im[i] = m; }, n, sign,
         (const double*)table, (double*)work);
}
