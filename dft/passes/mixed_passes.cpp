// Mixed-radix passes on interleaved data: first passes through the
// digit-reversal list, twiddle passes, the generic-radix passes and the lane
// swap.  The butterflies are generated (mixed_butterflies.h); the loops here
// only move data between the memory layouts and the lane types.  The AVX
// build runs two positions or four columns per 256-bit step and finishes any
// count with 128-bit steps, so no count makes a pass touch memory outside
// its arrays.  Compiled once per build of the passes (ZEB_PASSES_BUILDS).
#include <immintrin.h>
#include <stdint.h>

#include "dft/passes/cmix_passes.h"
#include "dft/passes/passes_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN

#include "dft/passes/mixed_lanes.h"
#include "dft/passes/mixed_butterflies.h"

// In cmix_passes.cpp: the generic passes' radices without a table of roots
// (8 and 16 on the levels of power-of-two plans).
void cmix_generic_untabled_first(bool fwd, const double* in, long s, double* w, int r, int c,
                                 const void* gtab, void* scratch);
void cmix_generic_untabled_twiddle(bool fwd, const double* src, double* dst, int r, long m,
                                   const void* gtab, const double* tw, void* scratch);

namespace {

#ifdef __AVX__
constexpr bool kWide = true;
#else
constexpr bool kWide = false;
#endif
// Pair blocks for even sub-lengths (else plain values throughout).
constexpr bool kPaired = kPasses.paired;

// The butterfly of radix R over lanes L.  Radix 5 adds x0 first in the
// 128-bit builds' first passes and in their column 0 of odd sub-lengths, and
// everywhere in the build without pair blocks; last everywhere else.  Radices
// 8 and 16 split by decimation in time for a lone position of the AVX build.
template <int R, bool fwd, bool x0_first, bool lone = false, class L>
ZEB_LANE_INLINE void butterfly(const L* x, L* y) {
  constexpr bool dit = lone && kWide;
  if constexpr (R == 8 && !dit) bfly_r8<fwd>(x, y);
  if constexpr (R == 8 && dit) bfly_r8_dit<fwd>(x, y);
  if constexpr (R == 16 && !dit) bfly_r16<fwd>(x, y);
  if constexpr (R == 16 && dit) bfly_r16_dit<fwd>(x, y);
  if constexpr (R == 2) bfly_r2<fwd>(x, y);
  if constexpr (R == 3) bfly_r3<fwd>(x, y);
  if constexpr (R == 4) bfly_r4<fwd>(x, y);
  if constexpr (R == 5 && x0_first) bfly_r5_first<fwd>(x, y);
  if constexpr (R == 5 && !x0_first) bfly_r5_last<fwd>(x, y);
  if constexpr (R == 7) bfly_r7<fwd>(x, y);
  if constexpr (R == 11) bfly_r11<fwd>(x, y);
  if constexpr (R == 13) bfly_r13<fwd>(x, y);
}

// ---- first passes ----
// For list entry g and position k < count the R inputs
// in[list[g] + k s + j count s] go to outputs (g count + k) R + p: plain for
// odd R, pair blocks for even R.
template <int R, bool fwd>
void first_pass(const double* in, long s, double* out, long count, long nlist, const int32_t* list) {
  constexpr bool x0_first = !kWide;
  constexpr bool blocks = R % 2 == 0;
  const long cs = count * s;
  for (long g = 0; g < nlist; ++g) {
    const double* x = in + 2 * (long)list[g];
    double* o = out + 2 * R * g * count;
    long k = 0;
#ifdef __AVX__
    for (; k + 1 < count; k += 2) {
      C2 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = c2_load(x + 2 * (k * s + j * cs), x + 2 * ((k + 1) * s + j * cs));
      butterfly<R, fwd, x0_first>(a, y);
      double* lo = o + 2 * R * k;
      double* hi = lo + 2 * R;
      if constexpr (blocks)
        for (int p = 0; p < R; p += 2) c2_store_blocks(lo + 2 * p, hi + 2 * p, y[p], y[p + 1]);
      else
        for (int p = 0; p < R; ++p) c2_store(lo + 2 * p, hi + 2 * p, y[p]);
    }
#endif
    for (; k < count; ++k) {
      C1 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = c1_load(x + 2 * (k * s + j * cs));
      butterfly<R, fwd, x0_first, true>(a, y);
      double* w = o + 2 * R * k;
      if constexpr (blocks)
        for (int p = 0; p < R; p += 2) c1_store_block(w + 2 * p, y[p], y[p + 1]);
      else
        for (int p = 0; p < R; ++p) c1_store(w + 2 * p, y[p]);
    }
  }
}

// ---- twiddle passes ----
// Groups of R rows of m columns: y_q = row q times w_q(k) (row 0 as it is),
// the butterfly over q, result p to row p.  Every group uses the same
// twiddles, so each step loads those of its columns once and runs them over
// all groups.  A step loads all its values before it stores, so src may
// equal dst.

// Even m, pair blocks; the rows of a column pair are (R - 1) blocks
// (Re w_q(k), Re w_q(k+1), Im w_q(k), Im w_q(k+1)), q = 1 .. R - 1.
template <int R, bool fwd>
void twiddle_even(const double* src, double* dst, long m, long count, const double* tw) {
  constexpr long row = 4 * (R - 1);  // doubles per column pair of twiddles
  const long span = 2 * R * m;
  long k = 0;
#ifdef __AVX__
  for (; k + 4 <= m; k += 4) {
    const double* t = tw + row * (k / 2);
    P4 w[R];
    for (int q = 1; q < R; ++q) w[q] = p4_load(t + 4 * (q - 1), t + row + 4 * (q - 1));
    for (long g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      double* d = dst + g * span + 2 * k;
      P4 a[R], y[R];
      a[0] = p4_load(s, s + 4);
      for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(p4_load(s + 2 * q * m, s + 2 * q * m + 4), w[q].re, w[q].im);
      butterfly<R, fwd, false>(a, y);
      for (int p = 0; p < R; ++p) p4_store(d + 2 * p * m, d + 2 * p * m + 4, y[p]);
    }
  }
#endif
  for (; k < m; k += 2) {
    const double* t = tw + row * (k / 2);
    P2 w[R];
    for (int q = 1; q < R; ++q) w[q] = p2_load(t + 4 * (q - 1));
    for (long g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      double* d = dst + g * span + 2 * k;
      P2 a[R], y[R];
      a[0] = p2_load(s);
      for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(p2_load(s + 2 * q * m), w[q].re, w[q].im);
      butterfly<R, fwd, false>(a, y);
      for (int p = 0; p < R; ++p) p2_store(d + 2 * p * m, y[p]);
    }
  }
}

// Odd m (and every m of the build without pair blocks), plain values.
// Column 0 is not multiplied.  The 128-bit builds with pair blocks read
// radices 3 and 5 from rows of column pairs (1, 2), (3, 4), .. after R - 1
// unused slots; every other case reads R - 1 values (re, im) per column.
template <int R, bool fwd>
void twiddle_plain(const double* src, double* dst, long m, long count, const double* tw) {
  constexpr bool pair_rows = kPaired && !kWide && (R == 3 || R == 5);
  const long span = 2 * R * m;
  long g = 0;
#ifdef __AVX__
  for (; g + 1 < count; g += 2) {  // column 0 of two groups
    const double* s = src + g * span;
    double* d = dst + g * span;
    C2 a[R], y[R];
    for (int q = 0; q < R; ++q) a[q] = c2_load(s + 2 * q * m, s + span + 2 * q * m);
    butterfly<R, fwd, !kWide>(a, y);
    for (int p = 0; p < R; ++p) c2_store(d + 2 * p * m, d + span + 2 * p * m, y[p]);
  }
#endif
  for (; g < count; ++g) {
    const double* s = src + g * span;
    double* d = dst + g * span;
    C1 a[R], y[R];
    for (int q = 0; q < R; ++q) a[q] = c1_load(s + 2 * q * m);
    butterfly<R, fwd, !kWide>(a, y);
    for (int p = 0; p < R; ++p) c1_store(d + 2 * p * m, y[p]);
  }
  long k = 1;
  if constexpr (pair_rows) {
    for (; k + 1 < m; k += 2) {
      const double* t = tw + 2 * (R - 1) + 4 * (R - 1) * ((k - 1) / 2);
      P2 w[R];
      for (int q = 1; q < R; ++q) w[q] = p2_load(t + 4 * (q - 1));
      for (g = 0; g < count; ++g) {
        const double* s = src + g * span + 2 * k;
        double* d = dst + g * span + 2 * k;
        P2 a[R], y[R];
        a[0] = p2_gather(s, s + 2);
        for (int q = 1; q < R; ++q) a[q] = ps_twiddle<fwd>(p2_gather(s + 2 * q * m, s + 2 * q * m + 2), w[q].re, w[q].im);
        butterfly<R, fwd, false>(a, y);
        for (int p = 0; p < R; ++p) p2_scatter(d + 2 * p * m, d + 2 * p * m + 2, y[p]);
      }
    }
  }
#ifdef __AVX__
  for (; k + 1 < m; k += 2) {
    const double* t = tw + 2 * (R - 1) * k;
    W2 w[R];
    for (int q = 1; q < R; ++q) w[q] = w2_load(t + 2 * (q - 1), t + 2 * (R - 1) + 2 * (q - 1));
    for (g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      double* d = dst + g * span + 2 * k;
      C2 a[R], y[R];
      a[0] = c2_load(s, s + 2);
      for (int q = 1; q < R; ++q) a[q] = c2_twiddle<fwd>(c2_load(s + 2 * q * m, s + 2 * q * m + 2), w[q]);
      butterfly<R, fwd, false>(a, y);
      for (int p = 0; p < R; ++p) c2_store(d + 2 * p * m, d + 2 * p * m + 2, y[p]);
    }
  }
#endif
  for (; k < m; ++k) {
    const double* t = tw + 2 * (R - 1) * k;
    for (g = 0; g < count; ++g) {
      const double* s = src + g * span + 2 * k;
      double* d = dst + g * span + 2 * k;
      C1 a[R], y[R];
      a[0] = c1_load(s);
      for (int q = 1; q < R; ++q) a[q] = c1_twiddle<fwd>(c1_load(s + 2 * q * m), t[2 * (q - 1)], t[2 * (q - 1) + 1]);
      butterfly<R, fwd, !kPaired>(a, y);
      for (int p = 0; p < R; ++p) c1_store(d + 2 * p * m, y[p]);
    }
  }
}

template <int R, bool fwd>
void twiddle_pass(const double* src, double* dst, long m, long count, const double* tw) {
  if (kPaired && m % 2 == 0)
    twiddle_even<R, fwd>(src, dst, m, count, tw);
  else
    twiddle_plain<R, fwd>(src, dst, m, count, tw);
}

// ---- generic radix ----
// The radix-r DFT from the table of W^n = exp(-2 pi i n / r) (re, im at
// doubles 2n, 2n + 1): the pair sums S_j and differences D_j in work, y_0 =
// x_0 + S_1 + .. + S_h, and for p = 1 .. h, A = sum S_j Re W^(jp) and B = sum
// D_j Im W^(jp) in increasing j, y_p = A + iB and y_(r-p) = A - iB forward
// (exchanged backward).  x0_first: A starts from x_0, else x_0 is added
// after the last term; B starts from zero.
template <bool fwd, bool x0_first, class L, class Load, class Store>
ZEB_LANE_INLINE void generic_dft(int r, const double* table, L* work, Load x, Store put) {
  const int h = (r - 1) / 2;
  const L x0 = x(0);
  L y0 = x0;
  for (int j = 1; j <= h; ++j) {
    L a = x(j), b = x(r - j);
    work[2 * j - 2] = bf_add(a, b);
    work[2 * j - 1] = bf_sub(a, b);
    y0 = bf_add(y0, work[2 * j - 2]);
  }
  put(0, y0);
  for (int p = 1; p <= h; ++p) {
    L a, b;
    bf_zero(b);
    a = b;
    if (x0_first) a = x0;
    int e = 0;
    for (int j = 1; j <= h; ++j) {
      e += p;
      if (e >= r) e -= r;
      a = bf_add(a, bf_mulc(work[2 * j - 2], table[2 * e]));
      b = bf_add(b, bf_mulc(work[2 * j - 1], table[2 * e + 1]));
    }
    if (!x0_first) a = bf_add(a, x0);
    const L ib = bf_pi(b);
    put(fwd ? p : r - p, bf_add(a, ib));
    put(fwd ? r - p : p, bf_sub(a, ib));
  }
}

template <bool fwd>
void generic_first(const double* in, long s, double* out, int r, long count, const double* table,
                   void* work) {
  if (table == nullptr) return cmix_generic_untabled_first(fwd, in, s, out, r, (int)count, table, work);
  const long cs = count * s;
  for (long k = 0; k < count; ++k) {
    const double* x = in + 2 * k * s;
    double* o = out + 2 * k * r;
    generic_dft<fwd, true>(
        r, table, (C1*)work, [&](int j) { return c1_load(x + 2 * j * cs); },
        [&](int p, C1 y) { c1_store(o + 2 * p, y); });
  }
}

template <bool fwd>
void generic_twiddle(const double* src, double* dst, int r, long m, const double* table,
                     const double* tw, void* work) {
  if (table == nullptr) return cmix_generic_untabled_twiddle(fwd, src, dst, r, m, table, tw, work);
  if (kPaired && m % 2 == 0) {
    for (long k = 0; k < m; k += 2) {
      const double* t = tw + 2 * r * k;
      generic_dft<fwd, false>(
          r, table, (P2*)work,
          [&](int q) {
            P2 v = p2_load(src + 2 * (q * m + k));
            if (q == 0) return v;
            P2 w = p2_load(t + 4 * q);
            return ps_twiddle<fwd>(v, w.re, w.im);
          },
          [&](int p, P2 y) { p2_store(dst + 2 * (p * m + k), y); });
    }
    return;
  }
  for (long k = 0; k < m; ++k) {
    const double* t = tw + 2 * r * k;
    generic_dft<fwd, true>(
        r, table, (C1*)work,
        [&](int q) {
          C1 v = c1_load(src + 2 * (q * m + k));
          if (q == 0 || k == 0) return v;
          return c1_twiddle<fwd>(v, t[2 * q], t[2 * q + 1]);
        },
        [&](int p, C1 y) { c1_store(dst + 2 * (p * m + k), y); });
  }
}

}  // namespace

ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

