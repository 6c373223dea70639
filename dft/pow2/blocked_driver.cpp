// The blocked driver of the large power-of-two orders: a decimation-in-time
// transform arranged for caches.  The whole array is put into bit-reversed
// order block by block, 2^k1 contiguous sub-transforms run with the
// build's sub-transform kernel (or are split again), and each level combines
// them with radix-8 and radix-4 passes over blocks of columns gathered into
// the work area, so every bit of a level is combined while the block stays
// in cache and the level's twiddles stream strictly forwards.  The builds
// differ in their blocked layout (quad-split for AVX, pair-blocked for the
// SSE builds), their split and column-block orders (the support layer's
// table), the reversal's block side and when an out-of-place call copies
// its input first.
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/bitrev.h"
#include "dft/support/blocked_passes.h"
#include "dft/support/large_copy.h"
#include "dft/support/rows.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

static_assert(kPow2.one_call_to == kSupPow2.one_call_limit, "sub-transforms end where the one-call orders end");

// The forward or the backward members of the routines a direction calls.
template <bool fwd>
struct dir {
  static constexpr auto r4 = fwd ? ZEB_SFX(zeb_dft_sup_block_r4_fwd) : ZEB_SFX(zeb_dft_sup_block_r4_bwd);
  static constexpr auto r8 = fwd ? ZEB_SFX(zeb_dft_sup_block_r8_fwd) : ZEB_SFX(zeb_dft_sup_block_r8_bwd);
  // Data already in bit-reversed order, transformed in place into the blocked layout.
  static void sub(double* data, int64_t n, const void* tw, void* work) {
#if ZEB_BUILD_HAS(ZEB_POW2_QUAD_KERNEL_BUILDS)
    (fwd ? ZEB_SFX(zeb_dft_cpow2_subkernel_fwd) : ZEB_SFX(zeb_dft_cpow2_subkernel_bwd))(data, n, tw, work);
#else
    (fwd ? ZEB_PAIR_PARTNER(fwd) : ZEB_PAIR_PARTNER(bwd))(data, n, tw, work, 0);
#endif
  }
};

void copy(const double* in, double* out, int64_t n, int64_t piece) {
  for (int64_t done = 0; done < 16 * n; done += piece)
    ZEB_SFX(zeb_dft_sup_copy)((const char*)in + done, (char*)out + done,
                              16 * n - done < piece ? 16 * n - done : piece);
}

// Every element to its bit-reversed position over k bits.  Below the
// blocked orders through the index table; from them on, view the array as
// S rows of N/S (S = 2^h): the block of columns S i .. S i + S - 1, reversed
// as an S^2-point vector, belongs in the columns of its partner block.
void bit_reverse(const double* in, double* out, int k, const int32_t* table, double* work) {
  const int64_t n = int64_t(1) << k;
  if (k < kSupPow2.large_bitrev_from) {
    if (in == out) {
      ZEB_SFX(zeb_dft_sup_bitrev_z_inplace)(out, n, table);
    } else if (k < kPow2.plain_copy_from) {
      ZEB_SFX(zeb_dft_sup_bitrev_z_outplace)(in, out, n, table);
    } else {
      copy(in, out, n, 16 * n);
      ZEB_SFX(zeb_dft_sup_bitrev_z_inplace)(out, n, table);
    }
    return;
  }
  const int side = 1 << kSupPow2.block_order;
  const int64_t square = int64_t(side) * side, row = n / side, blocks = n / square;
  const int32_t* pairs = table + blocks;
  double* a = work;
  double* b = work + 2 * square;
  if (in != out && k < kPow2.blocked_copy_from) {
    for (int64_t i = 0; i < blocks; ++i) {
      ZEB_SFX(zeb_dft_sup_gather_rows)(in + 2 * table[i], a, (int32_t)row, side, side);
      ZEB_SFX(zeb_dft_sup_bitrev_block_z)(a, square, pairs);
      ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * side * i, a, (int32_t)row, side, side, 0);
    }
    return;
  }
  if (in != out) copy(in, out, n, kPow2.copy_piece);  // then permuted in place
  for (int64_t i = 0; i < blocks; ++i) {
    const int64_t c = side * i, p = table[i];
    if (c > p) continue;  // done with its partner
    ZEB_SFX(zeb_dft_sup_gather_rows)(out + 2 * c, a, (int32_t)row, side, side);
    ZEB_SFX(zeb_dft_sup_bitrev_block_z)(a, square, pairs);
    if (c == p) {
      ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * c, a, (int32_t)row, side, side, 0);
      continue;
    }
    ZEB_SFX(zeb_dft_sup_gather_rows)(out + 2 * p, b, (int32_t)row, side, side);
    ZEB_SFX(zeb_dft_sup_bitrev_block_z)(b, square, pairs);
    ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * p, a, (int32_t)row, side, side, 0);
    ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * c, b, (int32_t)row, side, side, 0);
  }
}

// One level of order k at recursion depth d on data in bit-reversed order:
// the sub-transforms, then the block passes; the outermost level's scatter
// turns the blocked layout back into interleaved pairs.
template <bool fwd>
void level(const zeb_dft_cpow2_plan* p, double* data, int k, int depth, double* work) {
  const int k1 = kSupPow2.split_order[k], k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const int cols = 1 << (kSupPow2.column_order[k] - k1);
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  if (depth > 2) __builtin_unreachable();  // the split tables nest three levels at most
  for (int64_t r = 0; r < rows; ++r) {
    double* sub = data + 2 * r * len;
    if (k2 > kSupPow2.one_call_limit) {
      level<fwd>(p, sub, k2, depth + 1, work);
    } else {
      dir<fwd>::sub(sub, len, p->twiddle_table, work);
      if (scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, sub, (int32_t)(2 * len));
    }
  }
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t c0 = 0; c0 < len; c0 += cols) {
    ZEB_SFX(zeb_dft_sup_gather_rows)(data + 2 * c0, work, (int32_t)len, (int32_t)rows, cols);
    int64_t h = cols, g = rows;
    for (int off = 0; off < k1;) {
      const int left = k1 - off;
      if (left == 2 || left == 4 || left == 6) {
        g /= 4;
        dir<fwd>::r4(work, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * (g == 1 ? h : 3 * h);
        h *= 4;
        off += 2;
      } else {
        g /= 8;
        dir<fwd>::r8(work, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * 7 * h;
        h *= 8;
        off += 3;
      }
    }
    ZEB_SFX(zeb_dft_sup_scatter_rows)(data + 2 * c0, work, (int32_t)len, (int32_t)rows, cols, depth == 0);
  }
}

template <bool fwd>
void driver(const zeb_dft_cpow2_plan* p, const double* in, double* out, int k, void* work) {
  bit_reverse(in, out, k, p->bitrev_table, (double*)work);
  level<fwd>(p, out, k, 0, (double*)work);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<true>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<false>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<true>(p, data, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<false>(p, data, k, depth, (double*)work);
}
