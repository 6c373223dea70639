// Map POW2_PAIR, builds sse3 ssse3 sse42.
// The pair-blocked power-of-two transforms on split data: the one-call
// transform from two input arrays to two output arrays, and its in-place
// partner on two arrays already in bit-reversed order (the blocked driver's
// sub-transforms of split data).  Both run the interleaved transform's
// passes in the separate work area (a split array has no room for the
// pair-blocked layout); only the first pass's loads and the last pass's
// stores differ.  Both first passes form the sums of their eighth turns
// first, as the interleaved twins do, so split results carry the
// interleaved transform's bits.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/pair_passes.h"

namespace {

using namespace pair;

// Groups p and p + n/2 read neighbouring elements r and r + 1, one 16-byte
// load per array serving both lanes.
template <int R, bool fwd>
void first_pass(const double* re, const double* im, double* w, int64_t n, const int32_t* e) {
  const int64_t leg = n / R;
  for (int64_t p = 0; p < n / 2; p += R) {
    const int64_t r = e[p / 4] / 2;  // entry p/4 is bitrev(p) in doubles of interleaved data
    first_butterflies<R, fwd, true>(
        [&](int t) {
          const int64_t a = r + rev(t, R) * leg;
          return Z{vec::ldu(re + a), vec::ldu(im + a)};
        },
        w, p, p + n / 2);
  }
}

// The partner's first pass: groups p and p + R side by side.
template <int R, bool fwd>
void first_pass_natural(const double* re, const double* im, double* w, int64_t n) {
  for (int64_t p = 0; p < n; p += 2 * R)
    first_butterflies<R, fwd, true>(
        [&](int t) {
          const int64_t a = p + t, b = p + R + t;
          return Z{vec::set(re[a], re[b]), vec::set(im[a], im[b])};
        },
        w, p, p + R);
}

template <bool fwd>
void kernel(const double* ir, const double* ii, double* or_, double* oi, int64_t n, const double* tw,
            const int32_t* e, double* work) {
  const Stages s = stages_of(kSupPow2.rule, order_of(n));
  if (s.first == 8)
    first_pass<8, fwd>(ir, ii, work, n, e);
  else
    first_pass<4, fwd>(ir, ii, work, n, e);
  stages_after_first<fwd, to::split>(s, work, or_, n, tw, oi);
}

template <bool fwd>
void partner(double* re, double* im, int64_t n, const double* tw, double* work) {
  const Stages s = stages_of(kSupPow2.rule, order_of(n));
  if (s.first == 8)
    first_pass_natural<8, fwd>(re, im, work, n);
  else
    first_pass_natural<4, fwd>(re, im, work, n);
  stages_after_first<fwd, to::split>(s, work, re, n, tw, im);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_fwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* bitrev, void* work) {
  kernel<true>(ir, ii, or_, oi, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_split_kernel_bwd)(const double* ir, const double* ii, double* or_, double* oi,
                                                        int64_t n, const void* tw, const int32_t* bitrev, void* work) {
  kernel<false>(ir, ii, or_, oi, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_PAIR_SPLIT_PARTNER(fwd)(double* re, double* im, int64_t n, const void* tw, void* work) {
  partner<true>(re, im, n, (const double*)tw, (double*)work);
}
extern "C" void ZEB_PAIR_SPLIT_PARTNER(bwd)(double* re, double* im, int64_t n, const void* tw, void* work) {
  partner<false>(re, im, n, (const double*)tw, (double*)work);
}
