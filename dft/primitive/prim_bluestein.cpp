// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Bluestein's chirp-z transform: a DFT of any length L as a cyclic
// convolution of a padded 2-3-5-smooth or power-of-two length M >= 2L - 1,
// computed by an inner plan of length M.
#include <stdint.h>

#include "dft/passes/array_utils.h"
#include "dft/passes/passes_params.h"
#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/primitive/prim_build.h"

using namespace ZEB_BUILD_NS::prim;

extern "C" const int32_t ZEB_SFX(zeb_dft_prim_bluestein_sizes)[32] = {
    128,  144,  160,  192,  200,  256,  288,  320,  384,  400,  512,  576,  640,  768,  800, 1024,
    1152, 1280, 1536, 1600, 2048, 2304, 2560, 3072, 3200, 4096, 4608, 5120, 6144, 6400, 8192, 0};

#define ZEB_MUL_Z ZEB_MEMBER(zeb_dft_util_mul_z, ZEB_UTIL_MUL_Z_BUILDS)
#define ZEB_MUL_Z_INPLACE ZEB_MEMBER(zeb_dft_util_mul_z_inplace, ZEB_UTIL_MUL_Z_BUILDS)

ZEB_BUILD_NS_BEGIN
namespace {

int32_t padded_length(int32_t l) {
  int64_t t = 2 * (int64_t)l - 1;
  const int32_t* sizes = ZEB_SFX(zeb_dft_prim_bluestein_sizes);
  if (t > 8192) {
    int64_t m = 1;
    while (m < t) m *= 2;
    return (int32_t)m;
  }
  for (int i = 0;; ++i)
    if (sizes[i] >= t) return sizes[i];
}

// The convolution with the filter's product made in the forward
// transform's last pass, and the interleaved compute's convolution that
// also makes the chirp's final product in the backward transform's last
// pass, in the builds that have them (else null).
using filtered_convolve_fn = void (*)(double*, const double*, int64_t, const void*, const int32_t*, double*);
using chirp_convolve_fn = void (*)(double*, double*, const double*, int64_t, const double*, int64_t, const void*,
                                   const int32_t*, double*);
constexpr filtered_convolve_fn kFilteredConvolve[] = {
    ZEB_MAP_ADDRESS(ZEB_BUILD_CLASS, zeb_dft_cpow2_filtered_convolve, ZEB_POW2_QUAD_KERNEL_BUILDS)};
constexpr chirp_convolve_fn kChirpConvolve[] = {
    ZEB_MAP_ADDRESS(ZEB_BUILD_CLASS, zeb_dft_cpow2_chirp_convolve, ZEB_POW2_QUAD_KERNEL_BUILDS)};
constexpr bool kHasFilteredConvolve =
    ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_POW2_QUAD_KERNEL_BUILDS), false, true);

// The inner plan's one call, where it is of an order above 10 (the orders
// the fused forms run) and w is on a 32-byte boundary, and the area after
// w that the fused forms give it; false elsewhere.
bool fused_call(const zeb_dft_prim_spec* p, double* w, zeb_dft_prim_kernel_call* c, double** area) {
  if constexpr (!kHasFilteredConvolve) return false;
  if ((reinterpret_cast<uintptr_t>(w) & 31) != 0 || !ZEB_SFX(zeb_dft_prim_cplx_kernel)(p->inner_spec, 1, c) ||
      c->kernel != ZEB_SFX(zeb_dft_cpow2_kernel_fwd) || c->n <= 1024 || c->n != p->chirp_length)
    return false;
  const uintptr_t after = reinterpret_cast<uintptr_t>(w + 2L * c->n) + ZEB_PRIM_BLUESTEIN_WORK_GAP;
  *area = reinterpret_cast<double*>((after + 31) & ~uintptr_t(31));
  return true;
}

// Zeros after the first l values of w up to the end of the part a fused
// form reads: half the padded length n, where the forward transform's first
// pass takes the second half as zero.
void pad_half(double* w, int32_t l, int64_t n) {
  if (l < n / 2) ZEB_SFX(zeb_dft_util_zero_z)(w + 2L * l, (int32_t)(n / 2 - l));
}

