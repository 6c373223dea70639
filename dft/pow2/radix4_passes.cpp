// Radix-4 decimation-in-time passes in place over bit-reversed interleaved
// data, 4 to 4096 points, and the one-call transform of the middle orders
// that runs them after the swap-pair bit reversal.  The triple table of the
// length holds (w^j, w^2j, w^3j), w = exp(-2 pi i/n), for j = 0 .. n/4; a
// stage of sub-length L reads triple j n/L.  The quarter of a group that
// holds the second sub-transform in bit-reversed order (b, at j + L/4)
// takes the doubled exponent.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/radix4.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"

namespace {

inline One at(const double* x, int64_t i) { return ld1(x + 2 * i); }
inline void put(double* x, int64_t i, One a) { st1(x + 2 * i, a); }

// The butterfly of legs a, b', c', d' at i, i + q, i + 2q, i + 3q:
// (a + b') + (c' + d'), (a - b') -+ i (c' - d'), (a + b') - (c' + d'), ...
template <bool fwd>
inline void butterfly(double* x, int64_t i, int64_t q, One a, One b, One c, One d) {
  One y[4];
  dft4<fwd>(a, c, b, d, y);
  for (int o = 0; o < 4; ++o) put(x, i + o * q, y[o]);
}

// The 4-point transforms of the first stage on v[0 .. 4m), in registers.
template <bool fwd, int m>
inline void first_stage(One* v) {
  for (int g = 0; g < 4 * m; g += 4) dft4<fwd>(v[g], v[g + 2], v[g + 1], v[g + 3], v + g);
}

// The first stage and sub-length 8 (odd orders) in one sweep: t and t + 4
// become E +- w O with w = 1, w8, -i, w8^3, the eighths read from triple n/8.
template <bool fwd>
void stages_to_8(double* x, int64_t n, const double* t8) {
  for (int64_t g = 0; g < n; g += 8) {
    One v[8];
    for (int t = 0; t < 8; ++t) v[t] = at(x, g + t);
    first_stage<fwd, 2>(v);
    const One o[4] = {v[4], cmul<fwd>(v[5], t8), rot<fwd>(v[6]), cmul<fwd>(v[7], t8 + 4)};
    for (int t = 0; t < 4; ++t) {
      put(x, g + t, v[t] + o[t]);
      put(x, g + t + 4, v[t] - o[t]);
    }
  }
}

// The first stage and sub-length 16 (even orders) in one sweep, the roots
// of positions 1 to 3 from triples n/16, 2n/16 and 3n/16.
template <bool fwd>
void stages_to_16(double* x, int64_t n, const double* tw) {
  const double* t[4] = {nullptr, tw + 6 * (n / 16), tw + 12 * (n / 16), tw + 18 * (n / 16)};
  for (int64_t g = 0; g < n; g += 16) {
    One v[16], y[4];
    for (int i = 0; i < 16; ++i) v[i] = at(x, g + i);
    first_stage<fwd, 4>(v);
    dft4<fwd>(v[0], v[8], v[4], v[12], y);
    for (int o = 0; o < 4; ++o) put(x, g + 4 * o, y[o]);
    for (int j = 1; j < 4; ++j) {
      dft4<fwd>(v[j], cmul<fwd>(v[j + 8], t[j]), cmul<fwd>(v[j + 4], t[j] + 2), cmul<fwd>(v[j + 12], t[j] + 4), y);
      for (int o = 0; o < 4; ++o) put(x, g + j + 4 * o, y[o]);
    }
  }
}

// Sub-length L from L/4, position by position, every group at each position
// so the position's three roots are loaded once.
template <bool fwd>
void radix4_stage(double* x, int64_t n, int64_t len, const double* tw) {
  const int64_t q = len / 4, stride = 6 * (n / len);
  for (int64_t g = 0; g < n; g += len)
    butterfly<fwd>(x, g, q, at(x, g), at(x, g + q), at(x, g + 2 * q), at(x, g + 3 * q));
  for (int64_t j = 1; j < q; ++j) {
    const double* t = tw + j * stride;
    const __m128d r1 = _mm_load1_pd(t), i1 = _mm_load1_pd(t + 1), r2 = _mm_load1_pd(t + 2),
                  i2 = _mm_load1_pd(t + 3), r3 = _mm_load1_pd(t + 4), i3 = _mm_load1_pd(t + 5);
    for (int64_t i = j; i < n; i += len)
      butterfly<fwd>(x, i, q, at(x, i), cmul<fwd>(at(x, i + q), r2, i2), cmul<fwd>(at(x, i + 2 * q), r1, i1),
                     cmul<fwd>(at(x, i + 3 * q), r3, i3));
  }
}

inline int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }

template <bool fwd>
void passes(double* x, int64_t n, const double* tw) {
  int64_t len = 4;
  if (n == 4) {
    One v[4] = {at(x, 0), at(x, 1), at(x, 2), at(x, 3)};
    first_stage<fwd, 1>(v);
    for (int i = 0; i < 4; ++i) put(x, i, v[i]);
  } else if (order_of(n) % 2 != 0) {
    stages_to_8<fwd>(x, n, tw + 6 * (n / 8));
    len = 8;
  } else {
    stages_to_16<fwd>(x, n, tw);
    len = 16;
  }
  for (len *= 4; len <= n; len *= 4) radix4_stage<fwd>(x, n, len, tw);
}

template <bool fwd>
void one_call(const double* in, double* out, int64_t n, const double* tw, const int32_t* pairs) {
  if (in == out)
    ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(out, (int32_t)n, pairs);
  else
    ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(in, out, (int32_t)n, pairs);
  passes<fwd>(out, n, tw);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_radix4_passes_fwd)(double* data, int32_t n, const double* triples) {
  passes<true>(data, n, triples);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_radix4_passes_bwd)(double* data, int32_t n, const double* triples) {
  passes<false>(data, n, triples);
}
// The middle orders' one-call shape, so the compute entries run them like
// the other builds' one-call transforms; the work area is not used.
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_fwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* pairs, void*) {
  one_call<true>(in, out, n, (const double*)tw, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_bwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* pairs, void*) {
  one_call<false>(in, out, n, (const double*)tw, pairs);
}
