// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Odd real lengths above 16 without a factor plan: Bluestein's chirp-z
// method, in every build (direct evaluation is real_direct.cpp's).  It
// writes the packed odd order R0, R1, I1, ..., Rm, Im (m = (N-1)/2) forward
// and reads it backward, unscaled, and accepts input = output: it reads its
// whole input before writing.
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
// filter: forward DFT, product with the filter, backward DFT, by the complex
// primitive's Bluestein convolution (which zero-fills the rest of u).
int convolve(const spec_t* p, double* u) { return ZEB_SFX(zeb_dft_prim_bluestein_convolve)(p, u, p->length); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_rdft_chirp_fwd)(const spec_t* p, const double* in, double* out, void* work) {
  int32_t n = p->length;
  const double* c = static_cast<const double*>(p->chirp);
  double* u = static_cast<double*>(work);
  for (int32_t j = 0; j < n; ++j) {
    u[2 * j] = in[j] * c[2 * j];
    u[2 * j + 1] = in[j] * c[2 * j + 1];
  }
  if (int s = convolve(p, u)) return s;
  mul(u, c, n);
  out[0] = u[0];
  for (int32_t k = 1; 2 * k < n; ++k) {
    out[2 * k - 1] = u[2 * k];
    out[2 * k] = u[2 * k + 1];
  }
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_rdft_chirp_bwd)(const spec_t* p, const double* in, double* out, void* work) {
  int32_t n = p->length;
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
  if (int s = convolve(p, u)) return s;
  for (int32_t j = 0; j < n; ++j) out[j] = u[2 * j] * c[2 * j] - u[2 * j + 1] * c[2 * j + 1];
  return 0;
}