// Counts and strides are non-negative 32-bit values; offsets are formed in
// 64 bits.
#define ZEB_MIXED_FIRST_DIR(r, dir, fwd)                                                            \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_r##r##_##dir)(const double* in, int32_t s, double* out, \
                                                            int32_t count, int32_t nlist,            \
                                                            const int32_t* list) {                   \
    first_pass<r, fwd>(in, s, out, count, nlist, list);                                             \
  }
#define ZEB_MIXED_FIRST(r, unused) ZEB_MIXED_FIRST_DIR(r, fwd, true) ZEB_MIXED_FIRST_DIR(r, bwd, false)
#define ZEB_MIXED_TWIDDLE_DIR(r, dir, fwd)                                                          \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_r##r##_##dir)(const double* src, double* dst,       \
                                                              int32_t m, int32_t count,             \
                                                              const double* tw) {                   \
    twiddle_pass<r, fwd>(src, dst, m, count, tw);                                                  \
  }
#define ZEB_MIXED_TWIDDLE(r, unused) ZEB_MIXED_TWIDDLE_DIR(r, fwd, true) ZEB_MIXED_TWIDDLE_DIR(r, bwd, false)
#define ZEB_MIXED_GENERIC_DIR(dir, fwd)                                                             \
  extern "C" void ZEB_SFX(zeb_dft_cmix_first_gen_##dir)(const double* in, int32_t s, double* out,  \
                                                         int32_t r, int32_t count, const void* tab, \
                                                         void* work) {                              \
    generic_first<fwd>(in, s, out, r, count, (const double*)tab, work);                            \
  }                                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_cmix_twiddle_gen_##dir)(const double* src, double* dst, int32_t r, \
                                                           int32_t m, const void* tab,              \
                                                           const double* tw, void* work) {          \
    generic_twiddle<fwd>(src, dst, r, m, (const double*)tab, tw, work);                            \
  }

