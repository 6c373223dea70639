// The radix-4 passes of 64 points in natural order, written out: the same
// sums in the same order as the general passes (a first sweep of 4-point
// transforms and sub-length 16 over four groups of 16 points read in
// bit-reversed order, then the sub-length 64 stage), with every offset a
// constant and every root made ready once per process.  The general passes
// make a stage's roots ready on each call; at 64 points the last stage has
// one group, so that costs as much as the products it serves.
//
// A factor read from the quarter-wave table is a single entry, the same bits
// whichever table holds it, so the roots made here from the built-in table
// are those of the plan's triples.
#include <emmintrin.h>
#include <stdint.h>

#include <utility>

#include "dft/pow2/radix4.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int reversed(int a, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b) r |= (a >> b & 1) << (bits - 1 - b);
  return r;
}

// Sub-length 16: position j's roots w16^j, w16^2j, w16^3j (j = 1 .. 3);
// sub-length 64: w64^j, w64^2j, w64^3j (j = 1 .. 15).  Row 0 is unused.
template <bool fwd>
struct Roots64 {
  Root b[4][3];
  Root c[16][3];
  Roots64() {
    const twiddle::Quarter q{zeb_dft_sup_sine_table_1024, 10};
    double w[2];
    for (int j = 1; j < 16; ++j)
      for (int e = 0; e < 3; ++e) {
        twiddle::factor(q, (e + 1) * j, 64, w, w + 1);
        c[j][e] = root<fwd>(w);
        if (j < 4) {
          twiddle::factor(q, (e + 1) * j, 16, w, w + 1);
          b[j][e] = root<fwd>(w);
        }
      }
  }
};

template <bool fwd>
const Roots64<fwd>& roots64() {
  static const Roots64<fwd> r;
  return r;
}

inline One lda(const double* p) { return {_mm_load_pd(p)}; }
inline void sta(double* p, One a) { _mm_store_pd(p, a.v); }

// Group g of the first sweep: points 16g .. 16g + 15 of the bit-reversed
// order, point 16g + t at rev6(16g + t) = 4 rev4(t) + rev2(g).
template <bool fwd>
inline void first_sweep(const double* col, double* mid, const Roots64<fwd>& w) {
  One v[16], y[16];
  for (int t = 0; t < 16; ++t) v[t] = ld1(col + 8 * reversed(t, 4));
  for (int m = 0; m < 16; m += 4) dft4<fwd>(v[m], v[m + 2], v[m + 1], v[m + 3], v + m);
  dft4<fwd>(v[0], v[8], v[4], v[12], y, 4);
  for (int j = 1; j < 4; ++j)
    dft4<fwd>(v[j], cmul(v[j + 8], w.b[j][0]), cmul(v[j + 4], w.b[j][1]), cmul(v[j + 12], w.b[j][2]), y + j, 4);
  for (int t = 0; t < 16; ++t) sta(mid + 2 * t, y[t]);
}

template <bool fwd>
inline void run(const double* in, double* out) {
  const Roots64<fwd>& w = roots64<fwd>();
  alignas(16) double mid[128];
#pragma GCC unroll 1
  for (int g = 0; g < 4; ++g) first_sweep<fwd>(in + 2 * reversed(g, 2), mid + 32 * g, w);
  {
    One y[4];
    dft4<fwd>(lda(mid), lda(mid + 64), lda(mid + 32), lda(mid + 96), y);
    for (int o = 0; o < 4; ++o) st1(out + 32 * o, y[o]);
  }
#pragma GCC unroll 1
  for (int j = 1; j < 16; ++j) {
    One y[4];
    const double* x = mid + 2 * j;
    const Root* r = w.c[j];
    dft4<fwd>(lda(x), cmul(lda(x + 64), r[0]), cmul(lda(x + 32), r[1]), cmul(lda(x + 96), r[2]), y);
    for (int o = 0; o < 4; ++o) st1(out + 2 * j + 32 * o, y[o]);
  }
}

}  // namespace

void radix4_passes_64(bool fwd, const double* in, double* out) {
  if (fwd)
    run<true>(in, out);
  else
    run<false>(in, out);
}

ZEB_BUILD_NS_END
