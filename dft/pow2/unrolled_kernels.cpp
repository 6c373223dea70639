// Map POW2_WHOLE, builds sse2 sse3 ssse3 sse42.
// Unrolled power-of-two whole-transform kernels of the SSE builds, 2 to 1024
// points, with their unaligned twins, the two scale routines and the
// twiddle-table builders of the two-pass lengths.  The arithmetic is
// generated (tools/codegen/unrolled_pow2.py, checked there against an
// extended-precision DFT); this file holds what is not arithmetic: the
// alignment test, the scale rule, the workspace and the passes' loops.
#include <emmintrin.h>

#include <type_traits>

#include "dft/pow2/pow2_params.h"
#include "dft/pow2/unrolled.h"
#include "dft/support/twiddles.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/unrolled_vec.h"
namespace {
#include "dft/pow2/unrolled_pow2_bodies.h"

inline bool aligned(const void* a, const void* b) { return vec::aligned16(a, b); }

inline double scale_of(const dfti_descriptor* node, bool forward) {
  return forward ? node->plan.forward_scale : node->plan.backward_scale;
}

// p[0 .. count) times s in place, two doubles a step (p 16-byte aligned).
inline void scale_pairs(double* p, int count, double s) {
  const vec::pd f = vec::load_dup(&s);
  for (int i = 0; i < count; i += 8) {
    vec::AlignedPairs::st(p + i, vec::mul(vec::AlignedPairs::ld(p + i), f));
    vec::AlignedPairs::st(p + i + 2, vec::mul(vec::AlignedPairs::ld(p + i + 2), f));
    vec::AlignedPairs::st(p + i + 4, vec::mul(vec::AlignedPairs::ld(p + i + 4), f));
    vec::AlignedPairs::st(p + i + 6, vec::mul(vec::AlignedPairs::ld(p + i + 6), f));
  }
}

// Count doubles from p times f, any address: a 16-byte-aligned run of
// pairs, a peeled double before it when p sits 8 bytes off, single doubles
// otherwise.  Every double is multiplied once, so the path changes no bit.
template <int Count>
void scale_any(double* p, double f) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  if ((a & 15) == 0) return scale_pairs(p, Count, f);
  if ((a & 7) == 0) {
    p[0] *= f;
    scale_pairs(p + 1, Count - 8, f);
    for (int i = Count - 7; i < Count; ++i) p[i] *= f;
    return;
  }
  for (int i = 0; i < Count; ++i) p[i] *= f;
}

// Lengths 4 to 128.  The aligned path stores the results and scales them
// afterwards unless the scale is 1.0 (a NaN scale is applied); the twin
// multiplies every result by the scale as it stores it.
template <int N, bool Forward>
void twin_small(const double* in, double* out, const dfti_descriptor* node) {
  const double s = scale_of(node, Forward);
  Unrolled<N, Forward>::template run<U::Twin, U::Twin>(in, out, U::Scaled{vec::load_dup(&s)});
}

template <int N, bool Forward>
int32_t small(void* in, void* out, dfti_descriptor* node) {
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  if (!aligned(in, out)) {
    twin_small<N, Forward>(x, y, node);
    return 0;
  }
  Unrolled<N, Forward>::template run<U::Aligned, U::Aligned>(x, y, U::Plain{});
  const double s = scale_of(node, Forward);
  if (!(s == 1.0)) {
    if constexpr (N == 128)
      ZEB_SFX(zeb_dft_scale_d256)(y, 1, s, 256);
    else
      scale_pairs(y, 2 * N, s);
  }
  return 0;
}

// Length 2: scalar moves, the inputs scaled before the butterfly.
template <bool Forward>
int32_t two(void* in, void* out, dfti_descriptor* node) {
  const double* x = static_cast<const double*>(in);
  double t[4] = {x[0], x[1], x[2], x[3]};
  const double s = scale_of(node, Forward);
  if (!(s == 1.0))
    for (double& v : t) v *= s;
  Unrolled<2, Forward>::template run<vec::HalfPairs, vec::HalfPairs>(t, static_cast<double*>(out), U::Plain{});
  return 0;
}

