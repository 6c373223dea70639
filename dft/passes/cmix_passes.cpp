// Portable mixed-radix passes, one template per role with the radix as a
// parameter: the split-data first and last passes, and the generic radices
// without a table of roots on interleaved data.  Compiled once per build of the primitive; the SIMD builds work on
// point pairs for even lengths.
#include <immintrin.h>
#include <stdint.h>

#include "dft/passes/cmix_passes.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN

#include "dft/passes/butterflies.h"

namespace {

inline C1 load_c1(const double* p) { return C1{v2_load(p)}; }

inline void store_pair(double* w, C1 y0, C1 y1) {
  v2_store(w, __builtin_shuffle(y0.v, y1.v, v2i{0, 2}));
  v2_store(w + 2, __builtin_shuffle(y0.v, y1.v, v2i{1, 3}));
}

// Stores the M outputs of one transform at working point o.
template <int M>
inline void store_transform(double* w, long o, const C1* y) {
  if (kPasses.paired && M % 2 == 0) {
    for (int q = 0; q < M; q += 2) store_pair(w + 2 * (o + q), y[q], y[q + 1]);
  } else {
    for (int q = 0; q < M; ++q) v2_store(w + 2 * (o + q), y[q].v);
  }
}

// Stores the M outputs of two transforms held in the lanes of y at working
// points o and o + M.
template <int M>
inline void store_two(double* w, long o, const P2* y) {
  for (int q = 0; q < M; ++q) {
    v2d lo = __builtin_shuffle(y[q].re, y[q].im, v2i{0, 2});  // transform 0
    v2d hi = __builtin_shuffle(y[q].re, y[q].im, v2i{1, 3});  // transform 1
    if (kPasses.paired && M % 2 == 0) {
      // pairs (re q, re q+1, im q, im q+1): built from two consecutive outputs
      if (q % 2 == 1) {
        v2d lo0 = __builtin_shuffle(y[q - 1].re, y[q].re, v2i{0, 2});
        v2d lo1 = __builtin_shuffle(y[q - 1].im, y[q].im, v2i{0, 2});
        v2d hi0 = __builtin_shuffle(y[q - 1].re, y[q].re, v2i{1, 3});
        v2d hi1 = __builtin_shuffle(y[q - 1].im, y[q].im, v2i{1, 3});
        double* p0 = w + 2 * (o + q - 1);
        double* p1 = w + 2 * (o + M + q - 1);
        v2_store(p0, lo0);
        v2_store(p0 + 2, lo1);
        v2_store(p1, hi0);
        v2_store(p1 + 2, hi1);
      }
    } else {
      v2_store(w + 2 * (o + q), lo);
      v2_store(w + 2 * (o + M + q), hi);
    }
  }
}

#ifdef __AVX__
// Stores the M outputs (M even) of four transforms whose lanes hold
// transforms 0, 2, 1, 3, at working points o, o + M, o + 2M, o + 3M.
template <int M>
inline void store_four(double* w, long o, const P4* y) {
  for (int q = 0; q < M; q += 2) {
    __m256d r01 = _mm256_unpacklo_pd((__m256d)y[q].re, (__m256d)y[q + 1].re);  // t0, t1
    __m256d i01 = _mm256_unpacklo_pd((__m256d)y[q].im, (__m256d)y[q + 1].im);
    __m256d r23 = _mm256_unpackhi_pd((__m256d)y[q].re, (__m256d)y[q + 1].re);  // t2, t3
    __m256d i23 = _mm256_unpackhi_pd((__m256d)y[q].im, (__m256d)y[q + 1].im);
    _mm256_storeu_pd(w + 2 * (o + q), _mm256_permute2f128_pd(r01, i01, 0x20));
    _mm256_storeu_pd(w + 2 * (o + M + q), _mm256_permute2f128_pd(r01, i01, 0x31));
    _mm256_storeu_pd(w + 2 * (o + 2 * M + q), _mm256_permute2f128_pd(r23, i23, 0x20));
    _mm256_storeu_pd(w + 2 * (o + 3 * M + q), _mm256_permute2f128_pd(r23, i23, 0x31));
  }
}
#endif

// First pass of radix M: for group j < g and t < c, the M-point DFT of the
// points at list[j] + t s + k c s, stored as working points (j c + t) M on.
// Transforms t and t + 1 share the lanes of one pass through the butterfly.
template <int M, bool fwd, class Load>
inline void first_pass(Load ld, long s, double* w, int c, int g, const int32_t* list) {
  long cs = (long)c * s;
  for (int j = 0; j < g; ++j) {
    int t = 0;
#ifdef __AVX__
    if (kPasses.paired && M % 2 == 0)
      for (; t + 3 < c; t += 4) {
        long base = list[j] + t * s;
        P4 a[M], y[M];
        for (int k = 0; k < M; ++k) {
          long at = base + k * cs;
          // lanes hold transforms t, t + 2, t + 1, t + 3
          __m256d lo = _mm256_set_m128d((__m128d)ld(at + s).v, (__m128d)ld(at).v);
          __m256d hi = _mm256_set_m128d((__m128d)ld(at + 3 * s).v, (__m128d)ld(at + 2 * s).v);
          a[k] = P4{(v4d)_mm256_unpacklo_pd(lo, hi), (v4d)_mm256_unpackhi_pd(lo, hi)};
        }
        dft_small<M, fwd, P4>::run(a, y);
        store_four<M>(w, ((long)j * c + t) * M, y);
      }
#endif
    for (; t + 1 < c; t += 2) {
      long base = list[j] + t * s;
      P2 a[M], y[M];
      for (int k = 0; k < M; ++k) {
        C1 u = ld(base + k * cs), v = ld(base + s + k * cs);
        a[k] = P2{__builtin_shuffle(u.v, v.v, v2i{0, 2}), __builtin_shuffle(u.v, v.v, v2i{1, 3})};
      }
      dft_small<M, fwd, P2>::run(a, y);
      store_two<M>(w, ((long)j * c + t) * M, y);
    }
    if (t < c) {
      long base = list[j] + t * s;
      C1 a[M], y[M];
      for (int k = 0; k < M; ++k) a[k] = ld(base + k * cs);
      dft_small<M, fwd, C1>::run(a, y);
      store_transform<M>(w, ((long)j * c + t) * M, y);
    }
  }
}

struct interleaved_in {
  const double* x;
  C1 operator()(long i) const { return load_c1(x + 2 * i); }
};
struct split_in {
  const double *re, *im;
  C1 operator()(long i) const { return C1{v2d{re[i], im[i]}}; }
};

// A first pass whose radix is known only at run time: up to 16 through the
// templates, above through the radix's direct table.
template <bool fwd, class Load>
inline void first_generic(Load ld, long s, double* w, int m, int c, const void* gtab, void* scratch) {
  static const int32_t zero = 0;
  switch (m) {
#define ZEB_FIRST_CASE(M)                                \
  case M:                                                \
    first_pass<M, fwd>(ld, s, w, c, 1, &zero);           \
    return;
    ZEB_FIRST_CASE(2) ZEB_FIRST_CASE(3) ZEB_FIRST_CASE(4) ZEB_FIRST_CASE(5) ZEB_FIRST_CASE(6)
    ZEB_FIRST_CASE(7) ZEB_FIRST_CASE(8) ZEB_FIRST_CASE(9) ZEB_FIRST_CASE(10) ZEB_FIRST_CASE(11)
    ZEB_FIRST_CASE(12) ZEB_FIRST_CASE(13) ZEB_FIRST_CASE(14) ZEB_FIRST_CASE(15) ZEB_FIRST_CASE(16)
#undef ZEB_FIRST_CASE
    default:
      break;
  }
  // Odd m above 16: plain points.
  const double* roots = (const double*)gtab;
  long cs = (long)c * s;
  for (int t = 0; t < c; ++t) {
    long base = t * s;
    double* out = w + 2 * (long)t * m;
    dft_runtime<fwd, C1>(
        m, roots, (C1*)scratch, [&](int k) { return ld(base + k * cs); },
        [&](int q, C1 y) { v2_store(out + 2 * q, y.v); });
  }
}

// Twiddle of power t for column k of a stage over plain points.
template <int R>
inline void plain_twiddle(const double* tw, int t, long k, double& wr, double& wi) {
  constexpr zeb_passes_layout layout = zeb_passes_stage_layout(kPasses, R, 1, false);
  if (layout == zeb_passes_layout::plain_from0) {
    const double* p = tw + 2 * (k * R + t);
    wr = p[0];
    wi = p[1];
  } else if (layout == zeb_passes_layout::odd_pair) {
    long q = (k - 1) / 2, lane = (k - 1) & 1;
    const double* p = tw + 2 * (R - 1) + 4 * (q * (R - 1) + (t - 1));
    wr = p[lane];
    wi = p[2 + lane];
  } else {
    const double* p = tw + 2 * (k * (R - 1) + (t - 1));
    wr = p[0];
    wi = p[1];
  }
}

// Where a twiddle pass puts its results: the working array, or (the last
// pass of split data) two plain arrays.
struct work_sink {
  double* d;
  long m;
  void pair(int q, long a, P2 y) const {
    double* p = d + 2 * (q * m + a);
    v2_store(p, y.re);
    v2_store(p + 2, y.im);
  }
  void one(int q, long k, C1 y) const { v2_store(d + 2 * (q * m + k), y.v); }
#ifdef __AVX__
  void quad(int q, long a, P4 y) const {
    double* p = d + 2 * (q * m + a);
    v4_store(p, __builtin_shuffle(y.re, y.im, v4i{0, 1, 4, 5}));
    v4_store(p + 4, __builtin_shuffle(y.re, y.im, v4i{2, 3, 6, 7}));
  }
#endif
};
struct split_sink {
  double *re, *im;
  long m;
  void pair(int q, long a, P2 y) const {
    v2_store(re + q * m + a, y.re);
    v2_store(im + q * m + a, y.im);
  }
  void one(int q, long k, C1 y) const {
    re[q * m + k] = y.v[0];
    im[q * m + k] = y.v[1];
  }
#ifdef __AVX__
  void quad(int q, long a, P4 y) const {
    v4_store(re + q * m + a, y.re);
    v4_store(im + q * m + a, y.im);
  }
#endif
};

// One group of R sub-transforms of m points at src: twiddles, the R-point
// butterfly across them, result q of column k to sink point k + q m.
template <int R, bool fwd, class Sink>
inline void twiddle_group(const double* src, long m, const double* tw, const Sink& sink) {
  if (kPasses.paired && m % 2 == 0) {
    constexpr bool from0 = zeb_passes_stage_layout(kPasses, R, 2, false) == zeb_passes_layout::pair_from0;
    constexpr int per = from0 ? R : R - 1;
    constexpr int first = from0 ? 0 : 1;
    long a = 0;
#ifdef __AVX__
    // Two column pairs at a time in four-double vectors.
    for (; a + 4 <= m; a += 4) {
      const double* tp = tw + 4 * ((a / 2) * per - first);
      P4 x[R], y[R];
      v4_unpair(v4_load(src + 2 * a), v4_load(src + 2 * a + 4), x[0].re, x[0].im);
      for (int t = 1; t < R; ++t) {
        const double* p = src + 2 * (t * m + a);
        P4 v;
        v4_unpair(v4_load(p), v4_load(p + 4), v.re, v.im);
        v4d wr, wi;
        v4_unpair(v4_load(tp + 4 * t), v4_load(tp + 4 * (t + per)), wr, wi);
        x[t] = cmul_parts<!fwd>(v, wr, wi);
      }
      dft_small<R, fwd, P4>::run(x, y);
      for (int q = 0; q < R; ++q) sink.quad(q, a, y[q]);
    }
#endif
    for (; a < m; a += 2) {
      const double* tp = tw + 4 * ((a / 2) * per - first);
      P2 x[R], y[R];
      x[0] = P2{v2_load(src + 2 * a), v2_load(src + 2 * a + 2)};
      for (int t = 1; t < R; ++t) {
        const double* p = src + 2 * (t * m + a);
        x[t] = cmul_parts<!fwd>(P2{v2_load(p), v2_load(p + 2)}, v2_load(tp + 4 * t),
                               v2_load(tp + 4 * t + 2));
      }
      dft_small<R, fwd, P2>::run(x, y);
      for (int q = 0; q < R; ++q) sink.pair(q, a, y[q]);
    }
  } else {
    for (long k = 0; k < m; ++k) {
      C1 x[R], y[R];
      x[0] = load_c1(src + 2 * k);
      for (int t = 1; t < R; ++t) {
        C1 v = load_c1(src + 2 * (t * m + k));
        if (k == 0) {
          x[t] = v;  // power 0 of every twiddle is 1
        } else {
          double wr, wi;
          plain_twiddle<R>(tw, t, k, wr, wi);
          x[t] = cmul_one<!fwd>(v, wr, wi);
        }
      }
      dft_small<R, fwd, C1>::run(x, y);
      for (int q = 0; q < R; ++q) sink.one(q, k, y[q]);
    }
  }
}

// The same for an odd radix above 16, whose tables start at power 0.
template <bool fwd, class Sink>
inline void twiddle_group_runtime(const double* src, int r, long m, const void* gtab,
                                  const double* tw, void* scratch, const Sink& sink) {
  const double* roots = (const double*)gtab;
  if (kPasses.paired && m % 2 == 0) {
    for (long a = 0; a < m; a += 2) {
      const double* tp = tw + 4 * (a / 2) * r;
      dft_runtime<fwd, P2>(
          r, roots, (P2*)scratch,
          [&](int t) {
            const double* p = src + 2 * (t * m + a);
            P2 v{v2_load(p), v2_load(p + 2)};
            if (t == 0) return v;
            return cmul_parts<!fwd>(v, v2_load(tp + 4 * t), v2_load(tp + 4 * t + 2));
          },
          [&](int q, P2 y) { sink.pair(q, a, y); });
    }
  } else {
    for (long k = 0; k < m; ++k) {
      const double* tp = tw + 2 * k * r;
      dft_runtime<fwd, C1>(
          r, roots, (C1*)scratch,
          [&](int t) {
            C1 v = load_c1(src + 2 * (t * m + k));
            if (t == 0 || k == 0) return v;
            return cmul_one<!fwd>(v, tp[2 * t], tp[2 * t + 1]);
          },
          [&](int q, C1 y) { sink.one(q, k, y); });
    }
  }
}

template <bool fwd, class Sink>
inline void twiddle_generic(const double* src, int r, long m, const void* gtab, const double* tw,
                            void* scratch, const Sink& sink) {
  switch (r) {
#define ZEB_TW_CASE(R)                                 \
  case R:                                              \
    twiddle_group<R, fwd>(src, m, tw, sink);           \
    return;
    ZEB_TW_CASE(2) ZEB_TW_CASE(3) ZEB_TW_CASE(4) ZEB_TW_CASE(5) ZEB_TW_CASE(6) ZEB_TW_CASE(7)
    ZEB_TW_CASE(8) ZEB_TW_CASE(9) ZEB_TW_CASE(10) ZEB_TW_CASE(11) ZEB_TW_CASE(12) ZEB_TW_CASE(13)
    ZEB_TW_CASE(14) ZEB_TW_CASE(15) ZEB_TW_CASE(16)
#undef ZEB_TW_CASE
    default:
      twiddle_group_runtime<fwd>(src, r, m, gtab, tw, scratch, sink);
  }
}

}  // namespace

