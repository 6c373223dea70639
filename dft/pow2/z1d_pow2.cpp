// Whole-transform power-of-two kernels: an iterative radix-2 transform whose
// first stages read the input in bit-reversed order, with twiddles from a
// table built once per length (the three longest read the node's table),
// its stages three at a time in registers, one complex value a register.
// The build with the radix-4 family runs its radix-4 passes instead, which
// reverse the input in their first sweep's loads, on triple tables (the
// node's for the three longest).
#include <emmintrin.h>
#ifdef __SSE3__
#include <pmmintrin.h>
#endif

#include <cmath>
#include <cstring>

#include "dft/pow2/pow2_params.h"
#include "dft/pow2/radix4.h"
#include "dft/pow2/z1d_pow2.h"
#include "dft/support/batch_ahead.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/reversed_bits.h"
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

// The bit-reversed index of each of 2^K points, made when compiled.  A
// reversal copy before the stages, its indices found on the way by a loop
// over the carried bits, took a fifth of a 64-point transform, most of it
// in mispredicted branches.
template <int K>
struct Reversal {
  int at[1 << K];
  constexpr Reversal() : at() {
    for (int i = 0; i < (1 << K); ++i) at[i] = (int)reversed_bits(i, K);
  }
};
template <int K>
constexpr Reversal<K> kReversal{};

inline __m128d load(const cplx* p) { return _mm_loadu_pd(&p->re); }
inline void store(cplx* p, __m128d v) { _mm_storeu_pd(&p->re, v); }

// The points a first stage reads: the caller's input in bit-reversed
// order, which so does the reversal in the loads, or the data itself.
template <int K>
struct Reversed {
  const cplx* x;
  __m128d at(int i) const { return load(x + kReversal<K>.at[i]); }
};
struct Direct {
  const cplx* y;
  __m128d at(int i) const { return load(y + i); }
};

// The twiddle w[e] (conjugated backward) as (re, re) and (im, im).
template <bool Forward>
struct Tw {
  __m128d re, im;
  explicit Tw(const cplx* w) : re(_mm_load1_pd(&w->re)), im(_mm_load1_pd(&w->im)) {
    if (!Forward) im = _mm_xor_pd(im, _mm_set1_pd(-0.0));
  }
};

// b t = (b.re t.re - b.im t.im, b.im t.re + b.re t.im), the second sum of
// the same two products as b.re t.im + b.im t.re.
template <bool Forward>
inline __m128d times(__m128d b, const Tw<Forward>& t) {
  const __m128d p = _mm_mul_pd(b, t.re), q = _mm_mul_pd(_mm_shuffle_pd(b, b, 1), t.im);
#ifdef __SSE3__
  return _mm_addsub_pd(p, q);
#else
  return _mm_add_pd(p, _mm_xor_pd(q, _mm_set_pd(0.0, -0.0)));
#endif
}

// One butterfly of a radix-2 stage: a + b t, a - b t.
template <bool Forward>
inline void butterfly(__m128d& a, __m128d& b, const Tw<Forward>& w) {
  const __m128d bt = times(b, w);
  b = _mm_sub_pd(a, bt);
  a = _mm_add_pd(a, bt);
}

// Stages S to S + D - 1 of the radix-2 transform in one sweep, the 2^D
// points that they join in registers between them, the bounds constants so
// that the short stages' loops unroll.  Stage S + e, sub-length L = 2^(S+e),
// joins points m and m + 2^e of a sweep's group, at position j + (m mod
// 2^e) q of their L-point group, with t = w[position n / L].
template <int K, int S, int D, bool Forward, class Src>
inline void sweep(Src src, cplx* y, const cplx* w) {
  constexpr int n = 1 << K, points = 1 << D, len = 1 << (S + D - 1), q = len >> D, step = n / len;
  for (int i = 0; i < n; i += len)
    for (int j = 0; j < q; ++j) {
      __m128d v[points];
#pragma GCC unroll 8
      for (int m = 0; m < points; ++m) v[m] = src.at(i + j + m * q);
#pragma GCC unroll 3
      for (int e = 0; e < D; ++e) {
        const int h = 1 << e;
#pragma GCC unroll 8
        for (int m = 0; m < points; ++m)
          if (!(m & h)) butterfly<Forward>(v[m], v[m + h], Tw<Forward>(w + (j + (m & (h - 1)) * q) * (step << (D - 1 - e))));
      }
#pragma GCC unroll 8
      for (int m = 0; m < points; ++m) store(y + i + j + m * q, v[m]);
    }
}

// Stages S to K from src to y, three a sweep (fewer in the last); the
// sweeps after the first in place in y.
template <int K, int S, bool Forward, class Src>
inline void stages_from(Src src, cplx* y, const cplx* w) {
  if constexpr (S <= K) {
    constexpr int D = K - S + 1 < 3 ? K - S + 1 : 3;
    sweep<K, S, D, Forward>(src, y, w);
    stages_from<K, S + D, Forward>(Direct{y}, y, w);
  }
}

template <int K, bool Forward>
void radix2(const cplx* in, cplx* y, const cplx* w) {
  if (in != y) return stages_from<K, 1, Forward>(Reversed<K>{in}, y, w);
  // In place, the first stages read a copy.
  cplx x[1 << K];
  for (int i = 0; i < (1 << K); ++i) store(x + i, load(y + i));
  stages_from<K, 1, Forward>(Reversed<K>{x}, y, w);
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
  const cplx* w = K >= 8 ? static_cast<const cplx*>(static_cast<void*>(node->twiddle_buffer)) : small_table<(K < 8 ? K : 1)>();
  cplx* y = static_cast<cplx*>(out);
  radix2<K, Forward>(static_cast<const cplx*>(in), y, w);
  const double s = Forward ? node->node_forward_scale : node->node_backward_scale;
  if (!(s == 1.0)) {
    for (int i = 0; i < n; ++i) {
      y[i].re *= s;
      y[i].im *= s;
    }
  }
  return 0;
}

// The 64-point kernel's batch loop, unscaled.
template <bool Forward>
void batch64(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, bool stream) {
  if constexpr (kRadix4) {
    radix4_batch_64(Forward, in, out, count, in_step, out_step, stream);
  } else {
    const cplx* w = small_table<6>();
    zeb_batch_ahead<64>(in, out, count, in_step, out_step, stream, [w](const double* x, double* y) {
      radix2<6, Forward>(reinterpret_cast<const cplx*>(x), reinterpret_cast<cplx*>(y), w);
    });
  }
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

extern "C" void ZEB_SFX(zeb_dft_z1d_pow2_n64_batch_fwd)(const double* in, double* out, int64_t count, int64_t in_step,
                                                        int64_t out_step, int32_t stream) {
  ZEB_BUILD_NS::batch64<true>(in, out, count, in_step, out_step, stream != 0);
}
extern "C" void ZEB_SFX(zeb_dft_z1d_pow2_n64_batch_bwd)(const double* in, double* out, int64_t count, int64_t in_step,
                                                        int64_t out_step, int32_t stream) {
  ZEB_BUILD_NS::batch64<false>(in, out, count, in_step, out_step, stream != 0);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n256)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 256, 3360, 4096);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n512)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 512, 7200, 8192);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n1024)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 1024, 14112, 16384);
}
