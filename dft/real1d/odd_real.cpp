// Odd real lengths above 16 without a factor plan: Bluestein's chirp-z
// method (every build) and direct evaluation (the SSE2 build's own
// routines; the others use the primitive's).  All write the packed odd order R0, R1, I1, ...,
// Rm, Im (m = (N-1)/2) forward and read it backward, unscaled, and accept
// input = output: each reads its whole input before writing.
#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"

using spec_t = zeb_dft_prim_spec;

ZEB_BUILD_NS_BEGIN
namespace {

// u_j <- u_j * c_j over n complex values.
void mul(double* u, const double* c, int32_t n) {
  for (int32_t j = 0; j < n; ++j) {
    double ur = u[2 * j], ui = u[2 * j + 1], cr = c[2 * j], ci = c[2 * j + 1];
    u[2 * j] = ur * cr - ui * ci;
    u[2 * j + 1] = ur * ci + ui * cr;
  }
}

// The convolution of u (M complex values, its first N set) with the chirp
// filter: forward DFT, product with the filter, backward DFT.
int convolve(const spec_t* p, double* u, char* inner_work) {
  int32_t m = p->chirp_length, n = p->length;
  for (int32_t j = 2 * n; j < 2 * m; ++j) u[j] = 0.0;
  int s = ZEB_SFX(zeb_dft_prim_cplx_fwd)(u, u, p->inner_spec, inner_work);
  if (s != 0) return s;
  mul(u, static_cast<const double*>(p->chirp_filter), m);
  return ZEB_SFX(zeb_dft_prim_cplx_bwd)(u, u, p->inner_spec, inner_work);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_rdft_chirp_fwd)(const spec_t* p, const double* in, double* out, void* work) {
  int32_t n = p->length, m = p->chirp_length;
  const double* c = static_cast<const double*>(p->chirp);
  double* u = static_cast<double*>(work);
  for (int32_t j = 0; j < n; ++j) {
    u[2 * j] = in[j] * c[2 * j];
    u[2 * j + 1] = in[j] * c[2 * j + 1];
  }
  if (int s = convolve(p, u, reinterpret_cast<char*>(u + 2 * m) + ZEB_PRIM_BLUESTEIN_WORK_GAP)) return s;
  mul(u, c, n);
  out[0] = u[0];
  for (int32_t k = 1; 2 * k < n; ++k) {
    out[2 * k - 1] = u[2 * k];
    out[2 * k] = u[2 * k + 1];
  }
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_rdft_chirp_bwd)(const spec_t* p, const double* in, double* out, void* work) {
  int32_t n = p->length, m = p->chirp_length;
  const double* c = static_cast<const double*>(p->chirp);
  double* u = static_cast<double*>(work);
  u[0] = in[0];
  u[1] = 0.0;
  for (int32_t k = 1; 2 * k < n; ++k) {
    double re = in[2 * k - 1], im = in[2 * k];
    u[2 * k] = re;
    u[2 * k + 1] = -im;
    u[2 * (n - k)] = re;
    u[2 * (n - k) + 1] = im;
  }
  mul(u, c, n);
  if (int s = convolve(p, u, reinterpret_cast<char*>(u + 2 * m) + ZEB_PRIM_BLUESTEIN_WORK_GAP)) return s;
  for (int32_t j = 0; j < n; ++j) out[j] = u[2 * j] * c[2 * j] - u[2 * j + 1] * c[2 * j + 1];
  return 0;
}

#if ZEB_DEFINES_REAL_DIRECT
// Direct evaluation: each pair j, N - j folds into one sum and one
// difference; the twiddle index jk mod N is stepped without division.
ZEB_BUILD_NS_BEGIN
namespace {
// Output k's two sums over the pairs j = 1 .. m, added to a and b: the
// pair values p[2(j - 1)] times the cosine, and p[2(j - 1) + 1] times the
// sine, of exponent j k.
inline void pair_sums(const double* p, const double* w, int32_t n, int32_t m, int32_t k, double& a, double& b) {
  int32_t idx = 0;
  for (int32_t j = 1; j <= m; ++j) {
    idx += k;
    if (idx >= n) idx -= n;
    a += p[2 * (j - 1)] * w[2 * idx];
    b += p[2 * (j - 1) + 1] * w[2 * idx + 1];
  }
}
}  // namespace
ZEB_BUILD_NS_END

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_fwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  const double* w = static_cast<const double*>(table);
  double* sd = static_cast<double*>(work);
  int32_t m = (n - 1) / 2;
  double x0 = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    sd[2 * (j - 1)] = in[j] + in[n - j];
    sd[2 * (j - 1) + 1] = in[j] - in[n - j];
  }
  double r0 = x0;
  for (int32_t j = 1; j <= m; ++j) r0 += sd[2 * (j - 1)];
  out[0] = r0;
  for (int32_t k = 1; k <= m; ++k) {
    double r = x0, i = 0.0;
    pair_sums(sd, w, n, m, k, r, i);
    out[2 * k - 1] = r;
    out[2 * k] = i;
  }
}

extern "C" void ZEB_SFX(zeb_dft_rdft_direct_bwd)(const double* in, double* out, int32_t n, const void* table,
                                             void* work) {
  const double* w = static_cast<const double*>(table);
  double* xy = static_cast<double*>(work);
  int32_t m = (n - 1) / 2;
  double x0 = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    xy[2 * (j - 1)] = 2.0 * in[2 * j - 1];
    xy[2 * (j - 1) + 1] = 2.0 * in[2 * j];
  }
  double y0 = x0;
  for (int32_t j = 1; j <= m; ++j) y0 += xy[2 * (j - 1)];
  out[0] = y0;
  for (int32_t t = 1; t <= m; ++t) {
    double g = x0, h = 0.0;
    pair_sums(xy, w, n, m, t, g, h);
    out[t] = g + h;
    out[n - t] = g - h;
  }
}
#endif