// The generic passes of mixed_passes.cpp hand over the radices without a
// table of roots (8 and 16 on the levels of power-of-two plans), which have
// no generated butterflies yet.
void cmix_generic_untabled_first(bool fwd, const double* in, long s, double* w, int r, int c,
                                 const void* gtab, void* scratch) {
  if (fwd)
    first_generic<true>(interleaved_in{in}, s, w, r, c, gtab, scratch);
  else
    first_generic<false>(interleaved_in{in}, s, w, r, c, gtab, scratch);
}
void cmix_generic_untabled_twiddle(bool fwd, const double* src, double* dst, int r, long m,
                                   const void* gtab, const double* tw, void* scratch) {
  if (fwd)
    twiddle_generic<true>(src, r, m, gtab, tw, scratch, work_sink{dst, m});
  else
    twiddle_generic<false>(src, r, m, gtab, tw, scratch, work_sink{dst, m});
}

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_DEF_CSPLIT_FIRST_DIR(r, dir, fwd)                                                       \
  extern "C" void ZEB_SFX(zeb_dft_csplit_first_r##r##_##dir)(const double* re, const double* im,    \
                                                              int32_t s, double* w, int32_t c,       \
                                                              int32_t g, const int32_t* list) {      \
    first_pass<r, fwd>(split_in{re, im}, s, w, c, g, list);                                        \
  }
