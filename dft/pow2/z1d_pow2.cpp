// Whole-transform power-of-two kernels: an iterative radix-2 transform after
// a bit-reversal copy, with twiddles from a table built once per length (the
// three longest read the node's table).  The build with the radix-4 family
// runs its radix-4 passes instead, which reverse the input in their first
// sweep's loads, on triple tables (the node's for the three longest).
#include <cmath>
#include <cstring>

#include "dft/pow2/pow2_params.h"
#include "dft/pow2/radix4.h"
#include "dft/pow2/z1d_pow2.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr bool kRadix4 = ZEB_BUILD_HAS(ZEB_POW2_RADIX4_BUILDS);

// The triple table of the radix-4 passes of 2^k points, from the built-in
// order-10 sines.
void fill_triples(double* t, int k) { twiddle::triples({zeb_dft_sup_sine_table_1024, 10}, int64_t{1} << k, t); }

template <int K>
const double* small_triples() {
  static const struct Table {
    double t[6 * ((1 << K) / 4 + 1)];
    Table() { fill_triples(t, K); }
  } table;
  return table.t;
}

struct cplx {
  double re, im;
};

// w[k] = exp(-2 pi i k / n) for k < n / 2.
void fill_twiddles(cplx* w, int n) {
  for (int k = 0; k < n / 2; ++k) {
    const double a = -2.0 * 3.14159265358979323846 * k / n;
    w[k] = {std::cos(a), std::sin(a)};
  }
}

template <int K>
const cplx* small_table() {
  static const struct Table {
    cplx w[(1 << K) / 2];
    Table() { fill_twiddles(w, 1 << K); }
  } table;
  return table.w;
}

// y[j] = x[bitrev(j)], in place when x is y.
void reverse(const cplx* x, cplx* y, int n) {
  if (x == y) {
    for (int i = 0, j = 0; i < n; ++i) {
      if (i < j) {
        const cplx t = y[i];
        y[i] = y[j];
        y[j] = t;
      }
      int bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j |= bit;
    }
  } else {
    for (int i = 0, j = 0; i < n; ++i) {
      y[j] = x[i];
      int bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j |= bit;
    }
  }
}

template <int K, bool Forward>
int32_t kernel(void* in, void* out, dfti_descriptor* node, void* work) {
  (void)work;
  constexpr int n = 1 << K;
  if constexpr (kRadix4 && K >= 2) {
    const double* t = K >= 8 ? static_cast<const double*>(static_cast<void*>(node->twiddle_buffer))
                             : small_triples<(K < 8 ? K : 2)>();
    radix4_reversed_passes(Forward, static_cast<const double*>(in), static_cast<double*>(out), n, t);
    const double s = Forward ? node->node_forward_scale : node->node_backward_scale;
    if (!(s == 1.0)) ZEB_SFX(zeb_dft_prim_scale_vector)(s, static_cast<double*>(out), 2 * n);
    return 0;
  }
  reverse(static_cast<const cplx*>(in), static_cast<cplx*>(out), n);
  const cplx* w = K >= 8 ? static_cast<const cplx*>(static_cast<void*>(node->twiddle_buffer)) : small_table<(K < 8 ? K : 1)>();
  cplx* y = static_cast<cplx*>(out);
  for (int len = 2; len <= n; len <<= 1) {
    const int half = len >> 1, step = n / len;
    for (int i = 0; i < n; i += len) {
      for (int j = 0; j < half; ++j) {
        cplx t = w[j * step];
        if (!Forward) t.im = -t.im;
        cplx& a = y[i + j];
        cplx& b = y[i + j + half];
        const cplx bt{b.re * t.re - b.im * t.im, b.re * t.im + b.im * t.re};
        b = {a.re - bt.re, a.im - bt.im};
        a = {a.re + bt.re, a.im + bt.im};
      }
    }
  }
  const double s = Forward ? node->node_forward_scale : node->node_backward_scale;
  if (!(s == 1.0)) {
    for (int i = 0; i < n; ++i) {
      y[i].re *= s;
      y[i].im *= s;
    }
  }
  return 0;
}

// The twiddle table of the 256-, 512- and 1024-point kernels, in a block of
// the size those kernels' tables occupy.
int build_table(dfti_descriptor* node, int n, uint64_t bytes, int64_t work) {
  node->work_size = work;
  void* t = zeb_serv_malloc(bytes, 16);
  if (!t) return 1;
  std::memset(t, 0, bytes);
  if (kRadix4)
    fill_triples(static_cast<double*>(t), __builtin_ctz(n));
  else
    fill_twiddles(static_cast<cplx*>(t), n);
  node->twiddle_buffer = static_cast<zeb_dft_pow2par_twiddle_buffer*>(t);
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_POW2_DEFINE(n, k)                                                                                   \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    return ZEB_BUILD_NS::kernel<k, true>(in, out, node, work);                                                  \
  }                                                                                                             \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    return ZEB_BUILD_NS::kernel<k, false>(in, out, node, work);                                                 \
  }
ZEB_POW2_DEFINE(2, 1)
ZEB_POW2_DEFINE(4, 2)
ZEB_POW2_DEFINE(8, 3)
ZEB_POW2_DEFINE(16, 4)
ZEB_POW2_DEFINE(32, 5)
ZEB_POW2_DEFINE(64, 6)
ZEB_POW2_DEFINE(128, 7)
ZEB_POW2_DEFINE(256, 8)
ZEB_POW2_DEFINE(512, 9)
ZEB_POW2_DEFINE(1024, 10)

#if ZEB_BUILD_DEFINES(ZEB_POW2_RADIX4_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_z1d_pow2_n64_batch_fwd)(const double* in, double* out, int64_t count, int64_t in_step,
                                                        int64_t out_step, int32_t stream) {
  ZEB_BUILD_NS::radix4_batch_64(true, in, out, count, in_step, out_step, stream != 0);
}
extern "C" void ZEB_SFX(zeb_dft_z1d_pow2_n64_batch_bwd)(const double* in, double* out, int64_t count, int64_t in_step,
                                                        int64_t out_step, int32_t stream) {
  ZEB_BUILD_NS::radix4_batch_64(false, in, out, count, in_step, out_step, stream != 0);
}
#endif

extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n256)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 256, 3360, 4096);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n512)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 512, 7200, 8192);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n1024)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 1024, 14112, 16384);
}