ZEB_CMIX_FIRST_RADICES(ZEB_MIXED_FIRST, _)
ZEB_CMIX_TWIDDLE_RADICES(ZEB_MIXED_TWIDDLE, _)
ZEB_MIXED_GENERIC_DIR(fwd, true)
ZEB_MIXED_GENERIC_DIR(bwd, false)

// The first pass of radix 2 computes the same in both directions.
#if ZEB_BUILD_DEFINES(ZEB_PASSES_FIRST_R2_ONE_BUILDS)
extern "C" void ZEB_SFX(zeb_dft_cmix_first_r2)(const double* in, int32_t s, double* out, int32_t count,
                                               int32_t nlist, const int32_t* list) {
  first_pass<2, true>(in, s, out, count, nlist, list);
}
#elif ZEB_BUILD_DEFINES(ZEB_PASSES_FIRST_R2_BUILDS)
ZEB_MIXED_FIRST(2, _)
#endif

#if ZEB_BUILD_DEFINES(ZEB_PASSES_LANE_SWAP_BUILDS)
// Pair blocks (re e, re e+1, im e, im e+1) back to plain values: n / 2 whole
// blocks; an odd n leaves its last value, which has no partner, alone.
extern "C" void ZEB_SFX(zeb_dft_cmix_lane_swap)(double* a, int32_t n) {
  const long blocks = n <= 0 ? 0 : (long)n / 2;
  long b = 0;
#ifdef __AVX__
  for (; b + 2 <= blocks; b += 2) {
    __m256d x = _mm256_loadu_pd(a + 4 * b), y = _mm256_loadu_pd(a + 4 * b + 4);
    __m256d lo = _mm256_permute2f128_pd(x, y, 0x20), hi = _mm256_permute2f128_pd(x, y, 0x31);
    __m256d u = _mm256_unpacklo_pd(lo, hi), v = _mm256_unpackhi_pd(lo, hi);
    _mm256_storeu_pd(a + 4 * b, _mm256_permute2f128_pd(u, v, 0x20));
    _mm256_storeu_pd(a + 4 * b + 4, _mm256_permute2f128_pd(u, v, 0x31));
  }
#endif
  for (; b < blocks; ++b) {
    __m128d x = _mm_loadu_pd(a + 4 * b), y = _mm_loadu_pd(a + 4 * b + 2);
    _mm_storeu_pd(a + 4 * b, _mm_unpacklo_pd(x, y));
    _mm_storeu_pd(a + 4 * b + 2, _mm_unpackhi_pd(x, y));
  }
}
#endif
