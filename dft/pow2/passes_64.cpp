// Map POW2_RADIX4, builds sse2.
// The radix-4 passes of 64 points in natural order, on their own: the same
// sums in the same order as the general passes (a first sweep of 4-point
// transforms and sub-length 16 over four groups of 16 points read in
// bit-reversed order, then the sub-length 64 stage), with constant offsets
// and the ready roots of order 6, the first sweep's too.  The first sweep
// writes a buffer on the stack that the last stage reads, in place or not.
// Each step is a loop rather than written out: the written-out transform is
// four times the code, which the processor fetches rather than replays.
// Its arithmetic is the generated dft4 of pow2_butterflies.h and the root
// products of one_vec.h; only the loops and their offsets are written here.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/pow2/n64_entries.h"
#include "dft/pow2/radix4_steps.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/ready_roots.h"
#include "dft/pow2/reversed_bits.h"

namespace {

inline One lda(const double* p) { return {vec::ld(p)}; }
inline void sta(double* p, One a) { vec::st(p, a.v); }

// One group of the first sweep: points 16g .. 16g + 15 of the bit-reversed
// order, point 16g + t at 4 rev4(t) + rev2(g), from col = in + 2 rev2(g).
// w holds the roots of sub-length 16.
template <bool fwd>
inline void first_sweep(const double* col, double* mid, const Root (*w)[3]) {
  One v[16], y[16];
  for (int t = 0; t < 16; ++t) v[t] = ld1(col + 8 * reversed_bits(t, 4));
  for (int m = 0; m < 16; m += 4) dft4<fwd>(v[m], v[m + 2], v[m + 1], v[m + 3], v + m);
  dft4<fwd>(v[0], v[8], v[4], v[12], y, 4);
  for (int j = 1; j < 4; ++j)
    dft4<fwd>(v[j], cmul(v[j + 8], w[j][0]), cmul(v[j + 4], w[j][1]), cmul(v[j + 12], w[j][2]), y + j, 4);
  for (int t = 0; t < 16; ++t) sta(mid + 2 * t, y[t]);
}

// w: the ready roots of order 6.
template <bool fwd>
void run(const double* in, double* out, const Root (*w)[3]) {
  alignas(16) double mid[128];
#pragma GCC unroll 1
  for (int g = 0; g < 4; ++g) {
    // Read the roots where they are: hoisted out of the loop, they would be
    // copied to the stack, 16 registers being too few to hold them.
    const Root(*at)[3] = w;
    asm("" : "+r"(at));
    first_sweep<fwd>(in + 2 * reversed_bits(g, 2), mid + 32 * g, at);
  }
  // Sub-length 64, position j: roots in row 4 + j.
  One y[4];
  dft4<fwd>(lda(mid), lda(mid + 64), lda(mid + 32), lda(mid + 96), y);
  for (int o = 0; o < 4; ++o) st1(out + 32 * o, y[o]);
#pragma GCC unroll 1
  for (int j = 1; j < 16; ++j) {
    const double* x = mid + 2 * j;
    const Root* r = w[4 + j];
    dft4<fwd>(lda(x), cmul(lda(x + 64), r[0]), cmul(lda(x + 32), r[1]), cmul(lda(x + 96), r[2]), y);
    for (int o = 0; o < 4; ++o) st1(out + 2 * j + 32 * o, y[o]);
  }
}

template <bool fwd>
void run(const double* in, double* out) {
  run<fwd>(in, out, ready_roots(fwd, 6));
}

}  // namespace

void radix4_passes_64(bool fwd, const double* in, double* out) {
  if (fwd)
    run<true>(in, out);
  else
    run<false>(in, out);
}

ZEB_BUILD_NS_END

// The compute entries of a one-transform descriptor: the public call reaches
// the passes without the plan's kernel record and its order dispatch, a
// visible share of a transform this short.
#define ZEB_RADIX4_N64_ENTRIES(dir, fwd)                                                                   \
  extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_n64_entry_##dir##_in)(dfti_descriptor*, void* x, void*, void*,  \
                                                                 void*) {                                  \
    ZEB_BUILD_NS::run<fwd>(static_cast<const double*>(x), static_cast<double*>(x));                        \
    return 0;                                                                                              \
  }                                                                                                        \
  extern "C" int32_t ZEB_SFX(zeb_dft_cpow2_n64_entry_##dir##_out)(dfti_descriptor*, void* x, void* y, void*, \
                                                                  void*) {                                 \
    ZEB_BUILD_NS::run<fwd>(static_cast<const double*>(x), static_cast<double*>(y));                        \
    return 0;                                                                                              \
  }
ZEB_RADIX4_N64_ENTRIES(fwd, true)
ZEB_RADIX4_N64_ENTRIES(bwd, false)