#define ZEB_DEF_CSPLIT_FIRST(r, unused) \
  ZEB_DEF_CSPLIT_FIRST_DIR(r, fwd, true) ZEB_DEF_CSPLIT_FIRST_DIR(r, bwd, false)

#define ZEB_DEF_CSPLIT_LAST_DIR(r, dir, fwd)                                                          \
  extern "C" void ZEB_SFX(zeb_dft_csplit_last_r##r##_##dir)(const double* w, double* re, double* im, \
                                                             int32_t m, const double* tw) {          \
    twiddle_group<r, fwd>(w, m, tw, split_sink{re, im, m});                                          \
  }
#define ZEB_DEF_CSPLIT_LAST(r, unused) ZEB_DEF_CSPLIT_LAST_DIR(r, fwd, true) ZEB_DEF_CSPLIT_LAST_DIR(r, bwd, false)

#define ZEB_DEF_CSPLIT_GENERIC_DIR(dir, fwd)                                                          \
  extern "C" void ZEB_SFX(zeb_dft_csplit_first_gen_##dir)(const double* re, const double* im,        \
                                                           int32_t s, double* w, int32_t m,          \
                                                           int32_t c, const void* gtab,              \
                                                           void* scratch) {                          \
    first_generic<fwd>(split_in{re, im}, s, w, m, c, gtab, scratch);                                 \
  }                                                                                                   \
  extern "C" void ZEB_SFX(zeb_dft_csplit_last_gen_##dir)(const double* w, double* re, double* im,    \
                                                          int32_t r, int32_t m, const void* gtab,    \
                                                          const double* tw, void* scratch) {         \
    twiddle_generic<fwd>(w, r, m, gtab, tw, scratch, split_sink{re, im, m});                         \
  }

// Split data, every build.
ZEB_DEF_CSPLIT_GENERIC_DIR(fwd, true)
ZEB_DEF_CSPLIT_GENERIC_DIR(bwd, false)
ZEB_CMIX_FIRST_RADICES(ZEB_DEF_CSPLIT_FIRST, _)
ZEB_CMIX_TWIDDLE_RADICES(ZEB_DEF_CSPLIT_LAST, _)
#if ZEB_BUILD_DEFINES(ZEB_PASSES_FIRST_R2_ONE_BUILDS)
// Radix 2 needs no direction.
extern "C" void ZEB_SFX(zeb_dft_csplit_first_r2)(const double* re, const double* im, int32_t s,
                                                 double* w, int32_t c, int32_t g,
                                                 const int32_t* list) {
  first_pass<2, true>(split_in{re, im}, s, w, c, g, list);
}
#elif ZEB_BUILD_DEFINES(ZEB_PASSES_FIRST_R2_BUILDS)
ZEB_DEF_CSPLIT_FIRST(2, _)
#endif