// The two-pass lengths.  The workspace is the caller's, or one from the
// calling thread's buffer cache given back before the return; without one
// nothing is read or written and the answer is 1.
template <int N, bool Forward, class X, class Out>
void passes(const double* x, double* y, double* w, const double* tw, const Out& o) {
  using B = Unrolled<N, Forward>;
  if constexpr (N == 512) {
    for (int c = 0; c < 16; ++c) B::template column<X, X, U::Plain>(x + 2 * c, w + 2 * c);
    B::template step0<X, X>(w, y, o);
    for (int p = 1; p < 16; ++p) B::template step<X, X>(w + 64 * p, tw + 60 * (p - 1), y + 2 * p, y + 2 * (512 - p), o);
  } else {
    constexpr int cols = N / 8;
    B::template row0<X, X, U::Plain>(x, w);
    for (int c = 1; c < cols / 2; ++c)
      B::template row<X, X, U::Plain>(x + 2 * c, x + 2 * (N - c), tw + 28 * (c - 1), w + 32 * c);
    for (int k1 = 0; k1 < 8; ++k1) B::template sweep<X, X>(w + 2 * k1, y + 2 * k1, o);
  }
}

template <int N, bool Forward>
int32_t twin_two_pass(void* in, void* out, dfti_descriptor* node, void* work) {
  const double s = scale_of(node, Forward);
  double* w = static_cast<double*>(work);
  const bool own = !w;
  if (own && !(w = static_cast<double*>(zeb_serv_thread_buffer_alloc(node->plan.work_size, 16)))) return 1;
  passes<N, Forward, U::Twin>(static_cast<const double*>(in), static_cast<double*>(out), w,
                              reinterpret_cast<const double*>(node->twiddle_buffer), U::Scaled{vec::load_dup(&s)});
  if (own) zeb_serv_thread_buffer_free(w);
  return 0;
}

template <int N, bool Forward>
int32_t two_pass(void* in, void* out, dfti_descriptor* node, void* work) {
  if (!aligned(in, out)) return twin_two_pass<N, Forward>(in, out, node, work);
  double* w = static_cast<double*>(work);
  const bool own = !w;
  if (own && !(w = static_cast<double*>(zeb_serv_thread_buffer_alloc(node->plan.work_size, 16)))) return 1;
  double* y = static_cast<double*>(out);
  passes<N, Forward, U::Aligned>(static_cast<const double*>(in), y, w,
                                 reinterpret_cast<const double*>(node->twiddle_buffer), U::Plain{});
  const double s = scale_of(node, Forward);
  if (!(s == 1.0)) {
    if constexpr (N == 1024 && Forward)
      ZEB_SFX(zeb_dft_scale_d2048)(y, 1, s, 2048);
    else
      scale_pairs(y, 2 * N, s);
  }
  if (own) zeb_serv_thread_buffer_free(w);
  return 0;
}

// The table of a two-pass length: rows of (cos t, cos t), (+-sin t, +-sin t)
// pairs, t = 2 r k pi / N from the integer 2 r k times the double nearest
// pi / N.  A table the node still holds is given back first.
int build_table(dfti_descriptor* node, uint64_t work, uint64_t bytes, int rows, int per_row, double pi_n,
                bool negated_sine) {
  node->plan.work_size = work;
  zeb_serv_free(node->twiddle_buffer);
  double* t = static_cast<double*>(zeb_serv_malloc(bytes, 16));
  node->twiddle_buffer = reinterpret_cast<zeb_dft_pow2par_twiddle_buffer*>(t);
  if (!t) return 1;
  for (int r = 1; r <= rows; ++r)
    for (int k = 1; k <= per_row; ++k) {
      const zeb_tw_root w = zeb_tw_by_step(static_cast<double>(2 * r * k), pi_n);
      const double c = w.c, s = negated_sine ? 0.0 - w.s : w.s;
      double* e = t + 4 * (per_row * (r - 1) + (k - 1));
      e[0] = e[1] = c;
      e[2] = e[3] = s;
    }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_UNROLLED_SMALL(n)                                                                                      \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    (void)work;                                                                                                    \
    return ZEB_BUILD_NS::small<n, true>(in, out, node);                                                            \
  }                                                                                                                \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    (void)work;                                                                                                    \
    return ZEB_BUILD_NS::small<n, false>(in, out, node);                                                           \
  }
ZEB_UNROLLED_SMALL(4)
ZEB_UNROLLED_SMALL(8)
ZEB_UNROLLED_SMALL(16)
ZEB_UNROLLED_SMALL(32)
ZEB_UNROLLED_SMALL(64)
ZEB_UNROLLED_SMALL(128)

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n2_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  (void)work;
  return ZEB_BUILD_NS::two<true>(in, out, node);
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n2_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  (void)work;
  return ZEB_BUILD_NS::two<false>(in, out, node);
}

