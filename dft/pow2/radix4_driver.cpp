// The driver of the radix-4 family for the orders above 10.  After one bit
// reversal of the whole array, an order with a split entry k1 runs the level
// step: 2^k1 sub-transforms of 2^k2 points in place (each a level step
// again, the blocked path, or radix-4 passes), then the columns four at a
// time: one 64-byte row of every block gathered into the work area with the
// level's twiddles, radix-4 passes of 2^k1 points on each column, and the
// row written back, so each row is read and written once per level.  An
// order without a split entry (11, alone or inside 20) is blocked: radix-4
// passes over 1024-point sub-blocks, joined by radix-2 block passes.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/radix4.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"

namespace {

constexpr const signed char* kSplit = zeb_sup_pow2_params_sse2.split_order;
// Sub-transforms up to this order run as radix-4 passes; the blocked path
// runs them over sub-blocks of this order, and joins at most 2^14 points.
constexpr int kPassesTo = 10, kBlockedTo = 14;

// Every blocked transform that a plan reaches fits one block: the path that
// would join blocks across a larger span has no table.
constexpr bool blocked_orders_fit() {
  for (int k = kPassesTo + 1; k <= 26; ++k) {
    const int k2 = k - kSplit[k];
    if (kSplit[k] == 0 && k > kBlockedTo) return false;
    if (kSplit[k] != 0 && k2 > kPassesTo && kSplit[k2] == 0 && k2 > kBlockedTo) return false;
  }
  return true;
}
static_assert(blocked_orders_fit(), "no blocked transform spans more than one block");

inline One at(const double* x, int64_t i) { return ld1(x + 2 * i); }
inline void put(double* x, int64_t i, One a) { st1(x + 2 * i, a); }

template <bool fwd>
void passes(double* x, int64_t n, const void* tw) {
  (fwd ? ZEB_SFX(zeb_dft_cpow2_radix4_passes_fwd) : ZEB_SFX(zeb_dft_cpow2_radix4_passes_bwd))(x, (int32_t)n,
                                                                                              (const double*)tw);
}

template <bool fwd>
void scale(const zeb_dft_cpow2_plan* p, double* x, int64_t n) {
  if (fwd ? p->forward_scaled : p->backward_scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, x, (int32_t)(2 * n));
}

// Radix-2 stages joining nb/len adjacent transforms of len points: pair by
// pair, E[t] +- w O[t] with w = roots[r t] below Ls/2 and -i roots[r t'] above
// (t' = t - Ls/2), columns taken group/2 at a time from each half.
template <bool fwd>
void block_passes(double* x, int64_t nb, int64_t len, const double* roots, int64_t group) {
  const int64_t cols = group / 2;
  for (int64_t ls = len; ls < nb; ls *= 2) {
    const int64_t r = nb / (2 * ls), half = ls / 2;
    for (int64_t c0 = 0; c0 < half; c0 += cols)
      for (int64_t p = 0; p < nb; p += 2 * ls) {
        double* e = x + 2 * p;
        double* o = e + 2 * ls;
        for (int64_t t = c0; t < c0 + cols; ++t) {
          const double* w = roots + 2 * r * t;
          const __m128d wr = _mm_load1_pd(w), wi = _mm_load1_pd(w + 1);
          const One lo = cmul<fwd>(at(o, t), wr, wi), hi = rot<fwd>(cmul<fwd>(at(o, t + half), wr, wi));
          const One a = at(e, t), b = at(e, t + half);
          put(e, t, a + lo);
          put(o, t, a - lo);
          put(e, t + half, b + hi);
          put(o, t + half, b - hi);
        }
      }
  }
}

// A blocked transform of n <= 2^14 bit-reversed points.
template <bool fwd>
void blocked(const zeb_dft_cpow2_plan* p, double* x, int64_t n) {
  constexpr int64_t sub = int64_t{1} << kPassesTo;
  for (int64_t b = n - sub; b >= 0; b -= sub) {
    passes<fwd>(x + 2 * b, sub, p->twiddle_table);
    scale<fwd>(p, x + 2 * b, sub);
  }
  block_passes<fwd>(x, n, sub, (const double*)p->block_twiddles, 128);
}

template <bool fwd>
void level(const zeb_dft_cpow2_plan* p, double* x, int k, int depth, double* work) {
  const int k1 = kSplit[k], k2 = k - k1;
  const int64_t rows = int64_t{1} << k1, a = int64_t{1} << k2;
  for (int64_t b = 0; b < rows; ++b) {
    double* blk = x + 2 * b * a;
    if (k2 > kPassesTo && kSplit[k2] != 0) {
      level<fwd>(p, blk, k2, depth + 1, work);
    } else if (k2 > kPassesTo) {
      blocked<fwd>(p, blk, a);
    } else {
      passes<fwd>(blk, a, p->twiddle_table);
      scale<fwd>(p, blk, a);
    }
  }
  // Block b of column c sits at work[c][b]; the level table runs on from
  // group to group, four values a block.
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t t0 = 0; t0 < a; t0 += 4) {
    for (int64_t b = 0; b < rows; ++b, tw += 8)
      for (int c = 0; c < 4; ++c) put(work + 2 * c * rows, b, cmul<fwd>(at(x, b * a + t0 + c), tw + 2 * c));
    for (int c = 0; c < 4; ++c) passes<fwd>(work + 2 * c * rows, rows, p->column_twiddles[depth]);
    for (int64_t b = 0; b < rows; ++b)
      for (int c = 0; c < 4; ++c) put(x, b * a + t0 + c, at(work + 2 * c * rows, b));
  }
}

template <bool fwd>
void driver(const zeb_dft_cpow2_plan* p, const double* in, double* out, int k, void* work) {
  const int64_t n = int64_t{1} << k;
  if (in == out)
    ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(out, (int32_t)n, p->bitrev_table);
  else
    ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(in, out, (int32_t)n, p->bitrev_table);
  if (kSplit[k] != 0)
    level<fwd>(p, out, k, 0, (double*)work);
  else
    blocked<fwd>(p, out, n);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out, int32_t k,
                                                  void* work) {
  driver<true>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out, int32_t k,
                                                  void* work) {
  driver<false>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k, int32_t depth,
                                                      void* work) {
  level<true>(p, data, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k, int32_t depth,
                                                      void* work) {
  level<false>(p, data, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_block_passes_fwd)(double* data, int32_t nb, int32_t len, const double* roots,
                                                        int32_t group) {
  block_passes<true>(data, nb, len, roots, group);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_block_passes_bwd)(double* data, int32_t nb, int32_t len, const double* roots,
                                                        int32_t group) {
  block_passes<false>(data, nb, len, roots, group);
}
