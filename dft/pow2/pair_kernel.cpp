// Map POW2_PAIR, builds sse3 ssse3 sse42.
// The one-call power-of-two transform of the SSE builds on the pair-blocked
// layout, and its partner for data already in bit-reversed order (the
// blocked driver's sub-transforms).  The first pass reads the input through
// the bit-reversal index table (the permutation costs no pass of its own)
// and does the first two or three radix-2 levels; the twiddle passes run in
// place in the work area; the last one writes the result.  Both directions
// read the same table of forward roots.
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

// Groups p and p + n/2 of the first pass read neighbouring inputs
// (bitrev(p + n/2) = bitrev(p) + 1), so one look-up serves both lanes.
template <int R, bool fwd>
void first_pass(const double* x, double* w, int64_t n, const int32_t* e) {
  const int64_t leg = n / R;
  for (int64_t p = 0; p < n / 2; p += R) {
    const double* src = x + e[p / 4];  // entry p/4 is bitrev(p) in doubles
    first_butterflies<R, fwd, true>(
        [&](int t) {
          const double* a = src + 2 * rev(t, R) * leg;
          return load_two(a, a + 2);
        },
        w, p, p + n / 2);
  }
}

// The partner's first pass on data in bit-reversed order: groups p and
// p + R side by side.
template <int R, bool fwd>
void first_pass_natural(const double* d, double* w, int64_t n) {
  for (int64_t p = 0; p < n; p += 2 * R)
    first_butterflies<R, fwd, true>([&](int t) { return load_two(d + 2 * (p + t), d + 2 * (p + R + t)); }, w,
                                    p, p + R);
}

template <bool fwd>
void kernel(const double* in, double* out, int64_t n, const double* tw, const int32_t* e, double* work) {
  const Stages s = stages_of(kSupPow2.rule, order_of(n));
  double* w = in != out && aligned16(out) ? out : work;
  if (s.first == 8)
    first_pass<8, fwd>(in, w, n, e);
  else
    first_pass<4, fwd>(in, w, n, e);
  stages_after_first<fwd, to::interleaved>(s, w, out, n, tw);
}

template <bool fwd>
void partner(double* data, int64_t n, const double* tw, double* work, bool interleaved) {
  const Stages s = stages_of(kSupPow2.rule, order_of(n));
  double* w = aligned16(data) ? data : work;
  if (s.first == 8)
    first_pass_natural<8, fwd>(data, w, n);
  else
    first_pass_natural<4, fwd>(data, w, n);
  if (interleaved)
    stages_after_first<fwd, to::interleaved>(s, w, data, n, tw);
  else
    stages_after_first<fwd, to::blocked>(s, w, data, n, tw);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_fwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* bitrev, void* work) {
  kernel<true>(in, out, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_kernel_bwd)(const double* in, double* out, int64_t n, const void* tw,
                                                  const int32_t* bitrev, void* work) {
  kernel<false>(in, out, n, (const double*)tw, bitrev, (double*)work);
}
extern "C" void ZEB_PAIR_PARTNER(fwd)(double* data, int64_t n, const void* tw, void* work, int32_t interleaved) {
  partner<true>(data, n, (const double*)tw, (double*)work, interleaved != 0);
}
extern "C" void ZEB_PAIR_PARTNER(bwd)(double* data, int64_t n, const void* tw, void* work, int32_t interleaved) {
  partner<false>(data, n, (const double*)tw, (double*)work, interleaved != 0);
}