// The twins of 32 to 128 points, which their aligned kernels reach inline.
#define ZEB_UNROLLED_TWIN(n)                                                                                       \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_unaligned_fwd)(void* in, void* out, dfti_descriptor* node,    \
                                                                     void* work) {                                 \
    (void)work;                                                                                                    \
    ZEB_BUILD_NS::twin_small<n, true>(static_cast<const double*>(in), static_cast<double*>(out), node);            \
    return 0;                                                                                                      \
  }                                                                                                                \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_unaligned_bwd)(void* in, void* out, dfti_descriptor* node,    \
                                                                     void* work) {                                 \
    (void)work;                                                                                                    \
    ZEB_BUILD_NS::twin_small<n, false>(static_cast<const double*>(in), static_cast<double*>(out), node);           \
    return 0;                                                                                                      \
  }
ZEB_UNROLLED_TWIN(32)
ZEB_UNROLLED_TWIN(64)
ZEB_UNROLLED_TWIN(128)

#define ZEB_UNROLLED_TWO_PASS(n)                                                                                   \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    return ZEB_BUILD_NS::two_pass<n, true>(in, out, node, work);                                                   \
  }                                                                                                                \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd)(void* in, void* out, dfti_descriptor* node, void* work) { \
    return ZEB_BUILD_NS::two_pass<n, false>(in, out, node, work);                                                  \
  }                                                                                                                \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_unaligned_fwd)(void* in, void* out, dfti_descriptor* node,    \
                                                                     void* work) {                                 \
    return ZEB_BUILD_NS::twin_two_pass<n, true>(in, out, node, work);                                              \
  }                                                                                                                \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_pow2_n##n##_unaligned_bwd)(void* in, void* out, dfti_descriptor* node,    \
                                                                     void* work) {                                 \
    return ZEB_BUILD_NS::twin_two_pass<n, false>(in, out, node, work);                                             \
  }
ZEB_UNROLLED_TWO_PASS(256)
ZEB_UNROLLED_TWO_PASS(512)
ZEB_UNROLLED_TWO_PASS(1024)

extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n256)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 4096, 3360, 15, 7, 0.01227184630308513, true);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n512)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 8192, 7200, 15, 15, 0.006135923151542565, false);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n1024)(dfti_descriptor* node) {
  return ZEB_BUILD_NS::build_table(node, 16384, 14112, 63, 7, 0.0030679615757712823, true);
}

// The step and the count are part of the call's shape; the routines always
// scale exactly 256 or 2048 doubles at unit step.
extern "C" void ZEB_SFX(zeb_dft_scale_d256)(double* p, int64_t step, double f, int64_t count) {
  (void)step;
  (void)count;
  ZEB_BUILD_NS::scale_any<256>(p, f);
}
extern "C" void ZEB_SFX(zeb_dft_scale_d2048)(double* p, int64_t step, double f, int64_t count) {
  (void)step;
  (void)count;
  ZEB_BUILD_NS::scale_any<2048>(p, f);
}

// The batch loops of the one-pass kernels for the serial batch drivers,
// unscaled, by order: each transform is its kernel's aligned or twin body.
#include "dft/support/batch_ahead.h"
ZEB_BUILD_NS_BEGIN
namespace {
template <int N, bool Forward>
void batch(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, int32_t stream) {
  zeb_batch_ahead<N>(in, out, count, in_step, out_step, stream != 0, [](const double* x, double* y) {
    if constexpr (N == 2)
      Unrolled<2, Forward>::template run<vec::HalfPairs, vec::HalfPairs>(x, y, U::Plain{});
    else if (aligned(x, y))
      Unrolled<N, Forward>::template run<U::Aligned, U::Aligned>(x, y, U::Plain{});
    else
      Unrolled<N, Forward>::template run<U::Twin, U::Twin>(x, y, U::Plain{});
  });
}
}  // namespace
ZEB_BUILD_NS_END

#define ZEB_UNROLLED_BATCHES(dir, fwd)                                                                          \
  extern "C" const zeb_dft_z1d_pow2_batch ZEB_SFX(zeb_dft_z1d_pow2_batch_##dir)[8] = {                         \
      nullptr,                                                                                                  \
      ZEB_BUILD_NS::batch<2, fwd>,                                                                              \
      ZEB_BUILD_NS::batch<4, fwd>,                                                                              \
      ZEB_BUILD_NS::batch<8, fwd>,                                                                              \
      ZEB_BUILD_NS::batch<16, fwd>,                                                                             \
      ZEB_BUILD_NS::batch<32, fwd>,                                                                             \
      ZEB_BUILD_NS::batch<64, fwd>,                                                                             \
      ZEB_BUILD_NS::batch<128, fwd>};
ZEB_UNROLLED_BATCHES(fwd, true)
ZEB_UNROLLED_BATCHES(bwd, false)