// The convolution of both computes by the fused form, on w holding chirp
// x input in its first l values; false, with nothing done, where there is
// no fused form.
bool convolve_fused(const zeb_dft_prim_spec* p, double* w, int32_t l) {
  zeb_dft_prim_kernel_call c;
  double* area = nullptr;
  if (!fused_call(p, w, &c, &area)) return false;
  pad_half(w, l, c.n);
  kFilteredConvolve[0](w, (const double*)p->chirp_filter, c.n, c.tables, c.bitrev, area);
  return true;
}

// The convolution and the chirp's final product of the interleaved compute
// by the fused form, on w as above: out holds chirp times the convolution;
// false, with nothing done, where there is no fused form.
bool chirp_convolve_fused(const zeb_dft_prim_spec* p, double* w, int32_t l, double* out) {
  zeb_dft_prim_kernel_call c;
  double* area = nullptr;
  if (!fused_call(p, w, &c, &area)) return false;
  pad_half(w, l, c.n);
  kChirpConvolve[0](w, out, (const double*)p->chirp, l, (const double*)p->chirp_filter, c.n, c.tables, c.bitrev,
                    area);
  return true;
}

// The convolution shared by both layouts: w holds chirp x input in its
// first l values; on return w holds the values that the chirp turns into
// the output.
int convolve(const zeb_dft_prim_spec* p, double* w, int32_t l) {
  int32_t m = p->chirp_length;
  if (convolve_fused(p, w, l)) return 0;
  ZEB_SFX(zeb_dft_util_zero_z)(w + 2L * l, m - l);
  void* inner_work = reinterpret_cast<char*>(w + 2L * m) + ZEB_PRIM_BLUESTEIN_WORK_GAP;
  int s = ZEB_SFX(zeb_dft_prim_cplx_fwd)(w, w, p->inner_spec, inner_work);
  if (s != 0) return s;
  ZEB_MUL_Z_INPLACE((const double*)p->chirp_filter, w, m);
  return ZEB_SFX(zeb_dft_prim_cplx_bwd)(w, w, p->inner_spec, inner_work);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int64_t ZEB_SFX(zeb_dft_prim_bluestein_work_bytes)(int32_t l) {
  const int32_t m = ZEB_BUILD_NS::padded_length(l);
  const int64_t inner = ZEB_SFX(zeb_dft_prim_cplx_work_bytes)(m);
  return inner < 0 ? inner : 16 * (int64_t)m + ZEB_PRIM_BLUESTEIN_WORK_GAP + inner + 32;
}

extern "C" int ZEB_SFX(zeb_dft_prim_bluestein_init)(zeb_dft_prim_spec* p, int32_t l, const void* table,
                                                    int32_t t) {
  int32_t m = ZEB_BUILD_NS::padded_length(l);
  p->chirp_length = m;
  double* chirp = (double*)alloc(16L * l);
  if (!chirp) return -9;
  p->chirp = chirp;
  double* h = (double*)alloc(16L * m);
  if (!h) return -9;
  p->chirp_filter = h;
  const double* tw = (const double*)table;
  double* own = nullptr;
  if (t == l) {
    own = (double*)ZEB_SFX(zeb_dft_prim_twiddles)(2 * l);
    if (!own) return -9;
    tw = own;
  }
  // chirp[n] = exp(-pi i n^2 / L) = table[n^2 mod 2L]
  int64_t q = 0;
  for (int64_t n = 0; n < l; ++n) {
    chirp[2 * n] = tw[2 * q];
    chirp[2 * n + 1] = tw[2 * q + 1];
    q += 2 * n + 1;
    if (q >= 2 * (int64_t)l) q -= 2 * (int64_t)l;
  }
  if (own) dealloc(own);
  ZEB_SFX(zeb_dft_conj_copy)(chirp, h, l);
  ZEB_SFX(zeb_dft_util_zero_z)(h + 2L * l, m - l);
  for (int64_t n = 1; n < l; ++n) {
    h[2 * (m - n)] = h[2 * n];
    h[2 * (m - n) + 1] = h[2 * n + 1];
  }
  int s = ZEB_SFX(zeb_dft_prim_cplx_create)(&p->inner_spec, m, ZEB_SCALE_NONE, 0);
  if (s != 0) return s;
  s = ZEB_SFX(zeb_dft_prim_cplx_fwd)(h, h, p->inner_spec, nullptr);
  if (s != 0) return s;
  ZEB_SFX(zeb_dft_prim_scale_vector)(1.0 / m, h, 2 * m);
  int32_t inner = 0;
  ZEB_PRIM_SHARED(zeb_dft_prim_cplx_work_size)(p->inner_spec, &inner);
  // The work size is a 32-bit count: at the longest padded lengths the
  // convolution area and the inner plan's own work can exceed it, and a
  // wrapped size would let the plan commit and then fail every call.
  const int64_t bytes = 16 * (int64_t)m + ZEB_PRIM_BLUESTEIN_WORK_GAP + inner + 32;
  if (bytes > INT32_MAX) return ZEB_PRIM_BAD_LENGTH;
  p->work_bytes = (int32_t)bytes;
  return 0;
}

// The convolution alone, for the real primitive's odd lengths, which form
// the product and read the result in their own layouts.
extern "C" int ZEB_SFX(zeb_dft_prim_bluestein_convolve)(const zeb_dft_prim_spec* p, double* w, int32_t l) {
  return ZEB_BUILD_NS::convolve(p, w, l);
}

extern "C" int ZEB_SFX(zeb_dft_prim_bluestein_cplx)(const zeb_dft_prim_spec* p, const void* in, void* out,
                                                    int32_t l, int32_t direction, void* work) {
  const double* chirp = (const double*)p->chirp;
  double* w = (double*)work;
  double* y = (double*)out;
  ZEB_MUL_Z(chirp, (const double*)in, w, l);
  if (ZEB_BUILD_NS::chirp_convolve_fused(p, w, l, y)) {
    if (direction < 0)
      for (int64_t i = 1, j = l - 1; i < j; ++i, --j) {
        double r = y[2 * i], m = y[2 * i + 1];
        y[2 * i] = y[2 * j];
        y[2 * i + 1] = y[2 * j + 1];
        y[2 * j] = r;
        y[2 * j + 1] = m;
      }
    return 0;
  }
  if (int s = ZEB_BUILD_NS::convolve(p, w, l)) return s;
  if (direction >= 0) {
    ZEB_MUL_Z(chirp, w, y, l);
    return 0;
  }
  // Backward, the product lands where the reversal of entries 1 .. l-1
  // would take it: one sweep over the output, not two.
  y[0] = chirp[0] * w[0] - chirp[1] * w[1];
  y[1] = chirp[0] * w[1] + chirp[1] * w[0];
  for (int64_t k = 1; k < l; ++k) {
    const double cr = chirp[2 * k], ci = chirp[2 * k + 1], wr = w[2 * k], wi = w[2 * k + 1];
    y[2 * (l - k)] = cr * wr - ci * wi;
    y[2 * (l - k) + 1] = cr * wi + ci * wr;
  }
  return 0;
}

extern "C" int ZEB_SFX(zeb_dft_prim_bluestein_split)(const zeb_dft_prim_spec* p, const double* ir,
                                                     const double* ii, double* or_, double* oi,
                                                     int32_t direction, void* work) {
  const double* c = (const double*)p->chirp;
  double* w = (double*)work;
  int64_t l = p->length;
  for (int64_t n = 0; n < l; ++n) {
    double cr = c[2 * n], ci = c[2 * n + 1];
    w[2 * n] = ir[n] * cr - ii[n] * ci;
    w[2 * n + 1] = ir[n] * ci + ii[n] * cr;
  }
  if (int s = ZEB_BUILD_NS::convolve(p, w, (int32_t)l)) return s;
  // Backward, each product goes straight to its reversed place (entry 0
  // stays), in the same sweep.
  for (int64_t k = 0; k < l; ++k) {
    double cr = c[2 * k], ci = c[2 * k + 1];
    double wr = w[2 * k], wi = w[2 * k + 1];
    const int64_t to = direction < 0 && k != 0 ? l - k : k;
    or_[to] = wr * cr - wi * ci;
    oi[to] = wr * ci + wi * cr;
  }
  return 0;
}
